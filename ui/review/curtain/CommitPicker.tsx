// One end of a review's range, picked from the loaded history: a field that
// opens a searchable list of the commits which draws only the rows in view, so
// a history of a million commits opens its picker as quickly as one of ten.
// The list reads the history's rows (or the rows a search of it shows) by
// place; nothing is made per commit loaded.
import { ChevronDown } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import type { CommitHistory } from "../../git/commitHistory";
import { useCommitSearch } from "../../git/history/useCommitSearch";
import { escapeBidiControls } from "../../lib/bidiControls";
import { useFixedRowWindow } from "../../lib/useFixedRowWindow";
import { usePressOutside } from "../../controls/usePressOutside";

const ROW_HEIGHT = 24;
const ROWS_SHOWN = 10;
const OVERSCAN = 6;

export interface CommitPickerProps {
  label: string;
  /** The chosen commit's hash, "" while none is. */
  value: string;
  onChange: (hash: string) => void;
  commits: CommitHistory;
  disabled: boolean;
  testId: string;
}

const commitText = (shortHash: string, message: string) => `${shortHash} - ${escapeBidiControls(message.slice(0, 20))}`;

export function CommitPicker({ label, value, onChange, commits, disabled, testId }: CommitPickerProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const at = value ? commits.indexOf(value) : -1;
  const chosen = at >= 0 ? commits.at(at) : null;
  const fieldText = chosen ? commitText(chosen.shortHash, chosen.message) : value ? value.slice(0, 7) : t("reviewScope.select");

  usePressOutside(open, [root], () => setOpen(false));

  return (
    <div ref={root} className="relative min-w-0 flex-1">
      <span className="mb-1 block text-xs text-text-muted">{label}</span>
      <button
        type="button"
        className="input relative flex w-full items-center pe-8 text-start text-xs"
        disabled={disabled}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-label={label}
        data-testid={testId}
        data-value={value}
        onClick={() => setOpen(!open)}
      >
        <bdi dir="auto" className="min-w-0 truncate">{fieldText}</bdi>
        <ChevronDown size={14} className="pointer-events-none absolute end-3 top-1/2 -translate-y-1/2 text-text-muted" />
      </button>
      {open && (
        <CommitList
          label={label}
          value={value}
          commits={commits}
          chosenAt={at}
          testId={testId}
          onChoose={(hash) => {
            onChange(hash);
            setOpen(false);
          }}
          onClose={() => setOpen(false)}
        />
      )}
    </div>
  );
}

interface CommitListProps {
  label: string;
  value: string;
  commits: CommitHistory;
  /** The chosen commit's row, -1 when none is loaded. */
  chosenAt: number;
  testId: string;
  onChoose: (hash: string) => void;
  onClose: () => void;
}

/** The open picker's search and rows, mounted while it is open. */
function CommitList({ label, value, commits, chosenAt, testId, onChoose, onClose }: CommitListProps) {
  const { t } = useTranslation();
  const [query, setQuery] = useState("");
  const [active, setActive] = useState(Math.max(0, chosenAt));
  const scroller = useRef<HTMLDivElement>(null);
  const search = useCommitSearch(commits, query);
  const shown = search.shown;
  const view = useFixedRowWindow(scroller, shown.length, ROW_HEIGHT, OVERSCAN);

  // The chosen commit is in view when the list opens.
  useEffect(() => {
    if (chosenAt >= 0) view.scrollToIndex(chosenAt);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const choose = (index: number) => {
    if (index >= 0 && index < shown.length) onChoose(shown.at(index).hash);
  };
  const moveTo = (index: number) => {
    const next = Math.max(0, Math.min(shown.length - 1, index));
    setActive(next);
    const el = scroller.current;
    if (el && (next * ROW_HEIGHT < el.scrollTop || (next + 1) * ROW_HEIGHT > el.scrollTop + el.clientHeight)) view.scrollToIndex(next);
  };
  const onKeyDown = (event: React.KeyboardEvent) => {
    const page = ROWS_SHOWN - 1;
    const moves: Record<string, number> = { ArrowDown: active + 1, ArrowUp: active - 1, PageDown: active + page, PageUp: active - page, Home: 0, End: shown.length - 1 };
    if (event.key in moves) {
      event.preventDefault();
      moveTo(moves[event.key]);
    } else if (event.key === "Enter") {
      event.preventDefault();
      choose(active);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    }
  };

  return (
    <div className="absolute inset-x-0 top-full z-20 mt-1 rounded border border-border bg-panel shadow-lg">
      <input
        autoFocus
        value={query}
        onChange={(e) => {
          setQuery(e.target.value);
          setActive(0);
          if (scroller.current) scroller.current.scrollTop = 0;
        }}
        onKeyDown={onKeyDown}
        placeholder={t("commits.searchPlaceholder")}
        aria-label={label}
        className="w-full border-b border-border bg-background px-2 py-1 text-xs text-text outline-none"
        data-testid={`${testId}-search`}
      />
      <div
        ref={scroller}
        role="listbox"
        aria-label={label}
        className="overflow-y-auto"
        style={{ height: Math.min(ROWS_SHOWN, Math.max(1, shown.length)) * ROW_HEIGHT }}
        data-testid={`${testId}-list`}
      >
        {shown.length === 0 ? (
          <div className="px-2 py-1 text-xs text-text-muted">
            {search.searched < commits.length ? t("commits.searchedLoading", { loaded: search.searched.toLocaleString() }) : t("commits.noCommitsFound")}
          </div>
        ) : (
          <div className="relative" style={{ height: view.totalSize }}>
            {view.rows.map(({ index, start }) => {
              const commit = shown.at(index);
              return (
                <div
                  key={commit.hash}
                  role="option"
                  aria-selected={commit.hash === value}
                  className={`absolute inset-x-0 cursor-pointer truncate px-2 text-xs leading-6 ${index === active ? "bg-selection text-text" : "text-text hover:bg-panel-hover"}`}
                  style={{ top: start, height: ROW_HEIGHT }}
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => choose(index)}
                  data-commit-hash={commit.hash}
                >
                  <bdi dir="auto">{commitText(commit.shortHash, commit.message)}</bdi>
                </div>
              );
            })}
          </div>
        )}
      </div>
    </div>
  );
}
