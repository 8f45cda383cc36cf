// All files of a diff in one column: old and new line numbers and a +/- marker.
import type { FileDiff } from "../types";
import { DiffRowsView, type HunkScrollTarget } from "./DiffRowsView";
import type { StagingActions } from "./stagingActions";

export interface DiffViewProps {
  files: FileDiff[];
  showLineNumbers?: boolean;
  expandContextLines?: number;
  stagingActions?: StagingActions;
  frameless?: boolean;
  /** Scrolls the hunk with this index across all files to the top. */
  scrollToHunk?: HunkScrollTarget;
}

export function InlineDiffView({ files, showLineNumbers = true, expandContextLines = 3, stagingActions, frameless = false, scrollToHunk }: DiffViewProps) {
  return (
    <DiffRowsView
      files={files}
      form="inline"
      showLineNumbers={showLineNumbers}
      expandContextLines={expandContextLines}
      stagingActions={stagingActions}
      frameless={frameless}
      scrollToHunk={scrollToHunk}
    />
  );
}
