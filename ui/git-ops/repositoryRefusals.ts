// The back-end's refusals written from the failure table's templates (a folder
// whose own files lead git elsewhere, content that is not here, an action the
// repository no longer matches), said in the user's language with their places.
import type { TFunction } from "i18next";
import { escapeBidiControls } from "../lib/bidiControls";
import { repositoryRefusal, type RepositoryRefusalKind } from "../git/failureKinds";
import type { InTheWay } from "../git/types";
import { keptFiles } from "../git/untrackedInTheWay";

/** Each refusal's text; a kind the table gains fails to compile until it has one. */
const REFUSAL_TEXT: Readonly<Record<RepositoryRefusalKind, string>> = {
  gitFileNamesNoFolder: "errors.repositoryRefusal.gitFileNamesNoFolder",
  gitIsSpecialFile: "errors.repositoryRefusal.gitIsSpecialFile",
  gitLeadsToNoGitFolder: "errors.repositoryRefusal.gitLeadsToNoGitFolder",
  historyFromAnotherRepository: "errors.repositoryRefusal.historyFromAnotherRepository",
  workTreeElsewhere: "errors.repositoryRefusal.workTreeElsewhere",
  gitFolderOfAnotherFolder: "errors.repositoryRefusal.gitFolderOfAnotherFolder",
  linkOutsideGitFolder: "errors.repositoryRefusal.linkOutsideGitFolder",
  objectsFromElsewhere: "errors.repositoryRefusal.objectsFromElsewhere",
  contentNotDownloaded: "errors.repositoryRefusal.contentNotDownloaded",
  amendHeadMoved: "errors.repositoryRefusal.amendHeadMoved",
  mergeAbortNewResolution: "errors.repositoryRefusal.mergeAbortNewResolution",
  lfsContentNotDownloaded: "errors.repositoryRefusal.lfsContentNotDownloaded",
  lfsSideNotDownloaded: "errors.repositoryRefusal.lfsSideNotDownloaded",
  submoduleChangesInside: "errors.repositoryRefusal.submoduleChangesInside",
  stagedAllButSubmodules: "errors.repositoryRefusal.stagedAllButSubmodules",
  discardedAllButSubmodules: "errors.repositoryRefusal.discardedAllButSubmodules",
  lfsAssetNotDownloaded: "errors.repositoryRefusal.lfsAssetNotDownloaded",
  submoduleSideHeldByChanges: "errors.repositoryRefusal.submoduleSideHeldByChanges",
  renameSideOverUntracked: "errors.repositoryRefusal.renameSideOverUntracked",
  pullWritesOverKept: "errors.repositoryRefusal.pullWritesOverKept",
  mergeWritesOverKept: "errors.repositoryRefusal.mergeWritesOverKept",
  rebaseWritesOverKept: "errors.repositoryRefusal.rebaseWritesOverKept",
  checkoutWritesOverKept: "errors.repositoryRefusal.checkoutWritesOverKept",
  stashDeletesKept: "errors.repositoryRefusal.stashDeletesKept",
  resetDeletesKept: "errors.repositoryRefusal.resetDeletesKept",
  restoreDeletesKept: "errors.repositoryRefusal.restoreDeletesKept",
  abortCouldNotKeepWork: "errors.repositoryRefusal.abortCouldNotKeepWork",
  resetDropsStagedVersions: "errors.repositoryRefusal.resetDropsStagedVersions",
  unstageDropsStagedVersions: "errors.repositoryRefusal.unstageDropsStagedVersions",
  hunkDropsStagedLines: "errors.repositoryRefusal.hunkDropsStagedLines",
  stageDropsStagedLines: "errors.repositoryRefusal.stageDropsStagedLines",
  writingGitStopped: "errors.repositoryRefusal.writingGitStopped",
  branchExists: "errors.repositoryRefusal.branchExists",
  branchNameInvalid: "errors.repositoryRefusal.branchNameInvalid",
  branchNameEmpty: "errors.repositoryRefusal.branchNameEmpty",
  branchCheckedOutNotDeleted: "errors.repositoryRefusal.branchCheckedOutNotDeleted",
  revisionInvalid: "errors.repositoryRefusal.revisionInvalid",
  revisionNotUsable: "errors.repositoryRefusal.revisionNotUsable",
  tagNameEmpty: "errors.repositoryRefusal.tagNameEmpty",
  tagNameInvalid: "errors.repositoryRefusal.tagNameInvalid",
  tagExists: "errors.repositoryRefusal.tagExists",
  tagRemoteNotDeleted: "errors.repositoryRefusal.tagRemoteNotDeleted",
  commitMessageEmpty: "errors.repositoryRefusal.commitMessageEmpty",
  commitInfoUnreadable: "errors.repositoryRefusal.commitInfoUnreadable",
  notStashCommit: "errors.repositoryRefusal.notStashCommit",
  notInConflict: "errors.repositoryRefusal.notInConflict",
  notRenamedInConflict: "errors.repositoryRefusal.notRenamedInConflict",
  conflictSideWithoutCommit: "errors.repositoryRefusal.conflictSideWithoutCommit",
  stepOfRebase: "errors.repositoryRefusal.stepOfRebase",
  resetModeInvalid: "errors.repositoryRefusal.resetModeInvalid",
  pathHoldsNul: "errors.repositoryRefusal.pathHoldsNul",
  pathNotRelative: "errors.repositoryRefusal.pathNotRelative",
  pathTraversal: "errors.repositoryRefusal.pathTraversal",
  pathInsideGitFolder: "errors.repositoryRefusal.pathInsideGitFolder",
  hunkNoChanges: "errors.repositoryRefusal.hunkNoChanges",
  hunkChangedOnDisk: "errors.repositoryRefusal.hunkChangedOnDisk",
  hunkGone: "errors.repositoryRefusal.hunkGone",
  stashEntryChanged: "errors.repositoryRefusal.stashEntryChanged",
  ignorePatternNotOneLine: "errors.repositoryRefusal.ignorePatternNotOneLine",
  ignorePatternTooLong: "errors.repositoryRefusal.ignorePatternTooLong",
  gitignoreLink: "errors.repositoryRefusal.gitignoreLink",
  gitignoreUnreadable: "errors.repositoryRefusal.gitignoreUnreadable",
  gitignoreUnreadableLeftUnchanged: "errors.repositoryRefusal.gitignoreUnreadableLeftUnchanged",
  gitignoreTooLarge: "errors.repositoryRefusal.gitignoreTooLarge",
  gitignoreNotWritten: "errors.repositoryRefusal.gitignoreNotWritten",
  lfsTrackAbsolutePath: "errors.repositoryRefusal.lfsTrackAbsolutePath",
  lfsLocksUnreadable: "errors.repositoryRefusal.lfsLocksUnreadable",
  lfsFilePathInvalid: "errors.repositoryRefusal.lfsFilePathInvalid",
  lfsTrackPatternInvalid: "errors.repositoryRefusal.lfsTrackPatternInvalid",
  gitattributesTooLarge: "errors.repositoryRefusal.gitattributesTooLarge",
  gitattributesLink: "errors.repositoryRefusal.gitattributesLink",
  gitattributesUnreadable: "errors.repositoryRefusal.gitattributesUnreadable",
  gitNotStarted: "errors.repositoryRefusal.gitNotStarted",
  gitNotRun: "errors.repositoryRefusal.gitNotRun",
  gitCommandFailed: "errors.repositoryRefusal.gitCommandFailed",
  submoduleNotUpdated: "errors.repositoryRefusal.submoduleNotUpdated",
  pullModeInvalid: "errors.repositoryRefusal.pullModeInvalid",
  conflictSideInvalid: "errors.repositoryRefusal.conflictSideInvalid",
  renameSettlementInvalid: "errors.repositoryRefusal.renameSettlementInvalid",
};

