// The AI review's place in the main window: a curtain from the right edge whose
// upper part sets a review up and starts it, and whose lower part shows its
// progress, results and the follow-up conversation.
import { AlertTriangle, Check, ChevronDown, Download, Loader2, PanelRightClose, Sparkles, Trash2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { useClaudeCli } from "../../ai/useClaudeCli";
import { escapeBidiControls } from "../../lib/bidiControls";
import { useRepoStore } from "../../git/repoStore";
import { SelectField } from "../../settings/dialog/SettingsCard";
import { useSettingsStore } from "../../settings/settingsStore";
import { ApplyFixDialog } from "../findings/ApplyFixDialog";
import { exportReview } from "../export/reviewExport";
import { curtainWidth } from "../reviewFormat";
import { cancelPendingReview, cancelRunningReview, redactAndReview, setRedactDismissed, startReview, useReviewGateStore } from "../reviewPipeline";
import { ReviewPanel } from "./ReviewPanel";
import { CommitPicker } from "./CommitPicker";
import { SecretGate } from "../secret-gate/SecretGate";
import { useReviewStore } from "../reviewStore";
import type { ReviewRecord, ReviewScope, ReviewScopeType, StoredReviewComment } from "../reviewTypes";
import { scopeHasContent, useProviderConfigured, useScopeSummary, type ScopeCounts } from "./reviewScopeState";
import { closeOwn } from "../../controls/closeOwn";
import { usePressOutside } from "../../controls/usePressOutside";

export interface ReviewCurtainProps {
  isOpen: boolean;
  onClose: () => void;
  onOpenSettings: (tab?: string) => void;
}

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useEffect(() => {
    const onResize = () => setWidth(window.innerWidth);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return width;
}

export function ReviewCurtain({ isOpen, onClose, onOpenSettings }: ReviewCurtainProps) {
  const { t } = useTranslation();
  const settings = useSettingsStore();
  const repo = useRepoStore((s) => s.currentRepo);
  const status = useRepoStore((s) => s.workingDirStatus);
  const selectedCommits = useRepoStore((s) => s.selectedCommits);
  const branches = useRepoStore((s) => s.branches);
  const review = useReviewStore((s) => s.currentReview);
  const isReviewing = useReviewStore((s) => s.isReviewing);
  const notes = useReviewStore((s) => s.reviewContext);
  const gate = useReviewGateStore();
  const cli = useClaudeCli();
  const windowWidth = useWindowWidth();

  const [scope, setScope] = useState<ReviewScopeType>("local");
  const [rangeFrom, setRangeFrom] = useState("");
  const [rangeTo, setRangeTo] = useState("");
  const [compare, setCompare] = useState("");
  const [base, setBase] = useState("main");
  const [profileId, setProfileId] = useState("standard");
  const [profileMenu, setProfileMenu] = useState(false);
  const [collapsed, setCollapsed] = useState(false);
  // The finding with the review it came from, held while the dialog is open even if another repository comes into view.
  const [fixing, setFixing] = useState<{ comment: StoredReviewComment; review: ReviewRecord } | null>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const lastReviewId = useRef<string | null>(null);

  useEffect(() => setProfileId(settings.defaultReviewProfile || "standard"), [settings.defaultReviewProfile]);
  const requestedScope = useReviewStore((s) => s.requestedScope);
  useEffect(() => {
    if (!requestedScope || isReviewing) return;
    setScope(requestedScope);
    // The setup folded away above a finished review opens, so the review can start.
    setCollapsed(false);
    useReviewStore.getState().requestReviewScope(null);
  }, [requestedScope, isReviewing]);
  useEffect(() => {
    if (review && review.id !== lastReviewId.current) setCollapsed(true);
    // A repository without a review of its own comes into view (or the review was cleared): its setup shows.
    else if (!review && !isReviewing) setCollapsed(false);
    lastReviewId.current = review?.id ?? null;
  }, [review, isReviewing]);
  usePressOutside(profileMenu, [menuRef], () => setProfileMenu(false));

  const counts: ScopeCounts = {
    staged: status?.staged.length ?? 0,
    unstaged: status?.unstaged.length ?? 0,
    commits: selectedCommits.length,
    rangeFrom,
    rangeTo,
    compare,
    base,
  };
  const hasContent = scopeHasContent(scope, counts);
  const summary = useScopeSummary(scope, counts);
  const configured = useProviderConfigured(cli.isAuthenticated);
  const profiles = settings.customReviewProfiles.filter((p) => p.isEnabled);
  const profile = settings.customReviewProfiles.find((p) => p.id === profileId) ?? profiles[0];
  const profileName = profile?.name ?? "Standard";
  const width = curtainWidth(settings.reviewPanelWidth, windowWidth);

  const scopeRecord = (): ReviewScope => {
    if (scope === "range") return { type: scope, refs: [rangeFrom, rangeTo] };
    if (scope === "branch") return { type: scope, refs: [compare, base] };
    if (scope === "commits") return { type: scope, refs: selectedCommits.map((c) => c.hash) };
    return { type: scope };
  };
  const start = () => {
    if (!repo || !hasContent || !configured || isReviewing) return;
    void startReview({ repoPath: repo.path, scope: scopeRecord(), selectedCommits, profile: profile?.id ?? profileId });
  };
  const onExport = async () => {
    if (!review) return;
    try {
      await exportReview(review);
    } catch (failure) {
      gate.setError(failure instanceof Error ? failure.message : typeof failure === "string" && failure ? failure : t("export.failedToExportReview"));
    }
  };

  const dragStart = (event: React.MouseEvent) => {
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = width;
    const move = (e: MouseEvent) => useSettingsStore.getState().setReviewPanelWidth(startWidth + (startX - e.clientX));
    const up = () => {
      document.removeEventListener("mousemove", move);
      document.removeEventListener("mouseup", up);
    };
    document.addEventListener("mousemove", move);
    document.addEventListener("mouseup", up);
  };

  const localBranches = branches.filter((b) => !b.is_remote);
  const scopeOptions: [ReviewScopeType, string][] = [
    ["local", counts.staged + counts.unstaged > 0 ? t("reviewScope.localChangesCount", { count: counts.staged + counts.unstaged }) : t("reviewScope.localChanges")],
    ["staged", counts.staged > 0 ? t("reviewScope.stagedChangesCount", { count: counts.staged }) : t("reviewScope.stagedChanges")],
    ["unstaged", counts.unstaged > 0 ? t("reviewScope.unstagedChangesCount", { count: counts.unstaged }) : t("reviewScope.unstagedChanges")],
    ["commits", counts.commits > 0 ? t("reviewScope.selectedCommitsCount", { count: counts.commits }) : t("reviewScope.selectedCommits")],
    ["range", t("reviewScope.commitRange")],
    ["branch", t("reviewScope.branchComparison")],
  ];
  const emptyHint = scope === "commits" ? t("reviewScope.emptyHintCommits") : scope === "range" || scope === "branch" ? t("reviewScope.emptyHintSelection") : t("reviewScope.emptyHint");

  return (
    <aside
      className="fixed inset-y-0 right-0 z-40 flex flex-col border-s border-border bg-background text-text"
      style={{
        width,
        transform: isOpen ? "translateX(0)" : `translateX(${width}px)`,
        // A closed curtain is hidden once it has slid out, so nothing in it can be reached.
        visibility: isOpen ? "visible" : "hidden",
        transition: "transform 250ms cubic-bezier(0.16, 1, 0.3, 1), visibility 250ms",
        boxShadow: isOpen ? "-8px 0 24px var(--color-shadow)" : "none",
      }}
      aria-hidden={!isOpen}
      inert={!isOpen}
      data-testid="review-curtain"
    >
      <div className="absolute inset-y-0 left-0 w-1 cursor-col-resize hover:bg-accent/40" onMouseDown={dragStart} data-testid="curtain-splitter" />
      <header className="flex items-center gap-2 border-b border-border bg-toolbar px-3 py-2">
        <Sparkles size={16} className="text-accent" />
        <h2 className="flex-1 text-sm font-semibold">{t("review.title")}</h2>
        <button type="button" className="btn btn-xs btn-ghost" title={t("review.exportMarkdown")} disabled={!review} onClick={() => void onExport()} data-testid="review-export">
          <Download size={14} />
        </button>
        <button
          type="button"
          className="btn btn-xs btn-ghost"
          title={t("review.clearReview")}
          disabled={!review}
          onClick={() => {
            useReviewStore.getState().clearReview();
            setCollapsed(false);
          }}
          data-testid="review-clear"
        >
          <Trash2 size={14} />
        </button>
        <button type="button" className="btn btn-xs btn-ghost" title={t("review.collapsePanel")} onClick={onClose} data-testid="review-collapse">
          <PanelRightClose size={14} />
        </button>
      </header>

      {collapsed ? (
        <div className="flex items-center gap-2 border-b border-border px-3 py-2 text-xs" data-testid="setup-collapsed">
          <span className="min-w-0 flex-1 truncate">
            {profileName} · {summary}
          </span>
          <button type="button" className="btn btn-xs btn-secondary" onClick={() => setCollapsed(false)} data-testid="setup-edit">
            {t("review.editSetup")}
          </button>
        </div>
      ) : (
        <div className="max-h-[60vh] space-y-3 overflow-y-auto border-b border-border p-3 text-sm" data-testid="review-setup">
          <label className="block">
            <span className="mb-1 block text-xs font-medium text-text-muted">{t("review.scope")}</span>
            <SelectField className="w-full" value={scope} disabled={isReviewing} onChange={(e) => setScope(e.target.value as ReviewScopeType)} data-testid="scope-select">
              {scopeOptions.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </SelectField>
          </label>
          {!hasContent && <div className="text-xs text-text-muted" data-testid="scope-hint">{emptyHint}</div>}
          {scope === "range" && <RangeChoices from={rangeFrom} to={rangeTo} onFrom={setRangeFrom} onTo={setRangeTo} disabled={isReviewing} />}
          {scope === "branch" && localBranches.length > 0 && (
            <div className="flex items-center gap-1.5">
              <BranchChoice label={t("reviewScope.compare")} value={compare} onChange={setCompare} names={localBranches.map((b) => b.name)} disabled={isReviewing} testId="branch-compare" />
              <span className="pt-4 text-xs text-text-muted">{t("reviewScope.vs", { compare: "", base: "" }).trim() || "vs"}</span>
              <BranchChoice label={t("reviewScope.base")} value={base} onChange={setBase} names={localBranches.map((b) => b.name)} disabled={isReviewing} testId="branch-base" />
            </div>
          )}
          <div className="relative" ref={menuRef}>
            <span className="mb-1 block text-xs font-medium text-text-muted">{t("review.profile")}</span>
            <button type="button" className="flex w-full items-center rounded border border-border bg-panel px-2 py-1 text-start" disabled={isReviewing} onClick={() => setProfileMenu(!profileMenu)} data-testid="profile-button">
              <span className="flex-1">{profileName}</span>
              <ChevronDown size={14} />
            </button>
            {profileMenu && (
              <div className="absolute z-10 mt-1 max-h-[300px] w-full overflow-y-auto rounded border border-border bg-panel py-1 shadow-lg" role="listbox">
                {profiles.map((p) => (
                  <button
                    key={p.id}
                    type="button"
                    role="option"
                    aria-selected={p.id === profile?.id}
                    className={`block w-full px-3 py-1.5 text-start hover:bg-panel-hover ${p.id === profile?.id ? "bg-accent/15" : ""}`}
                    onClick={() => {
                      setProfileId(p.id);
                      setProfileMenu(false);
                    }}
                    data-testid={`profile-${p.id}`}
                  >
                    <div className="text-sm">{p.name}</div>
                    <div className="text-xs text-text-muted">{p.description}</div>
                  </button>
                ))}
              </div>
            )}
          </div>
          <label className="block">
            <span className="mb-1 flex items-center text-xs font-medium text-text-muted">
              <span className="flex-1">{t("review.notesForReviewer")}</span>
              {notes && (
                <button type="button" className="text-accent" onClick={() => useReviewStore.getState().clearReviewContext()}>
                  {t("review.clearNotes")}
                </button>
              )}
            </span>
            <textarea
              className="w-full resize-y rounded border border-border bg-panel px-2 py-1 text-sm"
              rows={2}
              value={notes}
              disabled={isReviewing}
              placeholder={t("review.notesPlaceholder")}
              onChange={(e) => useReviewStore.getState().setReviewContext(e.target.value)}
              data-testid="review-notes"
            />
          </label>
          <div className="flex items-center gap-2 text-xs">
            <label className="flex items-center gap-1.5">
              <input type="checkbox" checked={settings.includeQAReport} disabled={isReviewing} onChange={(e) => settings.setIncludeQAReport(e.target.checked)} />
              {t("review.includeQA")}
            </label>
            <button type="button" className="text-accent" onClick={() => onOpenSettings("rules")}>
              {t("review.editQATemplate")}
            </button>
          </div>
          <label className="flex items-center gap-1.5 text-xs" title={t("review.repoAwareHint")}>
            <input type="checkbox" checked={settings.agenticReviewEnabled} disabled={isReviewing} onChange={(e) => settings.setAgenticReviewEnabled(e.target.checked)} />
            {t("review.repoAware")}
          </label>
          <div className="text-xs text-text-muted" data-testid="review-status">
            {configured ? (
              hasContent ? summary : t("review.nothingToReview")
            ) : (
              <button type="button" className="text-accent" onClick={() => onOpenSettings("ai")} data-testid="configure-provider">
                {t("review.configureProvider")}
              </button>
            )}
          </div>
          <div className="flex gap-2">
            <button type="button" className="btn btn-md btn-primary min-w-0 flex-1 justify-center" disabled={!repo || !configured || !hasContent || isReviewing} onClick={start} data-testid="start-review">
              {isReviewing ? (
                <>
                  <Loader2 size={14} className="animate-spin" /> {t("review.reviewing")}
                </>
              ) : (
                t("review.startReview")
              )}
            </button>
            {isReviewing && (
              // The only way out of a stalled request short of its time-out.
              <button type="button" className="btn btn-md btn-secondary" onClick={() => void cancelRunningReview()} data-testid="cancel-review">
                <X size={14} /> {t("dialogs.cancel")}
              </button>
            )}
          </div>
        </div>
      )}

      {gate.pending && (
        <SecretGate
          findings={gate.findings}
          dismissed={gate.pending.dismissed}
          redactDismissed={gate.redactDismissed}
          onRedactDismissed={setRedactDismissed}
          onRedact={() => void redactAndReview()}
          onCancel={cancelPendingReview}
        />
      )}

      {gate.error && (
        <div className="mx-3 mt-3 flex items-start gap-2 rounded border border-error/50 bg-error/10 p-2 text-xs text-error" data-testid="review-error">
          <div className="min-w-0 flex-1">
            <div className="whitespace-pre-wrap">{gate.answerUnreadable ? t("review.answerUnreadable") : gate.error}</div>
            {gate.errorDetails && (
              <details className="mt-1" data-testid="review-error-details">
                <summary className="cursor-pointer">{gate.answerUnreadable ? t("review.showRawAnswer") : t("review.showProviderAnswer")}</summary>
                <pre className="mt-1 max-h-60 overflow-auto rounded border border-error/30 bg-bg p-1.5 font-mono text-[11px] whitespace-pre-wrap text-text">
                  {gate.errorDetails}
                </pre>
              </details>
            )}
          </div>
          <button type="button" onClick={() => gate.setError(null)} aria-label={t("dialogs.close")}>
            <X size={12} />
          </button>
        </div>
      )}

      <ReviewPanel onOpenSettings={onOpenSettings} onApplyFix={(comment, of) => setFixing({ comment, review: of })} />
      {/* Above the whole window: the curtain's own transform would otherwise hold it inside. */}
      {fixing && createPortal(<ApplyFixDialog comment={fixing.comment} review={fixing.review} onClose={closeOwn(setFixing, fixing)} />, document.body)}
    </aside>
  );
}

/**
 * The two ends of a range, picked from the loaded history. Only these pickers follow the
 * history as it pages in: the rest of the curtain, mounted while closed, is not drawn again
 * for every page.
 */
function RangeChoices({ from, to, onFrom, onTo, disabled }: { from: string; to: string; onFrom: (v: string) => void; onTo: (v: string) => void; disabled: boolean }) {
  const { t } = useTranslation();
  const commits = useRepoStore((s) => s.commits);
  if (commits.length === 0) return null;
  return (
    <div className="flex items-center gap-1.5">
      <CommitPicker label={t("reviewScope.from")} value={from} onChange={onFrom} commits={commits} disabled={disabled} testId="range-from" />
      <span className="pt-4 text-text-muted">..</span>
      <CommitPicker label={t("reviewScope.to")} value={to} onChange={onTo} commits={commits} disabled={disabled} testId="range-to" />
    </div>
  );
}

function BranchChoice({ label, value, onChange, names, disabled, testId }: { label: string; value: string; onChange: (v: string) => void; names: string[]; disabled: boolean; testId: string }) {
  const { t } = useTranslation();
  return (
    <label className="min-w-0 flex-1">
      <span className="mb-1 block text-xs text-text-muted">{label}</span>
      <SelectField className="w-full text-xs" value={value} disabled={disabled} onChange={(e) => onChange(e.target.value)} data-testid={testId}>
        <option value="">{t("reviewScope.select")}</option>
        {names.map((n) => (
          <option key={n} value={n}>
            {n}
          </option>
        ))}
      </SelectField>
    </label>
  );
}
