// The scrolling body shared by both forms of the diff: the rows of all files,
// of which only those in view (and a few around them) exist at any time.
import { ChevronDown, ChevronRight, ChevronsUpDown } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import type { DiffHunk, FileDiff } from "../types";
import { DiffFileHeader } from "./DiffFileHeader";
import { DiffLineRow, SplitLineCell } from "./DiffLineRow";
import { ROW_HEIGHTS, buildDiffRows, type DiffForm, type DiffRow } from "./diffRows";
import { highlightedLinesFor, type HighlightedLines } from "./highlight";
import { HunkActions } from "./HunkActions";
import { cachedLineEndingChange } from "./lineEndings";
import { useTranslation } from "react-i18next";
import type { FileKind } from "./fileModes";
import { changedFileKind, fileKind } from "./fileModes";
import { WholeLineContext } from "./LineText";
import { WholeLinePanel } from "./WholeLinePanel";
import { displayHunkHeader, formatHunkHeader } from "./hunkHeader";
import type { StagingActions } from "./stagingActions";

export interface HunkScrollTarget {
  index: number;
  /** Changes on every request, so asking for the same hunk again scrolls again. */
  token: number;
}

export interface DiffRowsViewProps {
  files: FileDiff[];
  form: DiffForm;
  showLineNumbers: boolean;
  expandContextLines: number;
  stagingActions?: StagingActions;
  frameless: boolean;
  scrollToHunk?: HunkScrollTarget;
}

const OVERSCAN = 20;
const EMPTY_FOLDS = { foldedHunks: new Set<number>(), expandedRuns: new Map<number, Set<number>>() };

