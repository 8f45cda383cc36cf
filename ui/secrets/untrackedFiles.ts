// Files git does not track yet (and does not ignore) are part of the working
// tree a scan warns about and an agent may read: each is read as a new file,
// every line an added one. A file that cannot be read as text (binary, too
// large, gone, past the count read) is named as unscanned, so that nothing
// reads it unchecked.

/** Reads a working-tree file's bytes as base64. */
export type UntrackedReader = (filePath: string) => Promise<string>;

/** How many untracked files one scan reads; the rest are unscanned. */
export const MAX_UNTRACKED_FILES = 500;
/** The largest untracked file read, in bytes; larger ones are unscanned. */
export const MAX_UNTRACKED_BYTES = 4 * 1024 * 1024;
/** Reads at once. */
const PARALLEL_READS = 4;

export interface UntrackedDiff {
  /** A unified diff adding every text file read. */
  diff: string;
  /** The files that could not be read as text, or were not read. */
  unscanned: string[];
}

/** The bytes of base64 text, or null when it is no base64. */
function decodeBase64(base64: string): Uint8Array | null {
  try {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

/** A file's text, or null for a binary file (a NUL byte, or no UTF-8), as git tells them apart. */
function textOf(bytes: Uint8Array): string | null {
  if (bytes.subarray(0, 8000).includes(0)) return null;
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

/** git's quoting of a path in a diff header, for names with blanks, quotes or control characters. */
const headerPath = (prefix: string, path: string) => (/[\s"\\\x00-\x1f]/.test(path) ? `"${prefix}${path.replace(/["\\]/g, "\\$&")}"` : `${prefix}${path}`);

/** A new file's diff: every line added. */
export function newFileDiff(path: string, text: string): string {
  const lines = text.split("\n");
  if (lines.length > 0 && lines[lines.length - 1] === "") lines.pop();
  const head = [`diff --git ${headerPath("a/", path)} ${headerPath("b/", path)}`, "new file mode 100644", "--- /dev/null", `+++ ${headerPath("b/", path)}`];
  if (lines.length === 0) return head.join("\n");
  return [...head, `@@ -0,0 +1,${lines.length} @@`, ...lines.map((l) => `+${l}`)].join("\n");
}

/** The untracked files as a diff adding them, and those that could not be scanned. */
export async function untrackedFilesDiff(paths: readonly string[], read: UntrackedReader): Promise<UntrackedDiff> {
  const reading = paths.slice(0, MAX_UNTRACKED_FILES);
  const unscanned = new Set(paths.slice(MAX_UNTRACKED_FILES));
  const parts: string[] = new Array<string>(reading.length).fill("");
  let next = 0;
  const worker = async () => {
    while (next < reading.length) {
      const i = next++;
      const path = reading[i];
      try {
        const bytes = decodeBase64(await read(path));
        const text = bytes !== null && bytes.length <= MAX_UNTRACKED_BYTES ? textOf(bytes) : null;
        if (text === null) unscanned.add(path);
        else parts[i] = newFileDiff(path, text);
      } catch {
        unscanned.add(path);
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(PARALLEL_READS, reading.length) }, worker));
  return { diff: parts.filter(Boolean).join("\n"), unscanned: paths.filter((p) => unscanned.has(p)) };
}
