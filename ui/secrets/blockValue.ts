// A value that starts on the line after its name: YAML's block scalars
// ("password: |", "token: >-") and the triple-quoted strings of TOML and
// Python ('secret = """'). Its lines are read as the name bound to each of
// them, as a one-line binding would be.
import { nameStrength } from "./credentialBinding";

/** A credential's name whose value the lines below hold, to the block's end. */
export interface BlockValue {
  name: string;
  /** The indentation of the name's line: a YAML block ends at a line indented no deeper. */
  indent: number;
  /** The quotes that close a triple-quoted string; null for a YAML block. */
  close: string | null;
  left: number;
}

/** A name whose value opens a block: YAML's "|" or ">" with their indicators, or three quotes. */
const BLOCK_OPENER = /^(\s*)(?:-\s+)?["']?([A-Za-z_$@][\w$@.-]*)["']?\s*(?::|=)\s*(?:!!\w+\s+)?(?:([|>][+-]?\d?[+-]?)|("""|'''))\s*(?:#.*)?$/;
/** How many lines of a block are read as its value: a password is one line, a key's body a few dozen. */
const MAX_BLOCK_LINES = 64;

const indentOf = (line: string) => /^\s*/.exec(line)![0].length;

/** The block a line opens, when it binds a credential's name to one. */
export function openedBlock(content: string): BlockValue | null {
  const opener = BLOCK_OPENER.exec(content);
  if (opener === null || nameStrength(opener[2]) === null) return null;
  return { name: opener[2], indent: opener[1].length, close: opener[4] ?? null, left: MAX_BLOCK_LINES };
}

/** The line as the rules read it when it lies in a block: the name bound to its text. Null outside one, and for a blank line. */
export function blockValueLine(content: string, block: BlockValue | null): { line: string; before: string; shift: number } | null {
  if (block === null || content.trim() === "") return null;
  if (block.close === null && indentOf(content) <= block.indent) return null;
  const lead = indentOf(content);
  const closeAt = block.close === null ? -1 : content.indexOf(block.close, lead);
  const text = closeAt < 0 ? content : content.slice(0, closeAt);
  if (text.trim() === "") return null;
  // The whole text is the value, whatever it holds: quoted with a quote it lacks, it is read as one string.
  const value = text.slice(lead).trimEnd();
  const quote = ['"', "'", "`"].find((q) => !value.includes(q)) ?? "";
  const before = `${block.name}: ${quote}`;
  return { line: `${before}${value}${quote}`, before, shift: before.length - lead };
}

/** The block still open after a line: the one it opens, or the one it goes on, until its end. */
export function blockAfter(content: string, block: BlockValue | null): BlockValue | null {
  if (block !== null) {
    const ended = block.close === null ? content.trim() !== "" && indentOf(content) <= block.indent : content.includes(block.close);
    if (!ended && block.left > 1) return { ...block, left: block.left - 1 };
  }
  return openedBlock(content);
}