export function DiffRowsView({
  files,
  form,
  showLineNumbers,
  expandContextLines,
  stagingActions,
  frameless,
  scrollToHunk,
}: DiffRowsViewProps) {
  const { t } = useTranslation();
  const scroller = useRef<HTMLDivElement>(null);
  // Folded hunks and expanded runs belong to the files shown; other files start afresh.
  const [folds, setFolds] = useState({ files, ...EMPTY_FOLDS });
  const state = useMemo(() => (folds.files === files ? folds : { files, ...EMPTY_FOLDS }), [folds, files]);
  const keep = Math.max(0, expandContextLines);
  const rows = useMemo(() => buildDiffRows(files, form, keep, state, frameless), [files, form, keep, state, frameless]);
  const { hunkRows, longestLine } = rows;

  const toggleHunk = useCallback(
    (g: number) =>
      setFolds((f) => {
        const base = f.files === files ? f : { files, ...EMPTY_FOLDS };
        const foldedHunks = new Set(base.foldedHunks);
        if (foldedHunks.has(g)) foldedHunks.delete(g);
        else foldedHunks.add(g);
        return { ...base, foldedHunks };
      }),
    [files],
  );
  const expandRun = useCallback(
    (g: number, runStart: number) =>
      setFolds((f) => {
        const base = f.files === files ? f : { files, ...EMPTY_FOLDS };
        const expandedRuns = new Map(base.expandedRuns);
        expandedRuns.set(g, new Set([...(expandedRuns.get(g) ?? []), runStart]));
        return { ...base, expandedRuns };
      }),
    [files],
  );

  // Highlighting is worked out per hunk and file path, once per line when it first comes into view.
  const highlightCache = useMemo(() => new WeakMap<DiffHunk, HighlightedLines | null>(), [files]);
  const highlightOf = (hunk: DiffHunk, path: string) => {
    let found = highlightCache.get(hunk);
    if (found === undefined) {
      found = highlightedLinesFor(hunk.lines, path) ?? null;
      highlightCache.set(hunk, found);
    }
    return found;
  };

  // Every row's height is known from its kind: the rows in view follow from the scroll position alone.
  const [view, setView] = useState({ top: 0, height: 600 });
  const measure = useCallback(() => {
    const el = scroller.current;
    if (el) setView((v) => (v.top === el.scrollTop && v.height === (el.clientHeight || 600) ? v : { top: el.scrollTop, height: el.clientHeight || 600 }));
  }, []);
  useLayoutEffect(() => {
    measure();
    const el = scroller.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [measure]);
  const firstShown = Math.max(0, rows.indexAt(view.top) - OVERSCAN);
  const lastShown = rows.count === 0 ? -1 : Math.min(rows.count - 1, rows.indexAt(view.top + view.height) + OVERSCAN);

  useEffect(() => {
    if (!scrollToHunk) return;
    const row = hunkRows[scrollToHunk.index];
    if (row !== undefined) scroller.current?.scrollTo({ top: rows.offsetOf(row), behavior: "smooth" });
    // Only a new request scrolls; the rows changing under it do not.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scrollToHunk?.token, scrollToHunk?.index]);

  const [wholeLine, setWholeLine] = useState<string | null>(null);
  const closeWholeLine = useCallback(() => setWholeLine(null), []);
  const [offsets, setOffsets] = useState<[number, number]>([0, 0]);
  const bars = [useRef<HTMLDivElement>(null), useRef<HTMLDivElement>(null)];
  const gutter = (showLineNumbers ? (form === "inline" ? 120 : 48) : 24) + 32;
  const contentWidth = `calc(${longestLine}ch + ${gutter}px)`;

  const onWheel = (e: React.WheelEvent) => {
    if (form !== "split") return;
    const sideways = e.shiftKey ? e.deltaY : e.deltaX;
    if (sideways === 0 || Math.abs(e.deltaX) < Math.abs(e.deltaY) && !e.shiftKey) return;
    const box = scroller.current?.getBoundingClientRect();
    const side = box && e.clientX > box.left + box.width / 2 ? 1 : 0;
    const bar = bars[side].current;
    if (bar) bar.scrollLeft += sideways;
  };

  const renderRow = (row: DiffRow): ReactNode => {
    switch (row.kind) {
      case "gap":
        return null;
      case "file":
        return <DiffFileHeader path={row.file.path} status={row.file.status} additions={row.file.additions} deletions={row.file.deletions} oldPath={row.file.old_path} kind={changedFileKind(row.file)} />;
      case "note":
        return <div className="flex h-full items-center justify-center text-sm text-text-muted">{t(row.text)}</div>;
      case "mode": {
        const { from, to, typeChanged } = row.change;
        const kindName = (kind: FileKind) => t(`diff.fileKind.${kind}`);
        const text = typeChanged
          ? t("diff.typeChanged", { from: kindName(fileKind(from)), to: kindName(fileKind(to)) })
          : t("diff.modeChanged", { from, to });
        return (
          <div className="flex h-full items-center gap-2 border-b border-border bg-panel/40 px-3 text-xs text-text-muted" data-mode-change>
            <span>{text}</span>
            {typeChanged && <span className="font-mono">{`${from} -> ${to}`}</span>}
          </div>
        );
      }
      case "hunk": {
        const endings = cachedLineEndingChange(row.hunk);
        return (
          <div
            className="group flex h-full cursor-pointer items-center gap-1 border-y border-border bg-accent/5 px-2 font-mono text-xs"
            data-hunk-index={row.globalIndex}
            onClick={() => toggleHunk(row.globalIndex)}
          >
            {row.folded ? <ChevronRight size={14} className="text-text-muted" /> : <ChevronDown size={14} className="text-text-muted" />}
            <span className="text-accent" dir="ltr">
              {displayHunkHeader(row.hunk)}
            </span>
            {endings && (
              <span className="rounded bg-warning/15 px-1.5 font-sans text-[11px] text-text" dir="auto" data-line-endings>
                {t("diff.lineEndingsChanged", { from: endings.from, to: endings.to })}
              </span>
            )}
            {stagingActions && <HunkActions stagingActions={stagingActions} hunkIndex={row.hunkIndex} header={formatHunkHeader(row.hunk)} />}
          </div>
        );
      }
      case "line":
        return (
          <DiffLineRow
            line={row.hunk.lines[row.lineIndex]}
            showLineNumbers={showLineNumbers}
            highlighted={highlightOf(row.hunk, row.file.path)?.get(row.lineIndex)}
          />
        );
      case "split": {
        const light = highlightOf(row.hunk, row.file.path);
        const cell = (side: 0 | 1) => {
          const c = side === 0 ? row.row.left : row.row.right;
          return (
            <SplitLineCell
              lineNo={c.lineNo}
              content={c.content}
              kind={c.kind}
              showLineNumbers={showLineNumbers}
              highlighted={c.lineIndex !== null && c.content !== "" ? light?.get(c.lineIndex) : undefined}
              offset={offsets[side]}
            />
          );
        };
        return (
          <div className="flex h-full">
            <div className="flex w-1/2 min-w-0 border-e border-border">{cell(0)}</div>
            <div className="flex w-1/2 min-w-0">{cell(1)}</div>
          </div>
        );
      }
      case "fold": {
        const hidden = `${row.count} ${row.count === 1 ? "line" : "lines"}`;
        const expand = () => expandRun(row.globalIndex, row.runStart);
        if (form === "split") {
          const bar = (
            <span className="flex flex-1 items-center justify-center gap-1">
              <ChevronsUpDown size={12} />
              {`${row.count} lines`}
            </span>
          );
          return (
            <button type="button" className="flex h-full w-full cursor-pointer bg-accent/5 text-[11px] text-text-muted hover:bg-accent/10" onClick={expand} data-fold-bar={row.key}>
              <span className="flex w-1/2 border-e border-border">{bar}</span>
              <span className="flex w-1/2">{bar}</span>
            </button>
          );
        }
        return (
          <button
            type="button"
            className="flex h-full w-full cursor-pointer items-center justify-center gap-2 bg-accent/5 text-[11px] text-text-muted hover:bg-accent/10"
            title={t("diff.showHiddenLines", { count: row.count })}
            onClick={expand}
            data-fold-bar={row.key}
          >
            <ChevronsUpDown size={12} />
            {`${hidden} hidden`}
            <ChevronsUpDown size={12} />
          </button>
        );
      }
    }
  };

  const frame = (row: DiffRow, next: DiffRow | undefined) => {
    if (frameless || row.kind === "gap") return "";
    const last = !next || next.kind === "gap" || next.kind === "file";
    const top = row.kind === "file" ? " border-t rounded-t-md overflow-hidden" : "";
    const bottom = last ? " border-b rounded-b-md overflow-hidden" : "";
    return `border-x border-border${top}${bottom}`;
  };

  if (files.length === 0) {
    return <div className="flex h-full items-center justify-center text-sm text-text-muted">{t("diff.noFileChanges")}</div>;
  }
  return (
    <WholeLineContext.Provider value={setWholeLine}>
    <div className="relative flex h-full max-h-[100vh] min-h-0 flex-col" dir="ltr">
      <div ref={scroller} className="min-h-0 flex-1 overflow-auto" onWheel={onWheel} onScroll={measure} data-diff-scroller>
        <div
          className="relative font-mono text-xs"
          style={{
            height: rows.totalSize,
            minWidth: "100%",
            width: form === "inline" ? contentWidth : "100%",
          }}
        >
          {Array.from({ length: lastShown - firstShown + 1 }, (_, n) => {
            const index = firstShown + n;
            const row = rows.rowAt(index);
            return (
              <div
                key={row.key}
                className={`absolute start-0 top-0 w-full ${frame(row, index + 1 < rows.count ? rows.rowAt(index + 1) : undefined)}`}
                style={{ height: ROW_HEIGHTS[row.kind], transform: `translateY(${rows.offsetOf(index)}px)` }}
                data-diff-row={row.kind}
              >
                {renderRow(row)}
              </div>
            );
          })}
        </div>
      </div>
      {form === "split" && (
        <div className="flex shrink-0" dir="ltr">
          {[0, 1].map((side) => (
            <div
              key={side}
              ref={bars[side]}
              className="w-1/2 overflow-x-auto"
              onScroll={(e) => {
                const left = e.currentTarget.scrollLeft;
                setOffsets((o) => (side === 0 ? [left, o[1]] : [o[0], left]));
              }}
            >
              <div className="h-px font-mono text-xs" style={{ width: `calc(${longestLine}ch + ${gutter}px)` }} />
            </div>
          ))}
        </div>
      )}
      {wholeLine !== null && <WholeLinePanel content={wholeLine} onClose={closeWholeLine} />}
    </div>
    </WholeLineContext.Provider>
  );
}
