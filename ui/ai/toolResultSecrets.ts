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

/** The read tool's note on a file larger than the part it decodes. */
const LARGE_FILE_NOTE = /^\.\.\. \(truncated \u2014 file has \d+ lines\+, large file;/;

/** The lines of a file the read tool gives, page after page, and the last line known to be read whole. */
interface ReadFile {
  lines: ScanLine[];
  /** Lines after this one were never scanned (the tool stops at its size cap, or the pages ran out). */
  scannedThrough: number;
}

async function wholeFile(read: FileReader, filePath: string): Promise<ReadFile> {
  const lines: ScanLine[] = [];
  let cut = false;
  let pagesLeft = true;
  for (let page = 0; page < MAX_PAGES; page += 1) {
    const text = await read(filePath, lines.length + 1);
    let count = 0;
    for (const line of text.split("\n")) {
      if (LARGE_FILE_NOTE.test(line)) cut = true;
      const numbered = NUMBERED_LINE.exec(line);
      if (!numbered) continue;
      lines.push({ filePath, lineNumber: Number(numbered[1]), content: numbered[2] });
      count += 1;
    }
    if (count < PAGE_LINES) {
      pagesLeft = false;
      break;
    }
  }
  const last = lines.length > 0 ? lines[lines.length - 1].lineNumber : 0;
  // The tool cuts a large file at a byte count, so its last line may be only the start of a line.
  if (cut) return { lines, scannedThrough: last - 1 };
  return { lines, scannedThrough: pagesLeft ? last : Number.POSITIVE_INFINITY };
}

interface FileSecrets {
  values: string[];
  scannedThrough: number;
}

async function secretsOfFile(read: FileReader, filePath: string): Promise<FileSecrets | null> {
  try {
    const file = await wholeFile(read, filePath);
    return { values: redactionValues(scanLines(file.lines).map((p) => p.finding)), scannedThrough: file.scannedThrough };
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
    // The read tool shows nothing past the part it decodes, which is the part scanned here.
    const found = await secretsOfFile(read, args.path);
    // The slice was read a moment ago; a file that cannot be read again is shown as its slice's own scan allows.
    return { text: result, values: found?.values ?? [] };
  }
  if (tool !== "grep_repo") return { text: result, values: [] };
  const values: string[] = [];
  /** How far each file was scanned; a hit past that point, or in a file not scanned at all, is withheld. */
  const scanned = new Map<string, number>();
  const paths = grepPaths(result);
  for (const [i, path] of paths.entries()) {
    const found = i < MAX_GREP_FILES ? await secretsOfFile(read, path) : null;
    if (found) values.push(...found.values);
    scanned.set(path, found?.scannedThrough ?? 0);
  }
  const withheld = (path: string, line: number) => line > (scanned.get(path) ?? 0);
  const text = result
    .split("\n")
    .map((line) => {
      const hit = GREP_LINE.exec(line);
      return hit && withheld(hit[1], Number(hit[2])) ? `${hit[0]}${WITHHELD_LINE}` : line;
    })
    .join("\n");
  return { text, values };
}
