// The kinds of failure the back-end marks, read from the one table both sides
// build from (src/git/failure_kinds.json): a mark that leads a failure's text,
// and the repository refusals, whose places the page reads back by the
// refusal's own template.
import kinds from "../../src/git/failure_kinds.json";
import { templatePattern } from "../lib/templatePattern";

export type FailureMark = keyof typeof kinds.marks;
export type RepositoryRefusalKind = keyof typeof kinds.repositoryRefusals;

/** Each mark's text, as the failure's text begins with it. */
export const FAILURE_MARKS: Readonly<Record<FailureMark, string>> = kinds.marks;

export interface RepositoryRefusal {
  kind: RepositoryRefusalKind;
  /** The places the refusal names, by their names in the template (place, other). */
  values: Record<string, string>;
}

/** The template's own text, its places left out. */
const literalLength = (template: string) => template.replace(/\{\w+\}/g, "").length;

/**
 * Each template as a pattern: its text as it stands, each {name} a place of any characters.
 * The one with more text of its own is tried first: "Failed to read X: {place}" would
 * otherwise take "Failed to read X: {place}; it was left unchanged" with its tail as the place.
 */
const REFUSAL_PATTERNS = (Object.entries(kinds.repositoryRefusals) as [RepositoryRefusalKind, string][])
  .sort(([, a], [, b]) => literalLength(b) - literalLength(a))
  .map(([kind, template]) => [kind, new RegExp(`^${templatePattern(template)}$`, "s")] as const);

/** Which refusal `text` is, with its places; null when it is none of them. */
export function repositoryRefusal(text: string): RepositoryRefusal | null {
  for (const [kind, pattern] of REFUSAL_PATTERNS) {
    const found = pattern.exec(text.trim());
    if (found) return { kind, values: { ...found.groups } };
  }
  return null;
}
