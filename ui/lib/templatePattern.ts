// A back-end text's template ("... {place} ...") as a regular expression's
// source: its text as it stands, each {name} a named group of any characters,
// so the page can read a text the back-end filled in back into its places.

/** `text` as a pattern matching it literally. */
export const literalPattern = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** The pattern of `template`, unanchored; each {name} is the group `name`. */
export function templatePattern(template: string): string {
  return template
    .split(/(\{\w+\})/)
    .map((piece) => (/^\{\w+\}$/.test(piece) ? `(?<${piece.slice(1, -1)}>.*)` : literalPattern(piece)))
    .join("");
}
