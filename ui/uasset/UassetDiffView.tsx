// One Unreal package's changes between two revisions: header counts, the graph tab and the change list.
import { AlertCircle, ExternalLink, Loader2 } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { afterNextPaint } from "../lib/afterPaint";
import { type AssetDiff, type AssetGraph, failureText, fetchUassetDiff, fileNameOf } from "./assetApi";
import { openBlueprintDiffWindow } from "./blueprintWindow";
import { ChangeRow, GroupHeader, NodeChangePanel } from "./ChangeList";
import { changeCountsByNode, groupChangesByExport, groupMatchesNode } from "./changeGroups";
import { diffCacheGet, diffCacheKey, diffCachePut } from "./diffCache";
import { GroupedChangeRows } from "./GroupedChangeRows";
import { OwnCameraCanvas } from "./OwnCameraCanvas";
import { noChangesText, ParserNotes, ReadingBanners } from "./ReadingNotices";
import { changedItemCount, mostChangedGraph, pairGraphs } from "./graphMerge";
import { GRAPH_COLORS } from "./graphStyle";

export interface UassetDiffViewProps {
  repoPath: string;
  filePath: string;
  /** What the diff command gets when it differs from `filePath` (a name that is not UTF-8, see pathArgument). */
  fileArgument?: string;
  oldRev?: string;
  newRev?: string;
  /** What the two sides are, when they are not two revisions (mine and theirs of a conflict). */
  sidesLabel?: string;
}

type Tab = "graph" | "changes";

/** The graph's part of the view above the change list: over half, and in a short view enough to work in. */
const GRAPH_SHARE = "max(55%, min(300px, 100% - 48px))";
/**
 * The least the graph section and the change list below it are given: a view too short for both
 * scrolls as a whole rather than crushing either.
 */
const GRAPH_MIN_HEIGHT = 280;
const CHANGE_LIST_MIN_HEIGHT = 160;

/** Whether a reply has a graph to show, known without pairing its graphs. */
function replyHasGraphs(reply: AssetDiff): boolean {
  return (reply.graphsNew?.length ?? 0) > 0 || (reply.graphsOld?.length ?? 0) > 0 || reply.graphs.length > 0;
}

export function GraphLegend() {
  const { t } = useTranslation();
  const swatches: Array<[string, string]> = [
    [t("uassetGraph.legendAdded"), GRAPH_COLORS.added],
    [t("uassetGraph.legendRemoved"), GRAPH_COLORS.removed],
    [t("uassetGraph.legendModified"), GRAPH_COLORS.modified],
    [t("uassetGraph.legendUnchanged"), "#5a5a5a"],
  ];
  return (
    <>
      {swatches.map(([label, color]) => (
        <span key={label} className="flex items-center gap-1">
          <span className="inline-block h-2.5 w-2.5 rounded-sm" style={{ background: color }} />
          {label}
        </span>
      ))}
    </>
  );
}

