import { lazy, Suspense, useState } from "react";
import { ViewBoundary } from "../controls/ViewBoundary";
import { useThemeApplier } from "../settings/themeApplier";
import { parseBlueprintWindowParams, type BlueprintWindowParams } from "../uasset/blueprintWindow";
import { MainWindow } from "./MainWindow";

const BlueprintDiffWindow = lazy(() =>
  import("../uasset/BlueprintDiffWindow").then((m) => ({ default: m.BlueprintDiffWindow })),
);
const ControlsDemo = lazy(() => import("./ControlsDemo").then((m) => ({ default: m.ControlsDemo })));

type WindowKind =
  | { kind: "asset"; params: BlueprintWindowParams }
  | { kind: "controls-demo" }
  | { kind: "main" };

/** Which window this page is, from its address: read once, never revisited. */
export function windowKind(search: string): WindowKind {
  const params = parseBlueprintWindowParams(search);
  if (params) return { kind: "asset", params };
  const demo = new URLSearchParams(search).get("demo");
  if (demo === "controls") return { kind: "controls-demo" };
  return { kind: "main" };
}

export function App() {
  useThemeApplier();
  const [chosen] = useState(() => windowKind(window.location.search));
  if (chosen.kind === "asset")
    return (
      <ViewBoundary name="asset-window" className="h-full bg-background">
        <Suspense fallback={null}>
          <BlueprintDiffWindow {...chosen.params} />
        </Suspense>
      </ViewBoundary>
    );
  if (chosen.kind === "main") return <MainWindow />;
  return (
    <Suspense fallback={null}>
      <ControlsDemo />
    </Suspense>
  );
}
