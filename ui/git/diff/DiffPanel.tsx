// The framed diff viewer of the working-tree panel: file totals, hunk
// navigation by buttons and keys (j/n, k/p) and the inline/split switch (v).
import { ChevronDown, ChevronUp, FileDiff as FileDiffIcon } from "lucide-react";
import { DiffModeSwitch, type DiffViewMode } from "./DiffModeSwitch";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useSettingsStore } from "../../settings/settingsStore";
import type { FileDiff } from "../types";
import { countHunks } from "./diffRows";
import type { HunkScrollTarget } from "./DiffRowsView";
import { InlineDiffView, SplitDiffView } from "./lazyDiffViews";
import type { StagingActions } from "./stagingActions";

export interface DiffPanelProps {
  files: FileDiff[];
  stagingActions?: StagingActions;
}

/** The hunk index kept in range when hunks go away (a hunk staged or discarded). */
export function clampHunkIndex(index: number, total: number): number {
  return total === 0 ? 0 : Math.min(Math.max(index, 0), total - 1);
}

export function DiffPanel({ files, stagingActions }: DiffPanelProps) {
  const { t } = useTranslation();
  const defaultDiffView = useSettingsStore((s) => s.defaultDiffView);
  const setDefaultDiffView = useSettingsStore((s) => s.setDefaultDiffView);
  const showLineNumbers = useSettingsStore((s) => s.showLineNumbers);
  const expandUnchangedLines = useSettingsStore((s) => s.expandUnchangedLines);
  const [mode, setMode] = useState<DiffViewMode>(defaultDiffView === "side-by-side" ? "side-by-side" : "inline");
  const [rawIndex, setRawIndex] = useState(0);
  const [target, setTarget] = useState<HunkScrollTarget>({ index: 0, token: 0 });
  const panel = useRef<HTMLDivElement>(null);

  const total = countHunks(files);
  const index = clampHunkIndex(rawIndex, total);

  const go = (next: number) => {
    if (total === 0) return;
    const clamped = clampHunkIndex(next, total);
    setRawIndex(clamped);
    setTarget((t) => ({ index: clamped, token: t.token + 1 }));
  };
  const chooseMode = (next: "inline" | "side-by-side") => {
    setMode(next);
    setDefaultDiffView(next);
  };

  const keys = useRef({ go, index, mode, chooseMode });
  keys.current = { go, index, mode, chooseMode };
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!panel.current || !panel.current.contains(document.activeElement)) return;
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      const k = keys.current;
      if (e.key === "j" || e.key === "n") k.go(k.index + 1);
      else if (e.key === "k" || e.key === "p") k.go(k.index - 1);
      else if (e.key === "v") k.chooseMode(k.mode === "inline" ? "side-by-side" : "inline");
      else return;
      e.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  if (files.length === 0) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-text-muted">
        <FileDiffIcon size={40} className="opacity-40" />
        <span className="text-sm">{t("diff.noChanges")}</span>
      </div>
    );
  }

  const additions = files.reduce((s, f) => s + f.additions, 0);
  const deletions = files.reduce((s, f) => s + f.deletions, 0);
  const View = mode === "side-by-side" ? SplitDiffView : InlineDiffView;

  return (
    <div ref={panel} tabIndex={0} className="flex h-full min-h-0 flex-col outline-none" data-diff-panel>
      <div className="flex shrink-0 items-center gap-3 border-b border-border bg-toolbar px-3 py-1 text-xs">
        <span className="text-text-muted">{t("diff.fileCount", { count: files.length })}</span>
        <span className="font-mono text-diff-added" dir="ltr">+{additions}</span>
        <span className="font-mono text-diff-removed" dir="ltr">-{deletions}</span>
        <span className="ms-auto flex items-center gap-1">
          {total > 1 && (
            <>
              <button type="button" title={t("diff.previousHunk")} disabled={index === 0} className="rounded p-0.5 text-text-muted hover:text-text disabled:opacity-40" onClick={() => go(index - 1)}>
                <ChevronUp size={14} />
              </button>
              <span className="tabular-nums text-text-muted" data-hunk-position>
                {index + 1} / {total}
              </span>
              <button type="button" title={t("diff.nextHunk")} disabled={index === total - 1} className="rounded p-0.5 text-text-muted hover:text-text disabled:opacity-40" onClick={() => go(index + 1)}>
                <ChevronDown size={14} />
              </button>
            </>
          )}
        </span>
        <DiffModeSwitch mode={mode} onChange={chooseMode} inlineTitle="Inline view (unified)" compact />
      </div>
      <div className="min-h-0 flex-1" dir="ltr">
        <View
          files={files}
          showLineNumbers={showLineNumbers}
          expandContextLines={expandUnchangedLines}
          stagingActions={stagingActions}
          frameless
          scrollToHunk={target}
        />
      </div>
    </div>
  );
}
