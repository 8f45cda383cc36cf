// The "commits" tab of the main panel: the loaded history with its graph,
// search, paging and selection, the commit operations of the context menu,
// and below it the selected commit's files and diff.
import { AlertCircle, GitCommitHorizontal, Loader2, Search, X } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { ContextMenu } from "../../controls/ContextMenu";
import { GRAPH_ROW_HEIGHT, graphCellWidth } from "../graph/graphConstants";
import { useGraphLayout } from "../graph/useGraphLayout";
import { useRepoStore } from "../repoStore";
import type { HistoryCommit } from "../repoTypes";
import { CommitDetail } from "./CommitDetail";
import { CommitDialogs, type CommitDialog } from "./CommitDialogs";
import { commitMenuItems } from "./commitMenu";
import { CommitRow, ROW_END_PADDING } from "./CommitRow";
import { REF_LABELS_SHARE } from "./RefLabels";
import { historyPageSize } from "./historyPageSize";
import { noteHistoryJump, noteHistoryWaitingAtEnd } from "./historyJumps";
import { clickSelection } from "./commitSelection";
import { useCommitSearch } from "./useCommitSearch";
import { failureAt } from "../failurePlace";
import { useSettingsStore } from "../../settings/settingsStore";
import { escapeBidiControls } from "../../lib/bidiControls";
import { useFixedRowWindow } from "../../lib/useFixedRowWindow";
import { closeOwn } from "../../controls/closeOwn";

export interface CommitsPanelProps {
  isReviewCurtainOpen: boolean;
  onToggleReviewCurtain: () => void;
  /** Points the review at the selected commits, before the curtain opens on them. */
  onReviewSelectedCommits?: () => void;
}

/** Rows kept ready beyond the visible range, ahead of the way the list scrolls. */
const ROW_OVERSCAN = 6;
/**
 * Rows kept loaded below the visible ones: the next page is asked for once fewer
 * remain, and again after each page until there are as many, so rows are there
 * before a steady scroll reaches them.
 */
export const PAGE_AHEAD_ROWS = 300;
const NO_LABELS: string[] = [];
/** The list lays out and paints on its own: rows coming in never make the rest of the window lay out again. */
const LIST_CONTAINMENT = { contain: "strict" } as const;

function copyText(text: string) {
  navigator.clipboard.writeText(text).catch((failure) => console.error("Failed to copy:", failure));
}

/** A count in the interface language's digits; a language the browser cannot format ("C") gets plain digits. */
function countText(count: number, language: string): string {
  try {
    return count.toLocaleString(language);
  } catch {
    return String(count);
  }
}

