// The right-hand side of the working-tree panel: the selected file's asset
// comparison, image comparison, diff with hunk buttons, or whole content; for a
// conflict git could not merge by lines, its two sides.
import { FileText, FolderGit2, Loader2, TriangleAlert } from "lucide-react";
import { useTranslation } from "react-i18next";
import { DiffPanel } from "../../git/diff/DiffPanel";
import type { StagingActions } from "../../git/diff/stagingActions";
import type { ConflictSide } from "../../git/repoTypes";
import type { ConflictContent, DiffResult, FileStatus, FileWithChanges } from "../../git/types";
import { isUassetPath } from "../../git/packagePaths";
import { UassetDiffView } from "../../uasset/lazyUassetDiffView";
import { FileContentView } from "./FileContentView";
import { ImageDiffView } from "../ImageDiffView";
import { isImageFile } from "../imageFiles";
import { isNestedRepositoryPath } from "../../git/nestedRepository";

export interface LocalDiffPaneProps {
  diff: DiffResult | null;
  selectedFile: string | null;
  /** What commands get for the selected file when it differs from its name (a name that is not UTF-8, see pathArgument). */
  selectedFileArgument?: string;
  isLoading: boolean;
  fullFileContent: FileWithChanges | null;
  stagingActions?: StagingActions;
  repoPath: string | null;
  /** The selected file's entry when it is selected among the conflicts. */
  conflict?: FileStatus;
  /** Settles the selected conflict with one side whole. */
  onTakeSide?: (side: ConflictSide) => void;
}

const WHOLE_CONFLICT_TEXT: Readonly<Record<Exclude<ConflictContent, "text">, string>> = {
  binary: "localChanges.wholeConflictBinary",
  lfs: "localChanges.wholeConflictLfs",
  submodule: "localChanges.wholeConflictSubmodule",
};

/** A conflict git could not merge by lines: what git left, and the two sides to keep one of. */
function WholeConflictPane({ file, content, onTakeSide }: { file: string; content: Exclude<ConflictContent, "text">; onTakeSide?: (side: ConflictSide) => void }) {
  const { t } = useTranslation();
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 px-6 text-center" data-testid="whole-conflict">
      <TriangleAlert size={28} className="text-warning" />
      <bdi dir="auto" className="font-mono text-sm text-text">
        {file}
      </bdi>
      <p className="max-w-lg text-sm text-text-muted">{t(WHOLE_CONFLICT_TEXT[content])}</p>
      {onTakeSide && (
        <div className="flex gap-2">
          {(["ours", "theirs"] as const).map((side) => (
            <button key={side} type="button" className="btn btn-sm border border-border text-text hover:bg-panel-hover" onClick={() => onTakeSide(side)}>
              {t(side === "ours" ? "localChanges.keepMine" : "localChanges.takeTheirs")}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

export function LocalDiffPane(props: LocalDiffPaneProps) {
  const { diff, selectedFile, selectedFileArgument, isLoading, fullFileContent, stagingActions, repoPath, conflict } = props;
  const { t } = useTranslation();
  // A package in conflict compares the index's two sides: the working tree holds what git left, mine.
  if (selectedFile && repoPath && isUassetPath(selectedFile) && conflict) {
    return (
      <UassetDiffView repoPath={repoPath} filePath={selectedFile} fileArgument={selectedFileArgument} oldRev=":2" newRev=":3"
        sidesLabel={t("uassetDiff.mineToTheirs")} />
    );
  }
  if (selectedFile && conflict?.conflict_content && conflict.conflict_content !== "text") {
    return <WholeConflictPane file={selectedFile} content={conflict.conflict_content} onTakeSide={props.onTakeSide} />;
  }
  if (selectedFile && repoPath && isUassetPath(selectedFile)) {
    return <UassetDiffView repoPath={repoPath} filePath={selectedFile} fileArgument={selectedFileArgument} />;
  }
  if (selectedFile && repoPath && isImageFile(selectedFile)) {
    return <ImageDiffView repoPath={repoPath} filePath={selectedFile} fileArgument={selectedFileArgument} oldRev="HEAD" />;
  }
  if (!selectedFile) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-text-muted">
        <FileText size={32} className="opacity-50" />
        <p className="text-sm">{t("diff.selectFile")}</p>
      </div>
    );
  }
  if (isNestedRepositoryPath(selectedFile)) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 px-6 text-center text-text-muted" data-nested-repository>
        <FolderGit2 size={32} className="opacity-50" />
        <bdi dir="auto" className="font-mono text-sm text-text">
          {selectedFile}
        </bdi>
        <p className="text-sm">{t("localChanges.nestedRepository")}</p>
        <p className="text-xs">{t("localChanges.nestedRepositoryHint")}</p>
      </div>
    );
  }
  // While a reload runs the file's last diff stays up, so a hunk action does not blank the pane.
  const shownFor = fullFileContent?.path ?? diff?.files[0]?.path ?? null;
  if (isLoading && shownFor !== selectedFile) {
    return (
      <div className="flex h-full items-center justify-center text-text-muted">
        <Loader2 size={20} className="animate-spin" />
      </div>
    );
  }
  const hasDiff = (diff?.files.length ?? 0) > 0;
  if (!hasDiff && !(fullFileContent && fullFileContent.lines.length > 0)) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-1 text-text-muted">
        <p className="text-sm">{t("diff.noDiffAvailable")}</p>
        <p className="text-xs">{t("diff.fileUntrackedOrBinary")}</p>
      </div>
    );
  }
  if (hasDiff) return <DiffPanel files={diff!.files} stagingActions={stagingActions} />;
  return <FileContentView content={fullFileContent!} />;
}
