// All files of a diff side by side: old text on the left, new on the right.
import { DiffRowsView } from "./DiffRowsView";
import type { DiffViewProps } from "./InlineDiffView";

export function SplitDiffView({ files, showLineNumbers = true, expandContextLines = 3, stagingActions, frameless = false, scrollToHunk }: DiffViewProps) {
  return (
    <DiffRowsView
      files={files}
      form="split"
      showLineNumbers={showLineNumbers}
      expandContextLines={expandContextLines}
      stagingActions={stagingActions}
      frameless={frameless}
      scrollToHunk={scrollToHunk}
    />
  );
}
