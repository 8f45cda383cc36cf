#!/usr/bin/env node
// Reads the true and false examples that gitleaks' rule generators hold
// (cmd/generate/config/rules/*.go in a checkout of github.com/gitleaks/gitleaks)
// and prints them as JSON: [{ rule, sort: "true" | "false", text, path? }].
// Only examples written out in the source are read; values gitleaks draws at
// random from a rule's own expression say nothing about what people write.
// A literal secret given to GenerateSampleSecrets stands in a few of the
// syntaxes gitleaks puts it in.
//
//   node tools/gitleaks_examples.mjs <gitleaks checkout> > examples.json
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";

/** The syntaxes a literal sample secret is written in: gitleaks' own templates, a few of them. */
const SAMPLE_SYNTAXES = ['{i}Token = "{s}"', "{i}_token: {s}", "{I}_TOKEN={s}", '{\n    "{i}_token": "{s}"\n}', "{i}Token := `{s}`"];

function unquote(token) {
  if (token.startsWith("`")) return token.slice(1, -1).replace(/\r/g, "");
  return JSON.parse(token.replace(/\\x([0-9a-fA-F]{2})/g, "\\u00$1").replace(/\\'/g, "'"));
}

/** Go source as tokens: strings, words, punctuation and line ends; comments dropped. */
function tokens(source) {
  const out = [];
  const re = /(\/\/[^\n]*)|(\/\*[\s\S]*?\*\/)|(`[^`]*`)|("(?:\\.|[^"\\\n])*")|('(?:\\.|[^'\\\n])*')|(\n)|([ \t\r]+)|([A-Za-z_][\w]*(?:\.[A-Za-z_]\w*)*)|(\.\.\.|:=|[-+*/%&|^<>=!]=?|[()[\]{},;:.])|(\d[\w.]*)/gy;
  let m;
  while ((m = re.exec(source)) !== null) {
    if (m[1] || m[2] || m[7]) continue;
    if (m[3] || m[4]) out.push({ kind: "string", text: m[0] });
    else if (m[6]) out.push({ kind: "newline", text: "\n" });
    else out.push({ kind: "word", text: m[0] });
    if (re.lastIndex >= source.length) break;
  }
  return out;
}

const OPEN = new Set(["(", "[", "{"]);
const CLOSE = new Set([")", "]", "}"]);
const CONTINUES = new Set(["+", ",", "(", "[", "{", ".", "||", "&&", "=", ":="]);

/** The tokens of the expression that starts at `at`, to the end of its statement. */
function expression(list, at) {
  let depth = 0;
  const out = [];
  for (let i = at; i < list.length; i += 1) {
    const t = list[i];
    if (t.kind === "newline") {
      const last = out.filter((x) => x.kind !== "newline").at(-1);
      if (depth === 0 && last && !CONTINUES.has(last.text)) return out;
      continue;
    }
    if (OPEN.has(t.text)) depth += 1;
    if (CLOSE.has(t.text)) {
      depth -= 1;
      if (depth < 0) return out;
    }
    out.push(t);
  }
  return out;
}

/** The top-level items between the brackets that open at `open`, split at commas. */
function items(list, open) {
  const result = [];
  let depth = 0;
  let current = [];
  for (let i = open; i < list.length; i += 1) {
    const t = list[i];
    if (OPEN.has(t.text)) {
      depth += 1;
      if (depth === 1) continue;
    }
    if (CLOSE.has(t.text)) {
      depth -= 1;
      if (depth === 0) {
        if (current.length) result.push(current);
        return result;
      }
    }
    if (depth === 1 && t.text === ",") {
      result.push(current);
      current = [];
    } else current.push(t);
  }
  return result;
}

/** The text of an item made of string literals joined by "+", or null. */
function literal(item) {
  if (item.length === 0 || item.length % 2 === 0) return null;
  let text = "";
  for (let i = 0; i < item.length; i += 1) {
    if (i % 2 === 0) {
      if (item[i].kind !== "string" || item[i].text.startsWith("'")) return null;
      text += unquote(item[i].text);
    } else if (item[i].text !== "+") return null;
  }
  return text;
}

function samples(identifier, secret) {
  return SAMPLE_SYNTAXES.map((form) => form.replaceAll("{i}", identifier).replaceAll("{I}", identifier.toUpperCase()).replaceAll("{s}", secret));
}

/** The examples one item of a list holds: a literal, a path and its literal, or a sample call with a literal secret. */
function examplesOf(item) {
  const text = literal(item);
  if (text !== null) return [{ text }];
  const colon = item.findIndex((t) => t.text === ":");
  if (colon > 0) {
    const path = literal(item.slice(0, colon));
    const value = literal(item.slice(colon + 1));
    return path !== null && value !== null ? [{ text: value, path }] : [];
  }
  const call = item[0]?.text;
  if (call === "utils.GenerateSampleSecrets" || call === "utils.GenerateSampleSecret") {
    const args = items(item, 1);
    const identifier = args[0] && literal(args[0]);
    const secret = args[1] && literal(args[1]);
    if (identifier === null || identifier === undefined || secret === null || secret === undefined) return [];
    return samples(identifier, secret).map((t) => ({ text: t }));
  }
  return [];
}

/** Every example of one file: per function, its rule id and the items of its tps and fps. */
function fileExamples(source) {
  const list = tokens(source);
  const out = [];
  let rule = null;
  for (let i = 0; i < list.length; i += 1) {
    const t = list[i];
    if (t.text === "RuleID" && list[i + 1]?.text === ":" && list[i + 2]?.kind === "string") rule = unquote(list[i + 2].text);
    if (t.text === "func") rule = null;
    const sort = t.text === "tps" ? "true" : t.text === "fps" ? "false" : null;
    if (sort === null || (list[i + 1]?.text !== ":=" && list[i + 1]?.text !== "=")) continue;
    const expr = expression(list, i + 2);
    const found = [];
    for (let k = 0; k < expr.length; k += 1) {
      const w = expr[k].text;
      // []string{…}, map[string]string{…}, append(tps, …): the list's items.
      if (w === "{" && (expr[k - 1]?.text === "string" || expr[k - 1]?.text === "]string")) {
        for (const item of items(expr, k)) found.push(...examplesOf(item));
        break;
      }
      if (w === "append" && expr[k + 1]?.text === "(") {
        for (const item of items(expr, k + 1).slice(1)) found.push(...examplesOf(item.at(-1)?.text === "..." ? item.slice(0, -1) : item));
        break;
      }
      if (w.startsWith("utils.GenerateSampleSecret") && k === 0) {
        found.push(...examplesOf(expr));
        break;
      }
    }
    for (const example of found) out.push({ rule: rule ?? "", sort, ...example });
  }
  return out;
}

const checkout = process.argv[2];
if (!checkout) {
  console.error("usage: node tools/gitleaks_examples.mjs <gitleaks checkout>");
  process.exit(2);
}
const folder = join(checkout, "cmd/generate/config/rules");
const examples = readdirSync(folder)
  .filter((name) => name.endsWith(".go") && !name.endsWith("_test.go"))
  .sort()
  .flatMap((name) => fileExamples(readFileSync(join(folder, name), "utf8")).map((e) => ({ ...e, file: name })));
process.stdout.write(`${JSON.stringify(examples, null, 1)}\n`);
