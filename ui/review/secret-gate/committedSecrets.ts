// The files Claude Code may not read while it explores: every tracked file in
// which the scanner finds a credential the user has not dismissed, as
// committed, and every file of the working tree's findings. A repository whose
// committed files cannot be checked is not explored at all.
import { apiGetDiffRange } from "../../git/gitApi";
import { workingTreeSecretPaths } from "../../ai/workingTreeSecrets";
import { errorText } from "../../controls/errorText";
import { secretFingerprint } from "../../secrets/findingText";
import { useSettingsStore } from "../../settings/settingsStore";
import { EMPTY_TREE_HASH } from "../assets/assetContext";
import { offMainThread } from "./gateWorker";

export const TREE_SCAN_FAILED = "The repository's committed files could not be checked for secrets, so Claude Code may not explore it";

/** The tracked files, as committed, that hold an undismissed finding. */
export async function committedSecretPaths(repoPath: string): Promise<string[]> {
  let tree: string;
  try {
    // Every committed file as added lines: the diff from the empty tree.
    tree = await apiGetDiffRange(repoPath, EMPTY_TREE_HASH, "HEAD");
  } catch (failure) {
    throw new Error(`${TREE_SCAN_FAILED}: ${errorText(failure, "unknown error")}`);
  }
  const dismissed = useSettingsStore.getState().dismissedSecretFindings;
  const findings = await offMainThread("scanDiff", tree);
  return [...new Set(findings.filter((f) => f.filePath && !dismissed.includes(secretFingerprint(f))).map((f) => f.filePath))];
}

/** A diff's file header ends a path holding a blank with a tab, which is no part of the name. */
const fileName = (headerPath: string) => headerPath.replace(/\t$/, "");

/** What an exploring run of Claude Code is denied besides `.git` and the ignored files. */
export async function exploreDenyPaths(repoPath: string): Promise<string[]> {
  return [...new Set([...(await committedSecretPaths(repoPath)), ...workingTreeSecretPaths()].map(fileName))];
}
