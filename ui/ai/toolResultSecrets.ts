// A tool result is a slice of files: read alone, a slice of a key file holds
// no BEGIN line and a grep hit no context. Each file the result comes from is
// scanned whole, and the values found there are redacted from the slice.
import { redactionValues, scanLines, type ScanLine } from "../secrets/secretScanner";

/** One page of the read tool's numbered output, from a 1-based line. */
export type FileReader = (filePath: string, offset: number) => Promise<string>;

/** What the model may be shown of a result, and the values to redact from it. */
export interface ResultSecrets {
  text: string;
  values: string[];
}

const NUMBERED_LINE = /^ *(\d+)\| (.*)$/;
const GREP_LINE = /^(.+?):(\d+):/;
/** The read tool's page size: a shorter page is the file's last. */
const PAGE_LINES = 2000;
const MAX_PAGES = 64;
/** Files of one grep result that are read whole; hits in further files are withheld. */
const MAX_GREP_FILES = 40;

export const WITHHELD_LINE = "(content withheld: the file could not be checked for secrets)";

/** Every line of a file as the read tool gives it, page after page. */
async function wholeFile(read: FileReader, filePath: string): Promise<ScanLine[]> {
  const lines: ScanLine[] = [];
  for (let page = 0; page < MAX_PAGES; page += 1) {
    const text = await read(filePath, lines.length + 1);
    let count = 0;
    for (const line of text.split("\n")) {
      const numbered = NUMBERED_LINE.exec(line);
      if (!numbered) continue;
      lines.push({ filePath, lineNumber: Number(numbered[1]), content: numbered[2] });
      count += 1;
    }
    if (count < PAGE_LINES) break;
  }
  return lines;
}

async function valuesOfFile(read: FileReader, filePath: string): Promise<string[] | null> {
  try {
    return redactionValues(scanLines(await wholeFile(read, filePath)).map((p) => p.finding));
  } catch {
    return null;
  }
}

/** The paths a grep result names, in order of first appearance. */
function grepPaths(result: string): string[] {
  const paths: string[] = [];
  for (const line of result.split("\n")) {
    const hit = GREP_LINE.exec(line);
    if (hit && !paths.includes(hit[1])) paths.push(hit[1]);
  }
  return paths;
}

/**
 * The secrets of the whole files behind a read or grep result. A grep hit in
 * a file that cannot be read whole is withheld, since nothing says what it cuts out of.
 */
export async function secretsOfWholeFiles(
  tool: string,
  args: Record<string, unknown>,
  result: string,
  read: FileReader,
): Promise<ResultSecrets> {
  if (tool === "read_file" && typeof args.path === "string") {
    const values = await valuesOfFile(read, args.path);
    // The slice was read a moment ago; a file that cannot be read again is shown as its slice's own scan allows.
    return { text: result, values: values ?? [] };
  }
  if (tool !== "grep_repo") return { text: result, values: [] };
  const values: string[] = [];
  const unchecked = new Set<string>();
  const paths = grepPaths(result);
  for (const [i, path] of paths.entries()) {
    const found = i < MAX_GREP_FILES ? await valuesOfFile(read, path) : null;
    if (found) values.push(...found);
    else unchecked.add(path);
  }
  if (unchecked.size === 0) return { text: result, values };
  const text = result
    .split("\n")
    .map((line) => {
      const hit = GREP_LINE.exec(line);
      return hit && unchecked.has(hit[1]) ? `${hit[0]}${WITHHELD_LINE}` : line;
    })
    .join("\n");
  return { text, values };
}