/** The refusals whose place is the files kept in the way, as the back-end lists them. */
const KEPT_FILES_PLACE: ReadonlySet<RepositoryRefusalKind> = new Set<RepositoryRefusalKind>([
  "pullWritesOverKept", "mergeWritesOverKept", "rebaseWritesOverKept", "checkoutWritesOverKept",
  "stashDeletesKept", "resetDeletesKept", "restoreDeletesKept",
]);

/** The kept files one a line, each saying what it stands in the way of; the place as it stands when it is no such list. */
function keptFilesText(place: string, t: TFunction): string {
  let listed: { files?: InTheWay[]; more?: number };
  try {
    listed = JSON.parse(place);
  } catch {
    return escapeBidiControls(place);
  }
  if (!Array.isArray(listed?.files)) return escapeBidiControls(place);
  const lines = keptFiles(listed.files).map(({ untracked, tracked }) =>
    untracked === tracked
      ? t("localChanges.inTheWayOwnPath", { untracked: escapeBidiControls(untracked) })
      : t("localChanges.inTheWayEntry", { untracked: escapeBidiControls(untracked), tracked: escapeBidiControls(tracked) }),
  );
  if ((listed.more ?? 0) > 0) lines.push("…");
  return lines.join("\n");
}

/** The refusal in the interface language, or null when `text` is none of them. */
export function repositoryRefusalText(text: string, t: TFunction): string | null {
  const refusal = repositoryRefusal(text);
  if (!refusal) return null;
  // A place keeps its own direction in a right-to-left sentence (the tables' interpolation sees to it);
  // a hidden character in it is named.
  const values = Object.fromEntries(
    Object.entries(refusal.values).map(([name, value]) => [
      name,
      name === "place" && KEPT_FILES_PLACE.has(refusal.kind)
        ? keptFilesText(value, t)
        : // A place that is itself a refusal (why a submodule was not updated) is said in the same language.
          (repositoryRefusalText(value, t) ?? escapeBidiControls(value)),
    ]),
  );
  return t(REFUSAL_TEXT[refusal.kind], values);
}