export function UassetDiffView({ repoPath, filePath, fileArgument, oldRev, newRev, sidesLabel }: UassetDiffViewProps) {
  const { t } = useTranslation();
  const [includeEditorInternal, setIncludeEditorInternal] = useState(false);
  const readPath = fileArgument ?? filePath;
  const key = diffCacheKey(repoPath, readPath, oldRev, newRev, includeEditorInternal);
  const [reply, setReply] = useState<AssetDiff | undefined>(() => diffCacheGet(key));
  const [loading, setLoading] = useState(reply === undefined);
  const [error, setError] = useState<string>();
  const [tab, setTab] = useState<Tab>("changes");
  const [graphIndex, setGraphIndex] = useState(0);
  const [selectedNode, setSelectedNode] = useState<string>();
  // Each reply and each pick of a graph opens the canvas afresh, with a camera of its own.
  const [canvasOpening, setCanvasOpening] = useState(0);
  const shownReply = useRef<AssetDiff | undefined>(undefined);

  useEffect(() => {
    const cached = diffCacheGet(key);
    if (cached) {
      setReply(cached);
      setLoading(false);
      setError(undefined);
      return;
    }
    let current = true;
    setLoading(true);
    setError(undefined);
    fetchUassetDiff(repoPath, readPath, oldRev, newRev, includeEditorInternal).then(
      (result) => {
        if (!current) return;
        // Where the reply reached the page: what the window benchmark times the view from.
        performance.mark?.("uasset-diff-reply");
        diffCachePut(key, result);
        setReply(result);
        setLoading(false);
      },
      (failure) => {
        if (!current) return;
        setReply(undefined);
        setError(failureText(failure));
        setLoading(false);
      },
    );
    return () => {
      current = false;
    };
  }, [key, repoPath, readPath, oldRev, newRev, includeEditorInternal]);

  const groups = useMemo(() => groupChangesByExport(reply?.changes ?? [], reply?.notRead), [reply]);
  const badges = useMemo(() => changeCountsByNode(groups), [groups]);
  // The graphs of a new reply are paired, laid out and drawn after its change list has been
  // painted: on a large diff that work would otherwise hold the list back for seconds.
  const [graphedReply, setGraphedReply] = useState<AssetDiff>();
  useEffect(() => {
    if (!reply || graphedReply === reply) return;
    let live = true;
    afterNextPaint().then(() => live && setGraphedReply(reply));
    return () => {
      live = false;
    };
  }, [reply, graphedReply]);
  const graphsReady = reply !== undefined && graphedReply === reply;
  const graphs = useMemo(() => (graphsReady ? pairGraphs(reply).merged : []), [graphsReady, reply]);
  const shownGraphs = useRef<AssetGraph[] | undefined>(undefined);

  if (reply && shownReply.current !== reply) {
    shownReply.current = reply;
    setSelectedNode(undefined);
    setCanvasOpening((n) => n + 1);
    setTab(replyHasGraphs(reply) ? "graph" : "changes");
  }
  if (graphsReady && shownGraphs.current !== graphs) {
    shownGraphs.current = graphs;
    setGraphIndex(mostChangedGraph(graphs));
  }

  const selectNode = useCallback((name: string) => setSelectedNode((current) => (current === name ? undefined : name)), []);

  if (loading) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-xs text-text-muted" data-slot="uasset-diff">
        <Loader2 size={20} className="animate-spin" />
        {t("uassetDiff.loading")}
      </div>
    );
  }
  if (error !== undefined || !reply) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 p-6 text-center text-xs" data-slot="uasset-diff">
        <AlertCircle size={24} className="text-error" />
        <div className="font-medium">{t("uassetDiff.errorTitle")}</div>
        <div className="max-w-xl break-words whitespace-pre-wrap text-text-muted" data-testid="uasset-error">{error}</div>
      </div>
    );
  }

  const { stats, exportsSummary } = reply;
  const hasGraphs = replyHasGraphs(reply);
  const graph = graphs[Math.min(graphIndex, graphs.length - 1)];
  // What was not read is listed too, as groups and notes.
  const hasRows = reply.changes.length > 0 || (reply.notRead?.length ?? 0) > 0 || reply.unparsedNotes.length > 0;
  const graphOpen = hasGraphs && tab === "graph";
  const shownGroups = selectedNode ? groups.filter((g) => groupMatchesNode(g, selectedNode)) : groups;
  const openWindow = () => {
    const params = { repoPath, filePath, ...(oldRev !== undefined ? { oldRev } : {}), ...(newRev !== undefined ? { newRev } : {}) };
    openBlueprintDiffWindow(params, t("blueprintDiff.windowTitle", { name: fileNameOf(filePath) })).catch((failure) =>
      console.error(failureText(failure)),
    );
  };

  return (
    <div className="flex h-full min-h-0 flex-col overflow-y-auto text-text" data-slot="uasset-diff">
      {/* A narrow view wraps the header onto a second line rather than cut its words. */}
      <div className="flex min-h-8 shrink-0 flex-wrap items-center gap-x-3 gap-y-0.5 border-b border-border px-3 py-1 text-xs whitespace-nowrap" data-testid="uasset-header">
        {sidesLabel && <span className="rounded bg-warning/15 px-1.5 text-warning" data-testid="uasset-sides">{sidesLabel}</span>}
        <span className="font-medium" title={reply.assetClass}>{reply.assetClass}</span>
        {!exportsSummary.oldPresent && <span className="rounded bg-diff-added/20 px-1.5 text-diff-added">{t("uassetDiff.newAsset")}</span>}
        {!exportsSummary.newPresent && <span className="rounded bg-diff-removed/20 px-1.5 text-diff-removed">{t("uassetDiff.deletedAsset")}</span>}
        <span className="text-diff-added" data-count="added">+{stats.added}</span>
        <span className="text-warning" data-count="changed">~{stats.changed}</span>
        <span className="text-diff-removed" data-count="removed">−{stats.removed}</span>
        {stats.payloadChanged > 0 && (
          <span className="rounded bg-panel px-1.5 text-text-muted">{t("uassetDiff.payloadCount", { count: stats.payloadChanged })}</span>
        )}
        <span className="text-text-muted">
          {t("uassetDiff.unchangedCount", { count: stats.unchanged })}
          {stats.ignored > 0 && ` · ${t("uassetDiff.ignoredCount", { count: stats.ignored })}`}
        </span>
        <span className="ml-auto" />
        {hasGraphs && (
          <>
            <button
              type="button"
              title={t("blueprintDiff.openWindowTitle")}
              onClick={openWindow}
              className={`flex shrink-0 items-center gap-1 rounded px-2 py-0.5 ${graphOpen ? "bg-accent text-white" : "border border-border hover:bg-panel-hover"}`}
            >
              <ExternalLink size={12} />
              {t("blueprintDiff.openWindow")}
            </button>
            <div className="flex shrink-0 overflow-hidden rounded border border-border" role="group">
              {(["graph", "changes"] as const).map((value) => (
                <button
                  key={value}
                  type="button"
                  aria-pressed={tab === value}
                  onClick={() => setTab(value)}
                  className={`px-2 py-0.5 ${tab === value ? "bg-panel-active" : "hover:bg-panel-hover"}`}
                >
                  {t(value === "graph" ? "uassetGraph.graphTab" : "uassetGraph.changesTab")}
                </button>
              ))}
            </div>
          </>
        )}
        <label className="flex items-center gap-1 text-text-muted" title={t("uassetDiff.showEditorInternal")}>
          <input type="checkbox" className="shrink-0" checked={includeEditorInternal} onChange={(e) => setIncludeEditorInternal(e.target.checked)} />
          <span>{t("uassetDiff.showEditorInternal")}</span>
        </label>
      </div>
      <ReadingBanners summary={exportsSummary} />
      {graphOpen && !graph && (
        <div className="shrink-0 border-b border-border"
          style={{ height: hasRows ? GRAPH_SHARE : "100%", minHeight: GRAPH_MIN_HEIGHT, background: GRAPH_COLORS.background }}
          data-testid="uasset-graph-pending" />
      )}
      {graphOpen && graph && (
        <div className="flex shrink-0 flex-col border-b border-border" style={{ height: hasRows ? GRAPH_SHARE : "100%", minHeight: GRAPH_MIN_HEIGHT }}
          data-testid="uasset-graph-section">
          {graphs.length > 1 && (
            <div className="flex shrink-0 gap-1 overflow-x-auto px-2 py-1 text-xs">
              {graphs.map((g, i) => {
                const count = changedItemCount(g);
                return (
                  <button
                    key={g.name}
                    type="button"
                    aria-pressed={i === graphIndex}
                    onClick={() => {
                      setGraphIndex(i);
                      setSelectedNode(undefined);
                      setCanvasOpening((n) => n + 1);
                    }}
                    className={`shrink-0 rounded px-2 py-0.5 ${i === graphIndex ? "bg-panel-active" : "hover:bg-panel-hover"}`}
                  >
                    {g.name}
                    {count > 0 && <span className="ml-1 text-warning">{count}</span>}
                  </button>
                );
              })}
            </div>
          )}
          <div className="flex shrink-0 items-center gap-3 px-2 pb-1 text-[11px] text-text-muted">
            <GraphLegend />
            {selectedNode && (
              <button type="button" className="ml-auto rounded bg-panel px-1.5 hover:bg-panel-hover" onClick={() => setSelectedNode(undefined)}>
                {t("uassetGraph.filteredBy", { node: selectedNode })} ×
              </button>
            )}
          </div>
          <div className="relative min-h-0 flex-1">
            <OwnCameraCanvas key={`${canvasOpening}:${graph.name}`} graph={graph} selectedNode={selectedNode}
              onSelectNode={selectNode} badges={badges} testId="uasset-graph" />
            {selectedNode && <NodeChangePanel node={selectedNode} groups={groups} cap={8} onClose={() => setSelectedNode(undefined)} />}
          </div>
        </div>
      )}
      {!(graphOpen && !hasRows) && (
        <div className="flex flex-1 flex-col" style={{ minHeight: graphOpen ? CHANGE_LIST_MIN_HEIGHT : 0 }}>
          <GroupedChangeRows
            groups={shownGroups}
            testId="uasset-changes"
            header={(group) => <GroupHeader group={group} />}
            row={(row, group) => <ChangeRow row={row} group={group.name} />}
            empty={
              <div className="flex h-full flex-col items-center justify-center gap-1 p-4 text-xs text-text-muted">
                <span data-testid="uasset-no-changes">{noChangesText(exportsSummary, t)}</span>
                {stats.ignored > 0 && <span>{t("uassetDiff.onlyIgnored", { count: stats.ignored })}</span>}
              </div>
            }
            after={<ParserNotes notes={reply.unparsedNotes} />}
          />
        </div>
      )}
    </div>
  );
}
