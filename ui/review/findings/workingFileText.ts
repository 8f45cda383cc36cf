// The working file a fix is applied to, read and written through the back-end: the
// write is refused when the file changed since it was read (its digest) or no longer
// holds the reviewed code where the fix lands.
import { command } from "../../lib/commands";

/** The code a review saw where the edit lands: its lines, and the line of the file they must still stand at. */
export interface ReviewedLines {
  line: number;
  text: string;
}

export const readRepoFileText = (repoPath: string, filePath: string) => command("read_repo_file_text", { repoPath, filePath });
export const writeRepoFileText = (repoPath: string, filePath: string, content: string, expectedSha256?: string, reviewed?: ReviewedLines) =>
  command("write_repo_file_text", {
    repoPath,
    filePath,
    content,
    ...(expectedSha256 ? { expectedSha256 } : {}),
    ...(reviewed ? { reviewedLine: reviewed.line, reviewedText: reviewed.text } : {}),
  });
