import { describe, expect, it } from "vitest";
import { MAX_UNTRACKED_BYTES, MAX_UNTRACKED_FILES, untrackedFilesDiff } from "./untrackedFiles";
import { scanDiffForSecrets } from "./secretScanner";

const b64 = (text: string) => btoa(text);

describe("untracked files read as new files", () => {
  it("a text file's lines are added lines; binary, too large, unreadable and uncounted files are unscanned", async () => {
    const files: Record<string, string | Error> = {
      "config/db.ini": b64("[database]\npassword = correcthorsebattery\n"),
      "my notes.md": b64("nothing here\n"),
      "bin/tool": b64("\x7fELF\x00\x01"),
      "big.log": b64("x".repeat(MAX_UNTRACKED_BYTES + 1)),
      "gone.txt": new Error("File not found: gone.txt"),
    };
    const extra = Array.from({ length: MAX_UNTRACKED_FILES }, (_, i) => `gen/${i}.txt`);
    const read = async (path: string) => {
      const file = files[path] ?? b64("ok\n");
      if (file instanceof Error) throw file;
      return file;
    };
    const { diff, unscanned } = await untrackedFilesDiff([...Object.keys(files), ...extra], read);
    expect(scanDiffForSecrets(diff).findings.map((f) => [f.filePath, f.lineNumber, f.matchedText])).toEqual([["config/db.ini", 2, "correcthorsebattery"]]);
    expect(diff).toContain('+++ "b/my notes.md"\n@@ -0,0 +1,1 @@\n+nothing here');
    const past = extra.slice(MAX_UNTRACKED_FILES - Object.keys(files).length);
    expect(unscanned).toEqual(["bin/tool", "big.log", "gone.txt", ...past]);
  });
});
