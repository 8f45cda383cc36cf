// The filter applied while a branch or tag name is typed, and the check that
// names the first problem of a name before it reaches git.

/** Characters git refuses anywhere in a ref name. */
export const INVALID_REF_CHARS = /[ ~^:?*[\]\\\x00-\x1f\x7f]/;
const INVALID_REF_CHARS_GLOBAL = new RegExp(INVALID_REF_CHARS.source, "g");

/** The typing filter of branch and tag name inputs. */
export function sanitizeRefName(text: string): string {
  return text
    .replace(/\s+/g, "-")
    .replace(INVALID_REF_CHARS_GLOBAL, "")
    .replace(/\.{2,}/g, ".")
    .replace(/@\{/g, "@");
}

const WHOLE_NAME_RULES: [(name: string) => boolean, string][] = [
  [(n) => n === "", "Name cannot be empty"],
  [(n) => n === "@", "Name cannot be '@'"],
  [(n) => n.startsWith("-"), "Name cannot start with '-'"],
  [(n) => n.startsWith("."), "Name cannot start with '.'"],
  [(n) => n.endsWith("."), "Name cannot end with '.'"],
  [(n) => n.endsWith("/"), "Name cannot end with '/'"],
  [(n) => n.endsWith(".lock"), "Name cannot end with '.lock'"],
  [(n) => n.includes(".."), "Name cannot contain '..'"],
  [(n) => n.includes("//"), "Name cannot contain '//'"],
  [(n) => n.includes("@{"), "Name cannot contain '@{'"],
  [(n) => INVALID_REF_CHARS.test(n), "Name contains invalid characters (space ~ ^ : ? * [ ] \\)"],
];

/** The first problem of the trimmed branch or tag name, or null when it is valid. */
export function validateRefName(text: string): string | null {
  const name = text.trim();
  for (const [fails, message] of WHOLE_NAME_RULES) {
    if (fails(name)) return message;
  }
  for (const segment of name.split("/")) {
    if (segment === "") return "Name cannot contain empty path segments";
    if (segment.startsWith(".")) return "Path segments cannot start with '.'";
    if (segment.endsWith(".lock")) return "Path segments cannot end with '.lock'";
  }
  return null;
}
