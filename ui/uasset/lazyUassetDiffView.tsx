// The asset diff view with its graph drawing, in a chunk of its own: the
// window's first frame never shows one, so it does not wait for that code.
import { ViewBoundary } from "../controls/ViewBoundary";
import { lazyView, suspended } from "../lib/lazyView";
import type { UassetDiffViewProps } from "./UassetDiffView";

const SuspendedUassetDiffView = suspended(
  lazyView<UassetDiffViewProps>(() => import("./UassetDiffView").then((m) => m.UassetDiffView)),
);

/** A fault in one asset's comparison stays in its own pane. */
export function UassetDiffView(props: UassetDiffViewProps) {
  return (
    <ViewBoundary name="asset-view" key={[props.repoPath, props.filePath, props.oldRev, props.newRev].join("\0")}>
      <SuspendedUassetDiffView {...props} />
    </ViewBoundary>
  );
}
