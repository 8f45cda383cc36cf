import { lazy, Suspense } from "react";
import { useTranslation } from "react-i18next";
import { useThemeApplier } from "../settings/themeApplier";
import { parseBlueprintWindowParams } from "../uasset/blueprintWindow";

const ControlsDemo = lazy(() => import("./ControlsDemo").then((m) => ({ default: m.ControlsDemo })));
const GitOpsDemo = lazy(() => import("../git-ops/GitOpsDemo").then((m) => ({ default: m.GitOpsDemo })));
const BlueprintDiffWindow = lazy(() =>
  import("../uasset/BlueprintDiffWindow").then((m) => ({ default: m.BlueprintDiffWindow })),
);
const UassetDemo = lazy(() => import("../uasset/UassetDemo").then((m) => ({ default: m.UassetDemo })));

function wantsControlsDemo(): boolean {
  return new URLSearchParams(window.location.search).get("demo") === "controls";
}

export function App() {
  useThemeApplier();
  const { t } = useTranslation();
  const assetWindow = parseBlueprintWindowParams(window.location.search);
  if (assetWindow) {
    return (
      <Suspense fallback={null}>
        <BlueprintDiffWindow {...assetWindow} />
      </Suspense>
    );
  }
  if (new URLSearchParams(window.location.search).get("demo") === "uasset") {
    return (
      <Suspense fallback={null}>
        <UassetDemo />
      </Suspense>
    );
  }
  if (new URLSearchParams(window.location.search).get("demo") === "gitops") {
    return (
      <Suspense fallback={null}>
        <GitOpsDemo />
      </Suspense>
    );
  }
  if (wantsControlsDemo()) {
    return (
      <Suspense fallback={null}>
        <ControlsDemo />
      </Suspense>
    );
  }
  return (
    <main className="flex h-full flex-col items-center justify-center gap-1 bg-background text-text">
      <h1 className="text-2xl">{t("app.name")}</h1>
      <p className="text-sm text-text-muted">{t("app.tagline")}</p>
    </main>
  );
}
