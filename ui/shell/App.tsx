import { lazy, Suspense } from "react";
import { useTranslation } from "react-i18next";
import { useThemeApplier } from "../settings/themeApplier";

const ControlsDemo = lazy(() => import("./ControlsDemo").then((m) => ({ default: m.ControlsDemo })));
const GitOpsDemo = lazy(() => import("../git-ops/GitOpsDemo").then((m) => ({ default: m.GitOpsDemo })));
const ReviewDemo = lazy(() => import("../review/ReviewDemo").then((m) => ({ default: m.ReviewDemo })));

function wantsControlsDemo(): boolean {
  return new URLSearchParams(window.location.search).get("demo") === "controls";
}

export function App() {
  useThemeApplier();
  const { t } = useTranslation();
  if (new URLSearchParams(window.location.search).get("demo") === "gitops") {
    return (
      <Suspense fallback={null}>
        <GitOpsDemo />
      </Suspense>
    );
  }
  if (new URLSearchParams(window.location.search).get("demo") === "review") {
    return (
      <Suspense fallback={null}>
        <ReviewDemo />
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
