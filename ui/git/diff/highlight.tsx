// Syntax highlighting of diff lines with the highlighter's bundled grammars and
// its Dracula colours. Every line is highlighted on its own. Tokens the theme
// gives no colour take the colour of the line around them, so added and
// removed lines keep their colours whatever the file's language.
import { Prism, normalizeTokens, themes } from "prism-react-renderer";
import { useMemo, type CSSProperties, type ReactNode } from "react";
import type { DiffLine } from "../types";
import { BUNDLED_GRAMMARS, languageForPath } from "./languages";
import { showBidiControls } from "../../lib/bidiControls";

/** Hunks with more lines than this are drawn without highlighting. */
export const HIGHLIGHT_LINE_LIMIT = 5000;

const STYLE_BY_TYPE = new Map<string, CSSProperties>();
for (const entry of themes.dracula.styles) {
  if (entry.languages) continue;
  for (const type of entry.types) STYLE_BY_TYPE.set(type, { ...STYLE_BY_TYPE.get(type), ...entry.style } as CSSProperties);
}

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
    let style: CSSProperties | undefined;
    for (const type of token.types) {
      if (type === "plain") continue;
      const found = STYLE_BY_TYPE.get(type);
      if (found) style = { ...style, ...found };
    }
    return style ? { content: token.content, style } : { content: token.content };
  });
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
  if (lines.length > HIGHLIGHT_LINE_LIMIT || !language || !BUNDLED_GRAMMARS.has(language)) return undefined;
  const done = new Map<number, ReactNode | undefined>();
  return {
    get(index) {
      if (done.has(index)) return done.get(index);
      const line = lines[index];
      const tokens = line ? highlightTokens(line.content, language) : undefined;
      const content = tokens ? renderTokens(tokens) : undefined;
      done.set(index, content);
      return content;
    },
  };
}

/** Highlighting of a hunk, recomputed only when its lines or the path change; none above the line limit or without a grammar. */
export function useHighlightedLines(lines: readonly DiffLine[], path: string): HighlightedLines | undefined {
  return useMemo(() => highlightedLinesFor(lines, path), [lines, path]);
}
