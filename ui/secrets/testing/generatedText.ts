// Values for the scanner's tests, assembled at run time so that no test secret
// stands in the source: deterministic runs that read as generated.

export const AN = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
export const LO = "abcdefghijklmnopqrstuvwxyz0123456789";
export const UP = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
export const HEX = "0123456789abcdef";
export const B64 = `${AN}+/`;
export const URLSAFE = `${AN}-_`;
export const B32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

export const j = (...parts: string[]) => parts.join("");

/** The constants of one sequence of runs; each table keeps its own, so its values stay as they were written against. */
export interface RunMix {
  seedFactor: number;
  shift: number;
  factor: number;
  add: number;
}

/** A deterministic run of `n` characters from `alphabet`, random enough to pass for a generated value. */
export function generatedRun(alphabet: string, n: number, seed: number, mix: RunMix): string {
  let x = seed * mix.seedFactor;
  let out = "";
  for (let i = 0; i < n; i += 1) {
    x = (Math.imul(x ^ (x >>> mix.shift), mix.factor) + mix.add) >>> 0;
    out += alphabet[x % alphabet.length];
  }
  return out;
}
