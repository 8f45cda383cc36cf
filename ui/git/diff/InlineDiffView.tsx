// Placeholder until the diff viewer lands.
import type { FileDiff } from "../types";
import type { StagingActions } from "./stagingActions";

export interface DiffViewProps {
  files: FileDiff[];
  showLineNumbers?: boolean;
  expandContextLines?: number;
  stagingActions?: StagingActions;
  frameless?: boolean;
}

export function InlineDiffView(_props: DiffViewProps) {
  return <div data-slot="inline-diff" />;
}
