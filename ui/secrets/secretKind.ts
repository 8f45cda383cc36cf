// One kind of secret: the rule that finds it and the examples that show what
// the rule must find and what it must leave alone. A kind cannot be made
// without at least one example of each.
import type { SecretRule } from "./secretRule";

/** At least one text. */
export type Examples = readonly [string, ...string[]];

export interface KindExamples {
  /** Texts in each of which the scanner must find this kind. */
  found: Examples;
  /** Texts in which the scanner must find nothing at all. */
  notFound: Examples;
  /** The file the examples stand in, for a rule that reads one kind of file only. */
  path?: string;
}

export interface SecretKind {
  rule: SecretRule;
  examples: KindExamples;
}

export function secretKind(rule: SecretRule, examples: KindExamples): SecretKind {
  return { rule, examples };
}
