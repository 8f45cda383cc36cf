// The whole content of a "blueprint-diff-*" window: one asset's graphs across two or three revisions.
import { AlertCircle, Link, Loader2, Maximize, Unlink, X, ZoomIn, ZoomOut } from "lucide-react";
import { createRef, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { type AssetDiff, type AssetGraph, failureText, fetchUassetDiff, fileNameOf, getUassetFileHistory, type UassetCommit } from "./assetApi";
import type { BlueprintWindowParams } from "./blueprintWindow";
import { GroupHeader, KindGlyph, NodeChangePanel } from "./ChangeList";
import { changeCountsByNode, groupChangesByExport, groupMatchesNode, pathAfterGroup, splitExportKey, valueTooltip } from "./changeGroups";
import type { GraphCanvasHandle } from "./GraphCanvas";
import { GroupedChangeRows } from "./GroupedChangeRows";
import { MiddleEllipsis } from "../git/diff/MiddleEllipsis";
import { noChangesText, ParserNotes, ReadingBanners } from "./ReadingNotices";
import { findParentCommit, parentOf, shortRevision } from "./parentCommit";
import { SlotCameraCanvas } from "./SlotCameraCanvas";
import { sharedChangedLayouts, sharedGraphBounds } from "./graphLayout";
import { changedItemCount, pairGraphs } from "./graphMerge";
import { addRevision, columnLabel, findHistoryEntry, historyEntryLabel, MAX_REVISIONS, removeRevision, type Revision, revisionPairs } from "./revisionColumns";
import { escapeBidiControls, showBidiControls } from "../lib/bidiControls";
import { useShownCamera, WindowCameras } from "./windowCameras";
import { useWindowCloseKeys } from "./windowCloseKeys";

const FLASH_MS = 1600;
const ZOOM_STEP = 1.25;

function PairView(reply: AssetDiff) {
  const { oldGraphs, newGraphs, merged } = pairGraphs(reply);
  // The exports a side did not read stand in the list marked, as in the main view.
  const groups = groupChangesByExport(reply.changes, reply.notRead);
  return { reply, oldGraphs, newGraphs, merged, groups, badges: changeCountsByNode(groups) };
}
type Pair = ReturnType<typeof PairView>;

const byName = (graphs: readonly AssetGraph[], name: string | undefined) => graphs.find((g) => g.name === name);

/** The zoom of the shown camera: drawn again on a zoom without the window. */
function ZoomReadout({ cameras, unified }: { cameras: WindowCameras; unified: boolean }) {
  const camera = useShownCamera(cameras, unified);
  return (
    <span className="w-10 text-center tabular-nums" data-testid="zoom-readout">
      {camera ? `${Math.round(camera.zoom * 100)}%` : "—"}
    </span>
  );
}

export function BlueprintDiffWindow({ repoPath, filePath, oldRev, newRev }: BlueprintWindowParams) {
  const { t, i18n } = useTranslation();
  const [revisions, setRevisions] = useState<Revision[]>([oldRev ?? "HEAD", newRev]);
  const [history, setHistory] = useState<UassetCommit[]>([]);
  const [parents, setParents] = useState<Record<string, UassetCommit>>({});
  const [pairs, setPairs] = useState<Pair[]>();
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string>();
  const [mode, setMode] = useState<"sideBySide" | "unified">("sideBySide");
  const [activePair, setActivePair] = useState(0);
  const [selectedGraph, setSelectedGraph] = useState<string>();
  const [showList, setShowList] = useState(true);
  const [sync, setSync] = useState(true);
  const [selectedNode, setSelectedNode] = useState<string>();
  const [flash, setFlash] = useState<{ node: string; counter: number }>();
  const [cameras] = useState(() => new WindowCameras());
  const flashTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const canvasRefs = useRef<Array<React.RefObject<GraphCanvasHandle | null>>>([]);
  const unifiedRef = useRef<GraphCanvasHandle>(null);
  const fileName = fileNameOf(filePath);
  useWindowCloseKeys();

  useEffect(() => {
    document.title = t("blueprintDiff.windowTitle", { name: fileName });
  }, [t, fileName]);

  useEffect(() => {
    getUassetFileHistory(repoPath, filePath).then(setHistory, () => setHistory([]));
  }, [repoPath, filePath]);

  // A commit's "<hash>^" side is labelled with its parent's short hash and subject.
  useEffect(() => {
    let current = true;
    for (const revision of revisions) {
      if (revision === undefined || parents[revision] || !parentOf(revision)) continue;
      findParentCommit(repoPath, revision).then(
        (parent) => current && parent && setParents((all) => ({ ...all, [revision]: parent })),
        () => {},
      );
    }
    return () => {
      current = false;
    };
    // Known parents are looked up once; only new revisions start a lookup.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [repoPath, revisions]);

  useEffect(() => {
    let current = true;
    setLoading(true);
    setError(undefined);
    Promise.all(revisionPairs(revisions).map(([from, to]) => fetchUassetDiff(repoPath, filePath, from, to, false))).then(
      (replies) => {
        if (!current) return;
        const views = replies.map(PairView);
        setPairs(views);
        const first = views[0]?.merged ?? [];
        let best = first[0];
        for (const g of first) if (changedItemCount(g) > changedItemCount(best!)) best = g;
        setSelectedGraph(best?.name ?? views.flatMap((p) => p.merged)[0]?.name);
        setSelectedNode(undefined);
        cameras.reset(revisions.length);
        setLoading(false);
      },
      (failure) => {
        if (!current) return;
        setPairs(undefined);
        setError(failureText(failure));
        setLoading(false);
      },
    );
    return () => {
      current = false;
    };
  }, [repoPath, filePath, revisions, cameras]);

  useEffect(() => () => clearTimeout(flashTimer.current), []);

  const columns = revisions.length;
  const effectiveMode = columns > 2 ? "sideBySide" : mode;
  const active = pairs?.[Math.min(activePair, (pairs?.length ?? 1) - 1)];
  const graphNames = useMemo(() => {
    const names: string[] = [];
    for (const pair of pairs ?? []) for (const g of pair.merged) if (!names.includes(g.name)) names.push(g.name);
    return names;
  }, [pairs]);
  while (canvasRefs.current.length < columns) canvasRefs.current.push(createRef<GraphCanvasHandle>());

  const columnGraph = (i: number) =>
    i === 0 ? byName(pairs?.[0]?.oldGraphs ?? [], selectedGraph) : byName(pairs?.[i - 1]?.newGraphs ?? [], selectedGraph);

  // Synchronised columns share one camera: it opens on the changes of every revision, and
  // its fit takes in every revision's nodes.
  const shared = useMemo(() => {
    if (!sync || effectiveMode !== "sideBySide") return undefined;
    const graphs = Array.from({ length: columns }, (_, i) => columnGraph(i));
    return { fit: sharedGraphBounds(graphs), changes: sharedChangedLayouts(graphs) };
    // columnGraph reads only the pairs and the selected graph.
  }, [sync, effectiveMode, columns, pairs, selectedGraph]);

  const toggleSync = () => {
    cameras.setSync(!sync);
    setSync(!sync);
  };

  const cameraTargets = (): Array<GraphCanvasHandle | null> => {
    if (effectiveMode === "unified") return [unifiedRef.current];
    const refs = canvasRefs.current.slice(0, columns);
    if (sync) {
      const first = refs.findIndex((_, i) => (columnGraph(i)?.nodes.length ?? 0) > 0);
      return first >= 0 ? [refs[first]!.current] : [];
    }
    return refs.map((r) => r.current);
  };
  const zoomBy = (factor: number) => cameraTargets().forEach((c) => c?.zoomBy(factor));
  const fitAll = () => cameraTargets().forEach((c) => c?.fit());

  const jumpTo = (node: string) => {
    let found = false;
    if (effectiveMode === "unified") found = unifiedRef.current?.centerOn(node) ?? false;
    else {
      for (const r of canvasRefs.current.slice(0, columns)) {
        if (r.current?.centerOn(node)) {
          found = true;
          if (sync) break;
        }
      }
    }
    if (!found) return;
    setFlash((f) => ({ node, counter: (f?.counter ?? 0) + 1 }));
    clearTimeout(flashTimer.current);
    flashTimer.current = setTimeout(() => setFlash(undefined), FLASH_MS);
  };
  const selectNode = useCallback((name: string) => setSelectedNode((c) => (c === name ? undefined : name)), []);

  const chooseGraph = (name: string) => {
    setSelectedGraph(name);
    setSelectedNode(undefined);
    cameras.reset(columns);
  };

  const revisionBar = (
    <div className="flex h-8 shrink-0 items-center gap-2 overflow-x-auto border-b border-border px-3 text-xs" data-testid="revision-bar">
      {revisions.map((revision, i) => {
        const parent = revision === undefined ? undefined : parents[revision];
        const entry = findHistoryEntry(history, parent?.hash ?? revision);
        const value = revision === undefined ? "" : entry ? entry.hash : revision;
        return (
          <span key={i} className="flex shrink-0 items-center gap-1">
            {i > 0 && <span className="text-text-muted">→</span>}
            <select
              aria-label={t("blueprintDiff.revisionPicker", { index: i + 1 })}
              className="max-w-[230px] appearance-none rounded border border-border bg-panel px-2 py-0.5 text-text"
              value={value}
              onChange={(e) => setRevisions((all) => all.map((r, j) => (j === i ? e.target.value || undefined : r)))}
            >
              {i === columns - 1 && <option value="">{t("blueprintDiff.workingTree")}</option>}
              {revision !== undefined && !entry && (
                <option value={revision}>{parent ? historyEntryLabel(parent, i18n.language) : shortRevision(revision)}</option>
              )}
              {history.map((h) => (
                <option key={h.hash} value={h.hash}>{historyEntryLabel(h, i18n.language)}</option>
              ))}
            </select>
            {columns > 2 && (
              <button type="button" title={t("blueprintDiff.removeRevision")} aria-label={t("blueprintDiff.removeRevision")}
                className="rounded p-0.5 hover:bg-panel-hover"
                onClick={() => {
                  setRevisions((all) => removeRevision(all, i));
                  setActivePair(0);
                }}>
                <X size={12} />
              </button>
            )}
          </span>
        );
      })}
      {columns < MAX_REVISIONS && (
        <button type="button" title={t("blueprintDiff.addRevisionTitle")} className="shrink-0 rounded border border-border px-2 py-0.5 hover:bg-panel-hover"
          onClick={() => {
            const next = addRevision(revisions, history);
            setRevisions(next);
            setMode("sideBySide");
            setActivePair(next.length - 2);
          }}>
          {t("blueprintDiff.addRevision")}
        </button>
      )}
    </div>
  );

  if (loading) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 bg-background text-xs text-text-muted">
        <Loader2 size={20} className="animate-spin" />
        {t("blueprintDiff.loading")}
      </div>
    );
  }
  if (error !== undefined || !active) {
    return (
      <div className="flex h-full flex-col bg-background text-text" data-slot="blueprint-diff-window">
        {revisionBar}
        <div className="flex flex-1 flex-col items-center justify-center gap-2 p-6 text-center text-xs">
          <AlertCircle size={24} className="text-error" />
          <div className="font-medium">{t("blueprintDiff.errorTitle")}</div>
          <div className="max-w-xl break-words whitespace-pre-wrap text-text-muted">{error}</div>
        </div>
      </div>
    );
  }

  const stats = active.reply.stats;
  const shownGroups = selectedNode ? active.groups.filter((g) => groupMatchesNode(g, selectedNode)) : active.groups;
  const iconButton = "rounded p-1 hover:bg-panel-hover";
  return (
    <div className="flex h-full flex-col bg-background text-text" data-slot="blueprint-diff-window">
      <style>{"@keyframes bpFlashPulse { from { stroke-opacity: 1; } to { stroke-opacity: 0; } }"}</style>
      <div className="flex h-9 shrink-0 items-center gap-3 border-b border-border px-3 text-xs">
        <span className="font-medium" title={escapeBidiControls(filePath)}>{showBidiControls(fileName)}</span>
        <span className="text-text-muted">{showBidiControls(active.reply.assetClass)}</span>
        <span className="text-diff-added">+{stats.added}</span>
        <span className="text-warning">~{stats.changed}</span>
        <span className="text-diff-removed">−{stats.removed}</span>
        <div className="flex min-w-0 flex-1 gap-1 overflow-x-auto">
          {graphNames.map((name) => {
            const count = changedItemCount(byName(active.merged, name) ?? { name, nodes: [], edges: [] });
            return (
              <button key={name} type="button" aria-pressed={name === selectedGraph} onClick={() => chooseGraph(name)}
                className={`shrink-0 rounded px-2 py-0.5 ${name === selectedGraph ? "bg-panel-active" : "hover:bg-panel-hover"}`}>
                {showBidiControls(name)}
                {count > 0 && <span className="ml-1 text-warning">{count}</span>}
              </button>
            );
          })}
        </div>
        {columns === 2 && (
          <div className="flex overflow-hidden rounded border border-border" role="group">
            {(["sideBySide", "unified"] as const).map((m) => (
              <button key={m} type="button" aria-pressed={effectiveMode === m} onClick={() => setMode(m)}
                className={`px-2 py-0.5 ${effectiveMode === m ? "bg-panel-active" : "hover:bg-panel-hover"}`}>
                {t(m === "sideBySide" ? "blueprintDiff.sideBySide" : "blueprintDiff.unified")}
              </button>
            ))}
          </div>
        )}
        {effectiveMode === "sideBySide" && (
          <button type="button" aria-label={t("blueprintDiff.syncViews")} aria-pressed={sync} className={`${iconButton} ${sync ? "text-accent" : ""}`}
            title={t(sync ? "blueprintDiff.syncOn" : "blueprintDiff.syncOff")} onClick={toggleSync}>
            {sync ? <Link size={14} /> : <Unlink size={14} />}
          </button>
        )}
        <button type="button" aria-label={t("blueprintDiff.zoomOut")} title={t("blueprintDiff.zoomOut")} className={iconButton} onClick={() => zoomBy(1 / ZOOM_STEP)}>
          <ZoomOut size={14} />
        </button>
        <ZoomReadout cameras={cameras} unified={effectiveMode === "unified"} />
        <button type="button" aria-label={t("blueprintDiff.zoomIn")} title={t("blueprintDiff.zoomIn")} className={iconButton} onClick={() => zoomBy(ZOOM_STEP)}>
          <ZoomIn size={14} />
        </button>
        <button type="button" aria-label={t("blueprintDiff.zoomFit")} title={t("blueprintDiff.zoomFit")} className={iconButton} onClick={fitAll}>
          <Maximize size={14} />
        </button>
        <button type="button" className="rounded border border-border px-2 py-0.5 hover:bg-panel-hover" onClick={() => setShowList(!showList)}>
          {t(showList ? "blueprintDiff.collapseChanges" : "blueprintDiff.expandChanges")}
        </button>
      </div>
      {revisionBar}
      <ReadingBanners summary={active.reply.exportsSummary} />
      <div className="flex min-h-0 flex-1">
        <div className="relative flex min-w-0 flex-1">
          {graphNames.length === 0 ? (
            <div className="flex flex-1 items-center justify-center text-xs text-text-muted">{t("blueprintDiff.noGraphs")}</div>
          ) : effectiveMode === "unified" ? (
            <SlotCameraCanvas ref={unifiedRef} graph={byName(active.merged, selectedGraph)} cameras={cameras} slot="unified"
              selectedNode={selectedNode} onSelectNode={selectNode} flashNode={flash?.node} flashCounter={flash?.counter}
              badges={active.badges} testId="bp-unified" />
          ) : (
            revisions.map((revision, i) => {
              const pairIndex = Math.max(0, i - 1);
              const highlighted = columns > 2 && (i === activePair || i === activePair + 1);
              return (
                <div key={i} className={`relative min-w-0 flex-1 ${i > 0 ? "border-l border-border" : ""}`}
                  onPointerDown={() => setActivePair(Math.min(pairIndex, (pairs?.length ?? 1) - 1))}>
                  {/* Over the canvas: an inset shadow would sit under its opaque background. */}
                  {highlighted && (
                    <div className="pointer-events-none absolute inset-x-0 top-0 z-10 h-[3px]" style={{ background: "var(--color-accent)" }}
                      data-active-pair="" />
                  )}
                  <SlotCameraCanvas ref={canvasRefs.current[i]} graph={columnGraph(i)} cameras={cameras} slot={i}
                    selectedNode={selectedNode} onSelectNode={selectNode} flashNode={flash?.node} flashCounter={flash?.counter}
                    badges={pairs?.[pairIndex]?.badges} sideLabel={columnLabel(history, revision, t("blueprintDiff.workingTree"), revision === undefined ? undefined : parents[revision])}
                    testId={`bp-column-${i}`} fitBounds={shared?.fit} sharedChanges={shared?.changes} />
                </div>
              );
            })
          )}
          {selectedNode && <NodeChangePanel node={selectedNode} groups={active.groups} onClose={() => setSelectedNode(undefined)} />}
        </div>
        {showList && (
          <div className="flex w-80 shrink-0 flex-col border-l border-border text-xs" data-testid="bp-change-list">
            <div className="flex h-7 shrink-0 items-center gap-2 border-b border-border px-2">
              <span className="font-medium">{t("blueprintDiff.changes")}</span>
              <span className="text-text-muted">{active.reply.changes.length}</span>
              {selectedNode && (
                <button type="button" title={t("blueprintDiff.filteredBy", { node: selectedNode })} onClick={() => setSelectedNode(undefined)}
                  className="ml-auto flex max-w-[60%] items-center gap-1 rounded bg-panel px-1.5 hover:bg-panel-hover">
                  <span className="truncate">{selectedNode}</span> ×
                </button>
              )}
            </div>
            <GroupedChangeRows
              groups={shownGroups}
              empty={<div className="p-4 text-center text-text-muted" data-testid="bp-no-changes">{noChangesText(active.reply.exportsSummary, t)}</div>}
              after={<ParserNotes notes={active.reply.unparsedNotes} />}
              header={(group) => <GroupHeader group={group} />}
              row={(row, group) => (
                <button type="button" className="flex h-[22px] w-full items-center gap-2 px-2 text-left hover:bg-panel-hover"
                  title={`${row.path}\n${valueTooltip(row)}`} onClick={() => jumpTo(splitExportKey(group.name).base)}>
                  <KindGlyph kind={row.kind} />
                  <MiddleEllipsis text={pathAfterGroup(row.path, group.name)} title={`${row.path}\n${valueTooltip(row)}`} />
                  <span className="ml-auto max-w-[90px] shrink-0 truncate font-mono text-[11px]">{row.new ?? row.old}</span>
                </button>
              )}
            />
          </div>
        )}
      </div>
    </div>
  );
}
