// The secret scanner's rules in the syntax `grep -E` reads: the baseline of
// the scanner's benchmarks, in the page and in the window.
import { SECRET_RULES } from "../../ui/secrets/secretRules";

/**
 * A rule's expression in POSIX extended syntax, as grep -E reads it: lookarounds
 * dropped (grep cannot express them; it matches more, never less), named and
 * non-capturing groups made plain, back-references to a quote widened to any
 * quote, lazy repeats made greedy, class escapes spelled out, and the letters
 * of a case-insensitive rule folded into classes.
 */
export function toExtended(source: string, caseInsensitive: boolean): string {
  let out = "";
  let inClass = false;
  let classText = "";
  const fold = (text: string) =>
    text.replace(/a-z/g, "a-zA-Z").replace(/A-Z/g, "A-Za-z").replace(/a-f/g, "a-fA-F").replace(/A-F/g, "A-Fa-f");
  for (let i = 0; i < source.length; i += 1) {
    const c = source[i];
    if (inClass) {
      if (c === "\\") {
        const e = source[i + 1];
        i += 1;
        classText += e === "d" ? "0-9" : e === "w" ? "A-Za-z0-9_" : e === "s" ? " \t" : e === "n" ? "" : e === "-" ? "" : e;
        if (e === "-") classText = `-${classText}`;
        continue;
      }
      if (c === "]" && classText !== "" && classText !== "^") {
        out += `[${caseInsensitive ? fold(classText) : classText}]`;
        inClass = false;
        continue;
      }
      classText += c;
      continue;
    }
    if (c === "[") {
      inClass = true;
      classText = "";
      continue;
    }
    if (c === "(" && source[i + 1] === "?") {
      const look = /^\(\?<?[=!]/.exec(source.slice(i));
      if (look) {
        // Skip the whole lookaround, nested groups included.
        let depth = 0;
        for (; i < source.length; i += 1) {
          if (source[i] === "\\") i += 1;
          else if (source[i] === "(") depth += 1;
          else if (source[i] === ")" && --depth === 0) break;
        }
        continue;
      }
      const named = /^\(\?(?::|<[A-Za-z]+>)/.exec(source.slice(i));
      out += "(";
      i += named ? named[0].length - 1 : 1;
      continue;
    }
    if (c === "\\") {
      const e = source[i + 1];
      i += 1;
      if (e === "d") out += "[0-9]";
      else if (e === "w") out += "[A-Za-z0-9_]";
      else if (e === "s") out += "[[:space:]]";
      else if (e === "b") out += "\\b";
      else if (e === "k") {
        i = source.indexOf(">", i);
        out += "[\"'`]";
      } else out += `\\${e}`;
      continue;
    }
    if ((c === "?" || c === "+" || c === "*" || c === "}") && source[i + 1] === "?") {
      out += c;
      i += 1;
      continue;
    }
    out += caseInsensitive && /[A-Za-z]/.test(c) ? `[${c.toLowerCase()}${c.toUpperCase()}]` : c;
  }
  return out;
}

// The scanner's own rules, every one, in the syntax grep reads.
export const GREP_PATTERNS = SECRET_RULES.map((rule) => toExtended(rule.regex.source, rule.regex.flags.includes("i")));
