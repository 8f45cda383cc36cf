/** Buttons a caller puts into hunk headers: stage and discard for unstaged changes, unstage for staged ones. */
export interface StagingActions {
  mode: string;
  onStage?: (hunkIndex: number, header: string) => void;
  onDiscard?: (hunkIndex: number, header: string) => void;
  onUnstage?: (hunkIndex: number, header: string) => void;
}
