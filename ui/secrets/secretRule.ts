// One detection rule of the secret scanner.

export interface SecretRule {
  id: string;
  name: string;
  regex: RegExp;
  description: string;
  /**
   * Texts of which at least one occurs in every match, whatever its letter
   * case: lines without any of them cannot match, so they are never handed
   * to the expression.
   */
  hints: readonly string[];
  caseInsensitive?: boolean;
  /** The match opens a block (a private key) whose secret runs to its END line. */
  multiLine?: boolean;
  /** Extra condition on a match that the expression does not express cheaply: the whole match, then its parts. */
  accept?: (match: string, parts: RegExpExecArray) => boolean;
  /** The secret within a match, when it is not the first capture that matched. */
  secretOf?: (parts: RegExpExecArray) => string | undefined;
  /**
   * A catch-all rule (a credential-like name, a random-looking token): where
   * its match overlaps that of a rule for one kind of secret, the kind's rule
   * names the finding.
   */
  broad?: boolean;
  /** The files whose lines the rule reads, by path; without it, every line. */
  files?: RegExp;
}
