// Placeholder until the diff viewer lands.
import type { DiffViewProps } from "./InlineDiffView";

export function SplitDiffView(_props: DiffViewProps) {
  return <div data-slot="split-diff" />;
}
