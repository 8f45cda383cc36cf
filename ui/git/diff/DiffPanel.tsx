// Placeholder until the diff viewer lands: the framed viewer the working-tree panel embeds.
import type { FileDiff } from "../types";
import type { StagingActions } from "./stagingActions";

export interface DiffPanelProps {
  files: FileDiff[];
  stagingActions?: StagingActions;
}

export function DiffPanel(_props: DiffPanelProps) {
  return <div data-slot="diff-panel" />;
}
