// The back-end's failures reach the page as text, and the page can say in the
// user's language only the texts it knows: a kind of the failure table
// (src/git/failure_kinds.json, worded in every language table) or git's own
// text, which the page shows as git wrote it. Every other English sentence the
// back-end writes into a failure is found here, from the sources themselves:
// each literal a failure is built from (CommandFailure, GitError, fail, Error)
// and each named text constant. A sentence that is neither a kind nor listed in
// tests/data/back_end_sentences.json fails, and so does a listed sentence that
// is no longer written, so the list of those still to move only shrinks. The
// list says of each other sentence why the page need not word it: it follows a
// mark the page words, it is git's own text, or it never reaches the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative } from "node:path";

const root = new URL("../..", import.meta.url).pathname;
const listed = JSON.parse(readFileSync(join(root, "tests/data/back_end_sentences.json"), "utf8"));

function sources(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sources(path);
    return /\.(cpp|hpp)$/.test(name) ? [path] : [];
  });
}

/** The text with its comments blanked, string literals kept whole. */
function withoutComments(text) {
  let out = "";
  for (let at = 0; at < text.length; ) {
    if (text[at] === '"' || text[at] === "'") {
      const quote = text[at];
      let end = at + 1;
      while (end < text.length && text[end] !== quote) end += text[end] === "\\" ? 2 : 1;
      out += text.slice(at, end + 1);
      at = end + 1;
    } else if (text.startsWith("//", at)) {
      const end = text.indexOf("\n", at);
      at = end === -1 ? text.length : end;
    } else if (text.startsWith("/*", at)) {
      const end = text.indexOf("*/", at + 2);
      at = end === -1 ? text.length : end + 2;
    } else {
      out += text[at++];
    }
  }
  return out;
}

const ESCAPES = { n: "\n", t: "\t", r: "\r", a: "\x07", b: "\b", f: "\f", v: "\v", "0": "\0" };

/** A C++ string literal's text; a byte escape stands as the character of its value. */
const unescaped = (body) =>
  body.replace(/\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)/g, (_, escape) => {
    if (/^[xuU]./.test(escape)) return String.fromCodePoint(parseInt(escape.slice(1), 16));
    if (/^[0-7]+$/.test(escape)) return String.fromCharCode(parseInt(escape, 8));
    return ESCAPES[escape] ?? escape;
  });

/** The string literals of a piece of code, adjacent ones joined as the compiler joins them. */
function literals(code) {
  const found = [];
  let previousEnd = -1;
  for (const match of code.matchAll(/"((?:[^"\\\n]|\\.)*)"/g)) {
    const text = unescaped(match[1]);
    const between = previousEnd < 0 ? null : code.slice(previousEnd, match.index);
    if (between !== null && /^\s*$/.test(between)) found[found.length - 1] += text;
    else found.push(text);
    previousEnd = match.index + match[0].length;
  }
  return found;
}

/** The code between the bracket at `open` and the one that closes it. */
function bracketed(code, open) {
  let depth = 0;
  for (let at = open; at < code.length; at++) {
    if (code[at] === '"') {
      for (at++; at < code.length && code[at] !== '"'; at += code[at] === "\\" ? 2 : 1);
      continue;
    }
    if (code[at] === "(") depth++;
    if (code[at] === ")" && --depth === 0) return code.slice(open + 1, at);
  }
  return code.slice(open + 1);
}

/** Words, as a reader would see them: two words of letters apart, not an option of a command line. */
const isSentence = (text) => /[A-Za-z]{2,}\S*\s+\S*[A-Za-z]{2,}/.test(text) && !/^-/.test(text);

/** Every sentence the back-end builds a failure from, with the files that write it. */
function backEndSentences() {
  const sentences = new Map();
  const note = (text, file) => {
    if (!isSentence(text)) return;
    if (!sentences.has(text)) sentences.set(text, new Set());
    sentences.get(text).add(relative(root, file));
  };
  for (const file of sources(join(root, "src"))) {
    const code = withoutComments(readFileSync(file, "utf8"));
    for (const call of code.matchAll(/\b(CommandFailure|GitError|fail|Error)\s*\(/g)) {
      for (const text of literals(bracketed(code, call.index + call[0].length - 1))) note(text, file);
    }
    for (const constant of code.matchAll(/\b(?:constexpr|const)\s+(?:std::string_view|std::string|const\s+char\s*\*|char\s*\*)\s*\w+\s*=\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+);/g)) {
      for (const text of literals(constant[1])) note(text, file);
    }
  }
  return sentences;
}

test("every English sentence the back-end fails with is a kind of the failure table, git's own text or listed as still to move", () => {
  const found = backEndSentences();
  const known = new Map();
  for (const [section, texts] of Object.entries(listed)) {
    for (const text of Array.isArray(texts) ? texts : Object.keys(texts)) known.set(text, section);
  }
  const unknown = [...found].filter(([text]) => !known.has(text)).map(([text, files]) => `${[...files].join(", ")}: ${text}`);
  assert.deepEqual(unknown, [], "sentences the page cannot word: make them kinds of src/git/failure_kinds.json");
  const gone = [...known].filter(([text]) => !found.has(text)).map(([text, section]) => `${section}: ${text}`);
  assert.deepEqual(gone, [], "listed sentences no source writes any more: take them off tests/data/back_end_sentences.json");
});

test("the scan finds the sentences it must, so an empty finding is not a pass", () => {
  const found = backEndSentences();
  assert.ok(found.size > 20, `only ${found.size} sentences found`);
  const code = 'throw CommandFailure(fmt::format("A first part, " "joined to its next", x) + "Apart");  // "A comment only"';
  assert.deepEqual(literals(bracketed(withoutComments(code), code.indexOf("("))), ["A first part, joined to its next", "Apart"]);
});
