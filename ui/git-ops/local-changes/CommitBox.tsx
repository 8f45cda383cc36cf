// The commit box under the working-tree lists: a summary line, an optional
// description, "Amend last commit", and the commit button (or Ctrl+Enter).
import { GitCommitHorizontal, Loader2 } from "lucide-react";
import { type KeyboardEvent, useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import type { HeadMessage } from "../../git/types";
import { useCommitDraft, useCommitDrafts, type CommitDraft } from "./commitDrafts";

export const SUMMARY_LIMIT = 72;
export const SUMMARY_COUNTER_FROM = 50;

export interface CommitBoxProps {
  /** The repository whose draft the box shows and edits (none: nothing is kept). */
  repoPath: string | null;
  stagedCount: number;
  /** Resolves to false when the commit failed; the box then keeps the message. */
  onCommit: (message: string) => Promise<boolean | void> | void;
  /** `expectedHead`: the commit the amend was turned on for, which the amend refuses to replace with another. */
  onAmend: (message: string, expectedHead?: string) => Promise<boolean | void> | void;
  loadHeadMessage: () => Promise<HeadMessage>;
  isLoading: boolean;
  /** Why nothing can be committed now (conflicts left): shown, and the button disabled. */
  blockedReason?: string | null;
  /** A merge is in progress with its conflicts resolved: a commit concludes it, staged files or not. */
  concludesMerge?: boolean;
  /** The message git prepared for the commit that concludes a merge, cherry-pick or revert. */
  preparedMessage?: string | null;
}

/** The message the box hands over: the summary, and the description after a blank line when there is one. */
export function commitMessage(summary: string, description: string): string {
  const body = description.trim();
  return body === "" ? summary.trim() : `${summary.trim()}\n\n${body}`;
}

/** A full commit message split back into the box's summary and description. */
export function splitCommitMessage(message: string): { summary: string; description: string } {
  const [first, ...rest] = message.split("\n");
  return { summary: first.slice(0, SUMMARY_LIMIT), description: rest.join("\n").replace(/^\n+/, "") };
}

export function CommitBox({
  repoPath,
  stagedCount,
  onCommit,
  onAmend,
  loadHeadMessage,
  isLoading,
  blockedReason = null,
  concludesMerge = false,
  preparedMessage = null,
}: CommitBoxProps) {
  const { t } = useTranslation();
  // The text lives in the repository's draft, so leaving the panel or the program loses nothing.
  const { summary, description, amend, amendOf } = useCommitDraft(repoPath);
  const draftPath = repoPath ?? "";
  const update = (change: Partial<CommitDraft>) => useCommitDrafts.getState().updateDraft(draftPath, change);
  const setSummary = (value: string) => update({ summary: value });
  const setDescription = (value: string) => update({ description: value });
  const setAmend = (value: boolean) => update({ amend: value, amendOf: undefined });
  const canCommit = summary.trim() !== "" && (amend || stagedCount > 0 || concludesMerge) && !blockedReason;

  // git's prepared message fills an empty box, once for each message: a box the user
  // emptied, or text the user wrote, stays as it is.
  const offered = useRef<string | null>(null);
  useEffect(() => {
    const offer = preparedMessage ? `${draftPath}\n${preparedMessage}` : null;
    if (!offer || offered.current === offer) return;
    offered.current = offer;
    const now = useCommitDrafts.getState().drafts[draftPath];
    if (now && (now.summary.trim() !== "" || now.description.trim() !== "")) return;
    useCommitDrafts.getState().updateDraft(draftPath, splitCommitMessage(preparedMessage!));
  }, [draftPath, preparedMessage]);

  const toggleAmend = async () => {
    const on = !amend;
    setAmend(on);
    if (!on) return;
    const empty = summary.trim() === "" && description.trim() === "";
    try {
      // The commit is kept even when the box keeps the user's text: it is the one the amend is for.
      const head = await loadHeadMessage();
      const now = useCommitDrafts.getState().drafts[draftPath];
      if (!now?.amend) return;
      const loaded = splitCommitMessage(head.message);
      // The message only into a box still empty: text typed meanwhile is the user's.
      const fill = empty && now.summary.trim() === "" && now.description.trim() === "";
      useCommitDrafts.getState().updateDraft(draftPath, fill ? { ...loaded, amendOf: head.hash } : { amendOf: head.hash });
    } catch {
      // A repository without commits has no message to load.
    }
  };

  const submit = async () => {
    if (!canCommit || isLoading) return;
    const message = commitMessage(summary, description);
    const committedIn = draftPath;
    const outcome = await (amend ? onAmend(message, amendOf) : onCommit(message));
    // A failed commit (a rejecting hook, say) keeps the text for another try.
    if (outcome === false) return;
    // The draft of the repository committed to, even when another is shown by now.
    useCommitDrafts.getState().clearDraft(committedIn);
  };

  const onKey = (event: KeyboardEvent) => {
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      void submit();
    }
  };

  return (
    <div className="flex flex-col gap-2 border-t border-border bg-panel/40 p-3" data-testid="commit-box">
      <div className="relative">
        <input
          className="input pe-14 text-sm"
          placeholder={t("localChanges.summary")}
          value={summary}
          disabled={isLoading}
          onChange={(e) => setSummary(e.target.value.slice(0, SUMMARY_LIMIT))}
          onKeyDown={onKey}
          data-testid="commit-summary"
        />
        {summary.length > SUMMARY_COUNTER_FROM && (
          <span className="absolute end-3 top-1/2 -translate-y-1/2 text-xs text-warning" data-testid="summary-counter">
            {summary.length}/{SUMMARY_LIMIT}
          </span>
        )}
      </div>
      <textarea
        className="input resize-none text-sm"
        rows={2}
        placeholder={t("localChanges.description")}
        value={description}
        disabled={isLoading}
        onChange={(e) => setDescription(e.target.value)}
        onKeyDown={onKey}
        data-testid="commit-description"
      />
      {blockedReason && (
        <p className="text-xs text-error" role="status" data-testid="commit-blocked">
          {blockedReason}
        </p>
      )}
      <div className="flex items-center gap-3 text-xs">
        <span className={`h-2 w-2 rounded-full ${stagedCount > 0 || concludesMerge ? "bg-success" : "bg-text-muted/40"}`} />
        <span className="text-text-muted" data-testid="commit-staged-count">
          {stagedCount > 0
            ? t("localChanges.filesStaged", { count: stagedCount })
            : concludesMerge
              ? t("localChanges.commitConcludesMerge")
              : t("localChanges.noFilesStaged")}
        </span>
        <label className="flex items-center gap-1.5 text-text-muted">
          <input type="checkbox" checked={amend} disabled={isLoading} onChange={() => void toggleAmend()} data-testid="commit-amend" />
          {t("localChanges.amendLastCommit")}
        </label>
        <button
          type="button"
          className={`btn btn-sm ms-auto disabled:opacity-50 ${amend ? "bg-warning text-black hover:bg-warning/80" : "btn-primary"}`}
          disabled={!canCommit || isLoading}
          title={blockedReason ?? undefined}
          onClick={() => void submit()}
          data-testid="commit-button"
        >
          {isLoading && <Loader2 size={14} className="animate-spin" />}
          <GitCommitHorizontal size={14} />
          {amend ? t("localChanges.amend") : t("localChanges.commit")}
        </button>
      </div>
    </div>
  );
}