export function CommitsPanel({ isReviewCurtainOpen, onToggleReviewCurtain, onReviewSelectedCommits }: CommitsPanelProps) {
  const { t, i18n } = useTranslation();
  const language = i18n.language || "en";
  const currentRepo = useRepoStore((s) => s.currentRepo);
  const commits = useRepoStore((s) => s.commits);
  const selectedCommit = useRepoStore((s) => s.selectedCommit);
  const selectedCommits = useRepoStore((s) => s.selectedCommits);
  const branchHeads = useRepoStore((s) => s.branchHeads);
  const isLoading = useRepoStore((s) => s.isLoadingCommits);
  const isLoadingMore = useRepoStore((s) => s.isLoadingMore);
  const hasMoreCommits = useRepoStore((s) => s.hasMoreCommits);
  const error = useRepoStore((s) => failureAt("history", s));
  const focusCommitHash = useRepoStore((s) => s.focusCommitHash);
  const pagingToRef = useRepoStore((s) => s.pagingToRef);
  const detailPanelCollapsed = useSettingsStore((s) => s.detailPanelCollapsed);
  const avatarService = useSettingsStore((s) => s.avatarServiceUrl.trim());
  const commitListHeight = useSettingsStore((s) => s.commitListHeight);

  const [query, setQuery] = useState("");
  const [menu, setMenu] = useState<{ commit: HistoryCommit; x: number; y: number } | null>(null);
  const [dialog, setDialog] = useState<CommitDialog | null>(null);
  const dialogSeq = useRef(0);

  const searching = query.trim() !== "";
  const search = useCommitSearch(commits, query);
  const shown = search.shown;
  const multi = useMemo(() => new Set(selectedCommits.map((c) => c.hash)), [selectedCommits]);

  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useFixedRowWindow(scroller, shown.length, GRAPH_ROW_HEIGHT, ROW_OVERSCAN);
  // The graph is laid out as far as the rows in view and a block beyond: a refreshed
  // history costs its rows down to the view, not every row loaded.
  const layout = useGraphLayout(commits, branchHeads, virtualizer.first + Math.ceil(virtualizer.rowsInView) + ROW_OVERSCAN);
  const graphWidth = graphCellWidth(layout.maxColumns);
  const rowTexts = useMemo(() => ({ selectHint: t("commits.selectHint"), headPosition: t("commits.headPosition") }), [t]);
  // The labels may take their share of a row's width less its end padding; read from the
  // list's size, which the row window keeps, rather than measured in every row.
  const labelRoom = Math.floor(REF_LABELS_SHARE * Math.max(0, virtualizer.width - ROW_END_PADDING));

  /** Asks for the next page while fewer rows than the page-ahead lie below the view. */
  const pageIn = useCallback((rowsBelow: number, rowsShown: number) => {
    const s = useRepoStore.getState();
    if (rowsBelow < PAGE_AHEAD_ROWS && s.hasMoreCommits && !s.isLoadingMore) {
      void s.loadMoreCommits(historyPageSize(rowsBelow, rowsShown, s.rawCommitCount));
    }
  }, []);
  const lastScrollTop = useRef(0);
  const onScroll = useCallback(() => {
    const el = scroller.current;
    if (!el) return;
    if (Math.abs(el.scrollTop - lastScrollTop.current) > el.clientHeight) noteHistoryJump();
    lastScrollTop.current = el.scrollTop;
    pageIn((el.scrollHeight - el.scrollTop - el.clientHeight) / GRAPH_ROW_HEIGHT, el.clientHeight / GRAPH_ROW_HEIGHT);
  }, [pageIn]);
  // A page that arrived may still leave too few rows ahead. Not before the first
  // page is in. While searching, the rows ahead are the matches: as long as they do
  // not fill the list and history remains, the search reads further in, since a
  // search covers only the loaded commits. Asked for before the rows are painted, so
  // the next page is on its way while the frame is drawn; where the view lies is
  // known from the last scroll, so asking does not make the browser lay the new rows
  // out ahead of the frame.
  const rowsBelowView = shown.length - virtualizer.first - virtualizer.rowsInView;
  useLayoutEffect(() => {
    if (commits.length > 0 && !isLoading && !isLoadingMore) pageIn(rowsBelowView, virtualizer.rowsInView);
  }, [commits.length, shown.length, isLoading, isLoadingMore, hasMoreCommits, pageIn, rowsBelowView, virtualizer.rowsInView]);
  // The loaded commits are searched a block per task, and the history beyond them as it pages in.
  const searchStillReading = searching && (hasMoreCommits || search.searched < commits.length);
  // A jump that took the list to the end of what is loaded goes on while the next page is read.
  const waitingAtEnd = isLoadingMore && rowsBelowView < virtualizer.rowsInView;
  useLayoutEffect(() => {
    noteHistoryWaitingAtEnd(waitingAtEnd);
    return () => noteHistoryWaitingAtEnd(false);
  }, [waitingAtEnd]);

  // The first loaded commit is selected when nothing is (on opening and when the history fills),
  // once the rows have been painted: its files are asked for after the history is on screen.
  const hadCommits = useRef(false);
  useEffect(() => {
    const has = commits.length > 0;
    if (has && !hadCommits.current && !useRepoStore.getState().selectedCommit) {
      const first = commits.at(0);
      // The frame after the one that draws the rows: that frame is painted by then.
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          const s = useRepoStore.getState();
          if (!s.selectedCommit && s.commits.length > 0 && s.commits.hashAt(0) === first.hash) void s.selectCommit(first);
        }),
      );
    }
    hadCommits.current = has;
  }, [commits]);

  // On opening, the selected commit's row is centred.
  useEffect(() => {
    const selected = useRepoStore.getState().selectedCommit;
    if (!selected) return;
    const index = shown.indexOf(selected.hash);
    if (index >= 0) virtualizer.scrollToIndex(index);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (!focusCommitHash) return;
    const s = useRepoStore.getState();
    const index = shown.indexOf(focusCommitHash);
    if (index >= 0) {
      const commit = shown.at(index);
      virtualizer.scrollToIndex(index);
      s.setSelectedCommits([commit]);
      s.setAnchorCommit(commit);
      void s.selectCommit(commit);
      s.clearFocusCommit();
    } else if (!s.pagingToRef) {
      s.clearFocusCommit();
    }
    // While the history is paged in to reach the commit, each page brings a new `shown`.
  }, [focusCommitHash, shown, virtualizer]);

  const shownRef = useRef(shown);
  shownRef.current = shown;
  const onSelect = useCallback((commit: HistoryCommit, e: React.MouseEvent) => {
    const s = useRepoStore.getState();
    const outcome = clickSelection(shownRef.current, commit, s.anchorCommit, { shift: e.shiftKey, toggle: e.ctrlKey || e.metaKey });
    if (outcome.kind === "range") s.setSelectedCommits(outcome.commits);
    else if (outcome.kind === "toggle") {
      s.toggleCommitSelection(commit);
      s.setAnchorCommit(commit);
    } else if (outcome.kind === "single") {
      s.setSelectedCommits([commit]);
      s.setAnchorCommit(commit);
      void s.selectCommit(commit);
    }
  }, []);
  const onContextMenu = useCallback((e: React.MouseEvent, commit: HistoryCommit) => setMenu({ commit, x: e.clientX, y: e.clientY }), []);

  const review = (commit: HistoryCommit) => {
    const s = useRepoStore.getState();
    s.setSelectedCommits([commit]);
    s.setAnchorCommit(commit);
    void s.selectCommit(commit);
    onReviewSelectedCommits?.();
    if (!isReviewCurtainOpen) onToggleReviewCurtain();
  };

  const listBody = () => {
    if (!currentRepo) {
      return (
        <div className="flex h-full flex-col items-center justify-center gap-2 text-text-muted">
          <GitCommitHorizontal size={36} className="opacity-40" />
          <p className="text-sm">{t("commits.noRepository")}</p>
          <p className="text-xs">{t("commits.addRepository")}</p>
        </div>
      );
    }
    if (isLoading && commits.length === 0) {
      return (
        <div className="flex h-full items-center justify-center">
          <Loader2 size={24} className="animate-spin text-text-muted" />
        </div>
      );
    }
    if (shown.length === 0 && searchStillReading) {
      return (
        <div className="flex h-full flex-col items-center justify-center gap-2 text-text-muted" data-search-reading>
          <Loader2 size={24} className="animate-spin opacity-60" />
          <p className="text-sm">{t("commits.searchedLoading", { loaded: countText(search.searched, language) })}</p>
        </div>
      );
    }
    // A history that could not be read says so in the error strip above, not as an empty history.
    if (shown.length === 0 && error && commits.length === 0 && !searching) return null;
    if (shown.length === 0) {
      return (
        <div className="flex h-full flex-col items-center justify-center gap-2 text-text-muted">
          <Search size={28} className="opacity-40" />
          <p className="text-sm">{t("commits.noCommitsFound")}</p>
        </div>
      );
    }
    return (
      <>
        {/* The rows hang from a box of no height and the list's length comes from the box
            after it, so a page that lengthens the list does not lay the rows out again. */}
        <div className="relative h-0">
          {virtualizer.rows.map((item) => {
            const commit = shown.at(item.index);
            const labels = branchHeads[commit.hash] ?? NO_LABELS;
            // Not searching, the shown rows are the loaded history itself, row for row.
            const row = searching ? undefined : layout.rowAt(item.index);
            return (
              <CommitRow
                key={commit.hash}
                top={item.start}
                labelRoom={labelRoom}
                avatarService={avatarService}
                texts={rowTexts}
                commit={commit}
                isSelected={selectedCommit?.hash === commit.hash}
                isMultiSelected={multi.has(commit.hash)}
                isCurrentHead={labels.includes("HEAD")}
                labels={labels}
                graphData={row}
                graphWidth={graphWidth}
                onSelect={onSelect}
                onContextMenu={onContextMenu}
                language={language}
              />
            );
          })}
        </div>
        <div style={{ height: virtualizer.totalSize, minHeight: "100%" }} data-list-length />
      </>
    );
  };

  const listStyle = detailPanelCollapsed ? undefined : { height: Math.min(600, Math.max(150, commitListHeight)) };
  return (
    <div className="flex h-full min-h-0 flex-col bg-background" data-commits-panel>
      {error && (
        <div className="flex shrink-0 items-start gap-2 border-b border-error/40 bg-error/10 px-3 py-2 text-xs text-error" role="alert" data-testid="history-error">
          <AlertCircle size={14} className="mt-px shrink-0" />
          <span className="min-w-0 flex-1 whitespace-pre-wrap break-words">{error}</span>
          <button type="button" title={t("localChanges.dismissError")} className="shrink-0 rounded p-0.5 hover:bg-error/20" onClick={() => useRepoStore.getState().setError(null)}>
            <X size={14} />
          </button>
        </div>
      )}
      {pagingToRef && (
        <div className="flex shrink-0 items-center gap-2 border-b border-border bg-accent/10 px-3 py-1.5 text-xs text-text" role="status" data-paging-to-ref>
          <Loader2 size={13} className="shrink-0 animate-spin" />
          <bdi dir="auto" className="min-w-0 truncate">
            {t("commits.loadingToRef", { name: escapeBidiControls(pagingToRef), loaded: countText(commits.length, language) })}
          </bdi>
        </div>
      )}
      <section className={`flex min-h-0 flex-col ${detailPanelCollapsed ? "flex-1" : "shrink-0"}`} style={listStyle}>
        <div className="flex h-9 shrink-0 items-center gap-2 border-b border-border bg-toolbar px-3">
          <GitCommitHorizontal size={15} className="text-text-muted" />
          <span className="text-[13px] font-semibold text-text">{t("commits.title")}</span>
          <span className="ms-auto flex items-center gap-2">
            {searching && <span className="text-[11px] text-text-muted">{t("commits.matchCount", { count: shown.length })}</span>}
            {searchStillReading && shown.length > 0 && (
              <span className="text-[11px] text-text-muted" data-search-reading>
                {t("commits.searchedLoading", { loaded: countText(search.searched, language) })}
              </span>
            )}
            <span className="relative">
              <Search size={13} className="pointer-events-none absolute start-2 top-1/2 -translate-y-1/2 text-text-muted" />
              <input
                value={query}
                onChange={(e) => setQuery(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Escape") setQuery("");
                }}
                placeholder={t("commits.searchPlaceholder")}
                className="w-56 rounded border border-border bg-background py-1 ps-7 pe-2 text-xs text-text outline-none focus:border-accent"
                data-commit-search
              />
            </span>
            {searching && (
              <button type="button" title={t("dialogs.cancel")} className="rounded p-0.5 text-text-muted hover:text-text" onClick={() => setQuery("")}>
                <X size={14} />
              </button>
            )}
          </span>
        </div>
        <div ref={scroller} className="min-h-0 flex-1 overflow-auto" style={LIST_CONTAINMENT} onScroll={onScroll} data-commit-list>
          {listBody()}
          {!isLoading && commits.length > 0 && (isLoadingMore || !hasMoreCommits) && (
            <div className="flex h-8 items-center justify-center gap-2 text-[11px] text-text-muted">
              {isLoadingMore ? (
                <>
                  <Loader2 size={12} className="animate-spin" />
                  {t("commits.loadingMore")}
                </>
              ) : (
                t("commits.endOfHistory")
              )}
            </div>
          )}
        </div>
      </section>
      <CommitDetail />
      {menu && (
        <ContextMenu
          items={commitMenuItems(menu.commit, t, {
            review,
            copy: copyText,
            openDialog: (d) => {
              dialogSeq.current += 1;
              setDialog(d);
            },
          })}
          position={{ x: menu.x, y: menu.y }}
          onClose={closeOwn(setMenu, menu)}
        />
      )}
      {dialog && <CommitDialogs key={dialogSeq.current} dialog={dialog} onClose={closeOwn(setDialog, dialog)} />}
    </div>
  );
}
