// Syntax highlighting of diff lines with the highlighter's bundled grammars,
// coloured by the theme's token palette (the `--token-<class>` variables).
// Every line is highlighted on its own, except that a block comment open at
// the end of a line carries on into the next line of the same side. Tokens
// with no class take the colour of the line around them, so added and
// removed lines keep their colours whatever the file's language.
import { Prism, normalizeTokens } from "prism-react-renderer";
import { useMemo, type CSSProperties, type ReactNode } from "react";
import type { DiffLine } from "../types";
import { BUNDLED_GRAMMARS, languageForPath } from "./languages";
import { isPlainHunk } from "./longLines";
import { TOKEN_CLASSES, type TokenClass } from "../../settings/tokenPalette";
import { showBidiControls } from "../../lib/bidiControls";

/** Hunks with more lines than this are drawn without highlighting. */
export const HIGHLIGHT_LINE_LIMIT = 5000;

/** The highlighter's token types by the class of the palette that colours them. */
const TYPES_BY_CLASS: Record<TokenClass, string[]> = {
  comment: ["comment", "prolog", "doctype", "cdata"],
  keyword: ["keyword", "variable", "atrule", "important"],
  string: ["string", "char", "tag", "selector", "regex", "url", "attr-value"],
  function: ["function", "function-variable", "class-name"],
  constant: ["constant", "builtin", "number", "boolean", "symbol", "entity"],
  punctuation: ["punctuation", "operator"],
  attribute: ["attr-name", "property"],
  inserted: ["inserted"],
  deleted: ["deleted"],
  changed: ["changed"],
};

/** Colours the page shows before a theme has written its palette. */
const FALLBACK: Record<TokenClass, string> = {
  comment: "#8b9bd0", keyword: "#bd93f9", string: "#ff79c6", function: "#50fa7b", constant: "#bd93f9",
  punctuation: "#d6d6d0", attribute: "#f1fa8c", inserted: "#50fa7b", deleted: "#ff5555", changed: "#ffb86c",
};

const STYLE_BY_TYPE = new Map<string, CSSProperties>();
for (const c of TOKEN_CLASSES) {
  const style: CSSProperties = { color: `var(--token-${c}, ${FALLBACK[c]})` };
  if (c === "keyword" || c === "comment") style.fontStyle = "italic";
  for (const type of TYPES_BY_CLASS[c]) STYLE_BY_TYPE.set(type, style);
}
const COMMENT_STYLE = STYLE_BY_TYPE.get("comment")!;

export interface HighlightToken {
  content: string;
  style?: CSSProperties;
}

/** The tokens of a line's first line in a language with a grammar, or undefined. */
export function highlightTokens(code: string, language: string | undefined): HighlightToken[] | undefined {
  if (!language || code === "" || !BUNDLED_GRAMMARS.has(language)) return undefined;
  const grammar = Prism.languages[language];
  if (!grammar) return undefined;
  const [first = []] = normalizeTokens(Prism.tokenize(code, grammar));
  return first.map((token) => {
    // Whatever a grammar finds inside a comment, the comment's colour wins.
    if (token.types.includes("comment")) return { content: token.content, style: COMMENT_STYLE };
    let style: CSSProperties | undefined;
    for (const type of token.types) {
      const found = STYLE_BY_TYPE.get(type);
      if (found) style = found;
    }
    return style ? { content: token.content, style } : { content: token.content };
  });
}

/** The opening and closing marks of a block comment in a language, where it has one. */
function blockCommentMarks(language: string): [string, string] | undefined {
  if (language === "markup") return ["<!--", "-->"];
  if (["css", "javascript", "jsx", "typescript", "tsx", "c", "cpp", "go", "kotlin", "rust", "sql", "swift"].includes(language)) return ["/*", "*/"];
  return undefined;
}

