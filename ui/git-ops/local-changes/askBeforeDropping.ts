// Staged content kept nowhere else (in no commit and not on disk) is named before an
// action drops it: the action runs at once when the back-end's list names nothing, else
// once the user agreed, naming exactly the files shown. A list that cannot be read names
// none; the back-end then refuses the action, naming them.
import type { StagedDropKind } from "./LocalChangesDialogs";

export interface StagedDropQuestion {
  kind: StagedDropKind;
  files: string[];
  /** Runs the action with the files the user agreed to lose. */
  go(dropping: string[]): Promise<void>;
}

export async function askBeforeDropping(
  kind: StagedDropKind,
  list: () => Promise<string[]>,
  go: (dropping?: string[]) => Promise<void>,
  ask: (question: StagedDropQuestion) => void,
): Promise<void> {
  const files = await list().catch(() => [] as string[]);
  if (files.length > 0) ask({ kind, files, go });
  else await go();
}
