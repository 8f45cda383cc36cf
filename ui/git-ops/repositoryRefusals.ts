// The back-end's refusals written from the failure table's templates (a folder
// whose own files lead git elsewhere, content that is not here, an action the
// repository no longer matches), said in the user's language with their places.
import type { TFunction } from "i18next";
import { escapeBidiControls } from "../lib/bidiControls";
import { repositoryRefusal, type RepositoryRefusalKind } from "../git/failureKinds";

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
  resetDropsStagedVersions: "errors.repositoryRefusal.resetDropsStagedVersions",
  writingGitStopped: "errors.repositoryRefusal.writingGitStopped",
};

/** The refusal in the interface language, or null when `text` is none of them. */
export function repositoryRefusalText(text: string, t: TFunction): string | null {
  const refusal = repositoryRefusal(text);
  if (!refusal) return null;
  // A place keeps its own direction in a right-to-left sentence (the tables' interpolation sees to it);
  // a hidden character in it is named.
  const values = Object.fromEntries(
    Object.entries(refusal.values).map(([name, value]) => [name, escapeBidiControls(value)]),
  );
  return t(REFUSAL_TEXT[refusal.kind], values);
}