/** Whether a line, tokenised on its own, ends inside a block comment it opened. */
function endsInsideComment(tokens: readonly HighlightToken[] | undefined, marks: [string, string]): boolean {
  const last = tokens?.[tokens.length - 1];
  if (!last || last.style !== COMMENT_STYLE) return false;
  const text = last.content;
  return text.includes(marks[0]) && !text.trimEnd().endsWith(marks[1]);
}

/**
 * The tokens of a line that may begin inside a block comment: the part up to
 * the comment's end is comment, the rest is tokenised as usual. Also says
 * whether the line leaves a comment open.
 */
function tokensOfLine(code: string, language: string, insideComment: boolean, marks: [string, string] | undefined): { tokens?: HighlightToken[]; open: boolean } {
  if (!marks) return { tokens: highlightTokens(code, language), open: false };
  if (insideComment) {
    const end = code.indexOf(marks[1]);
    if (end < 0) return { tokens: code === "" ? undefined : [{ content: code, style: COMMENT_STYLE }], open: true };
    const head: HighlightToken = { content: code.slice(0, end + marks[1].length), style: COMMENT_STYLE };
    const rest = code.slice(end + marks[1].length);
    const tail = tokensOfLine(rest, language, false, marks);
    return { tokens: [head, ...(tail.tokens ?? (rest ? [{ content: rest }] : []))], open: tail.open };
  }
  if (!code.includes(marks[0])) return { tokens: highlightTokens(code, language), open: false };
  const tokens = highlightTokens(code, language);
  return { tokens, open: endsInsideComment(tokens, marks) };
}

function renderTokens(tokens: HighlightToken[]): ReactNode {
  return tokens.map((t, i) => (
    <span key={i} style={t.style}>
      {showBidiControls(t.content)}
    </span>
  ));
}

/** One highlighted line; plain text without a language. */
export function HighlightedCode({ code, language }: { code: string; language?: string }) {
  const tokens = useMemo(() => highlightTokens(code, language), [code, language]);
  return <>{tokens ? renderTokens(tokens) : showBidiControls(code)}</>;
}

/** Highlighted content of a hunk's lines by index, worked out once per line when first asked for. */
export interface HighlightedLines {
  get(index: number): ReactNode | undefined;
}

export function highlightedLinesFor(lines: readonly DiffLine[], path: string): HighlightedLines | undefined {
  const language = languageForPath(path);
  if (lines.length > HIGHLIGHT_LINE_LIMIT || !language || !BUNDLED_GRAMMARS.has(language) || isPlainHunk(lines)) return undefined;
  const marks = blockCommentMarks(language);
  // Which lines begin inside a block comment, per side (old: context and removed lines, new: context and added lines).
  let startsInComment: boolean[] | undefined;
  const commentStarts = () => {
    if (startsInComment) return startsInComment;
    startsInComment = [];
    if (!marks) return startsInComment;
    let oldOpen = false;
    let newOpen = false;
    for (const line of lines) {
      const onOld = line.line_type !== "add";
      // A context line is in both sides; where they disagree the new side, the file as it is now, decides.
      const inside: boolean = line.line_type === "remove" ? oldOpen : newOpen;
      startsInComment.push(inside);
      // Only lines holding a comment mark can change the state; the others are not tokenised here.
      const open: boolean = line.content.includes(marks[0]) || line.content.includes(marks[1]) ? tokensOfLine(line.content, language, inside, marks).open : inside;
      if (onOld) oldOpen = open;
      if (line.line_type !== "remove") newOpen = open;
    }
    return startsInComment;
  };
  const done = new Map<number, ReactNode | undefined>();
  return {
    get(index) {
      if (done.has(index)) return done.get(index);
      const line = lines[index];
      const tokens = line ? tokensOfLine(line.content, language, marks ? commentStarts()[index] : false, marks).tokens : undefined;
      const content = tokens ? renderTokens(tokens) : undefined;
      done.set(index, content);
      return content;
    },
  };
}
