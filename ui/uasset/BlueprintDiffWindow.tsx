// Placeholder until the asset windows land: the whole content of a "blueprint-diff-*" window.
import type { BlueprintWindowParams } from "./blueprintWindow";

export function BlueprintDiffWindow(_props: BlueprintWindowParams) {
  return <div className="h-full bg-background" data-slot="blueprint-diff-window" />;
}
