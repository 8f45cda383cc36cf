// The credential patterns the scanner applies to every line it reads, in
// report order: the rules of every kind of secret it knows.
import { KNOWN_SHAPE_KINDS, SECRET_KINDS } from "./rules";
import type { SecretRule } from "./secretRule";

export type { SecretRule };

export const SECRET_RULES: readonly SecretRule[] = SECRET_KINDS.map((kind) => kind.rule);

/** The kinds public secret scanners know by their shape. */
export const KNOWN_SHAPE_RULES: readonly SecretRule[] = KNOWN_SHAPE_KINDS.map((kind) => kind.rule);
