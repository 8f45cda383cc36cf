// The curtain's lower half: the running review's progress, the results with
// their findings and costs, and the follow-up conversation.
import { Check, CheckCircle2, ClipboardCopy, Coins, Loader2, MessageSquare, Send, ShieldAlert, Sparkles } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import i18n from "../../i18n";
import { readRepoConfig, writeRepoConfig } from "../../git/gitApi";
import type { QuorvaneConfig } from "../../git/types";
import { useSettingsStore } from "../../settings/settingsStore";
import { MarkdownView } from "../../controls/MarkdownView";
import { useChatStore, type QuickAction } from "../chat/chatStore";
import { FindingCardList, type FindingCardActions } from "../findings/FindingCardList";
import { askAboutFinding, askQuestion, buildQuickSuggestions, runQuickAction } from "../chat/followUpChat";
import { dismissRuleText, formatCost, formatTokenCount } from "../reviewFormat";
import { ReviewedAssets } from "../assets/ReviewedAssets";
import { useReviewStore } from "../reviewStore";
import { buildMarkdownSummary, unredactedList } from "../export/reviewExport";
import type { ReviewRecord, StoredReviewComment } from "../reviewTypes";

export interface ReviewPanelProps {
  onOpenSettings: (tab?: string) => void;
  onApplyFix?: (comment: StoredReviewComment, review: ReviewRecord) => void;
}

export function ReviewSummaryCard({ totalComments, critical, warnings, info, suggestions }: { totalComments: number; critical: number; warnings: number; info: number; suggestions: number }) {
  const { t } = useTranslation();
  if (totalComments === 0) {
    return (
      <div className="flex items-center gap-2 rounded border border-success/40 bg-success/10 p-3" data-testid="summary-card">
        <CheckCircle2 size={18} className="text-success" />
        <div>
          <div className="font-medium text-success">{t("reviewResults.noIssues")}</div>
          <div className="text-xs text-text-muted">{t("reviewResults.looksGood")}</div>
        </div>
      </div>
    );
  }
  const issues = critical + warnings;
  const notes = [info > 0 ? t("reviewResults.notes", { count: info }) : "", suggestions > 0 ? t("reviewResults.suggestions", { count: suggestions }) : ""].filter(Boolean);
  const entries: [number, string, string][] = [
    [critical, t("reviewResults.critical", { count: critical }), "text-error"],
    [warnings, t("reviewResults.warnings", { count: warnings }), "text-warning"],
    [info, t("reviewResults.info", { count: info }), "text-accent"],
    [suggestions, t("reviewResults.suggestions", { count: suggestions }), "text-success"],
  ];
  return (
    <div className="rounded border border-border bg-panel p-3" data-testid="summary-card">
      {issues > 0 ? (
        <div className="font-medium">{t("reviewResults.foundIssues", { count: issues })}</div>
      ) : (
        <>
          <div className="font-medium text-success">{t("reviewResults.noIssues")}</div>
          <div className="text-xs text-text-muted">{notes.join(" · ")}</div>
        </>
      )}
      <div className="mt-1.5 flex flex-wrap gap-3 text-xs">
        {entries.filter(([n]) => n > 0).map(([, label, cls]) => (
          <span key={label} className={cls}>{label}</span>
        ))}
      </div>
    </div>
  );
}

export function UsagePanel({ currentTokens, currentCost, sessionReviews, sessionTokens, sessionCost }: { currentTokens?: number; currentCost?: number; sessionReviews: number; sessionTokens: number; sessionCost: number }) {
  const { t } = useTranslation();
  if (!currentTokens && sessionReviews === 0) return null;
  const cost = formatCost(currentCost);
  const total = formatCost(sessionCost);
  return (
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 text-xs text-text-muted" data-testid="usage-panel">
      {!!currentTokens && (
        <span className="flex items-center gap-1 whitespace-nowrap">
          <Coins size={12} />
          {t("usage.tokens", { count: formatTokenCount(currentTokens) as never })}
          {cost && ` · ${cost}`}
        </span>
      )}
      {sessionReviews > 0 && (
        <span className="flex items-center gap-1 whitespace-nowrap">
          <Sparkles size={12} />
          {t("usage.reviewsAndTokens", { reviews: sessionReviews, tokens: formatTokenCount(sessionTokens) })}
          {total && ` · ${total}`}
        </span>
      )}
    </div>
  );
}

/** The text-table keys of the built-in quick actions' labels; any other action shows its own label. */
const QUICK_ACTION_LABELS: Readonly<Record<string, string>> = {
  "review-critical": "quickSuggestions.reviewCritical",
  "apply-safe": "quickSuggestions.applySafe",
  summarize: "quickSuggestions.summarize",
  "how-to-fix": "reviewActions.howToFix",
  "why-problem": "reviewActions.whyProblem",
  "show-example": "reviewActions.showMeExample",
};

function QuickActionButtons({ actions, disabled }: { actions: readonly QuickAction[]; disabled: boolean }) {
  const { t } = useTranslation();
  return (
    <div className="flex flex-wrap gap-1.5">
      {actions.map((action) => (
        <button key={action.id} type="button" className="btn btn-xs btn-secondary" disabled={disabled} onClick={() => void runQuickAction(action)}>
          {QUICK_ACTION_LABELS[action.id] ? t(QUICK_ACTION_LABELS[action.id]) : action.label}
        </button>
      ))}
    </div>
  );
}

function ChatInput() {
  const { t } = useTranslation();
  const text = useChatStore((s) => s.inputText);
  const responding = useChatStore((s) => s.isResponding);
  const send = () => {
    const question = text.trim();
    if (!question || responding) return;
    useChatStore.getState().setInputText("");
    void askQuestion(question);
  };
  return (
    <div className="flex gap-1.5 border-t border-border p-2">
      <textarea
        className="min-h-[36px] flex-1 resize-none rounded border border-border bg-background px-2 py-1.5 text-sm"
        rows={1}
        value={text}
        placeholder={t("review.askAboutReview")}
        onChange={(e) => useChatStore.getState().setInputText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Enter" && !e.shiftKey) {
            e.preventDefault();
            send();
          }
        }}
        data-testid="chat-input"
      />
      <button type="button" className="btn btn-sm btn-primary" disabled={!text.trim() || responding} onClick={send} title={t("review.aiAssistant")} data-testid="chat-send">
        <Send size={14} />
      </button>
    </div>
  );
}

/** The rule goes into the configuration of the repository the review was made in. */
async function dismissForRepo(comment: StoredReviewComment, repoPath: string): Promise<void> {
  const chat = useChatStore.getState();
  const rule = dismissRuleText(comment.message);
  try {
    const config = (await readRepoConfig(repoPath)) ?? ({ ignoreRules: [], defaultProfile: null, defaultFocusAreas: [] } as unknown as QuorvaneConfig);
    const rules = config.ignoreRules ?? [];
    if (!rules.includes(rule)) await writeRepoConfig(repoPath, { ...config, ignoreRules: [...rules, rule] });
    useReviewStore.getState().dismissComment(comment.id);
    chat.addMessage({ role: "system", content: `Issue dismissed. Added rule to .quorvane.json:\n"${rule}"` });
  } catch (failure) {
    chat.addMessage({ role: "system", content: i18n.t("errors.failedToAddRule", { error: errorText(failure, i18n.t("errors.unknownError")) }) });
  }
}

function dismissGlobal(comment: StoredReviewComment): void {
  const rule = dismissRuleText(comment.message);
  useSettingsStore.getState().addGlobalIgnoreRule(rule);
  useReviewStore.getState().dismissComment(comment.id);
  useChatStore.getState().addMessage({ role: "system", content: `Issue dismissed. Added global rule:\n"${rule}"` });
}

export function ReviewPanel({ onApplyFix }: ReviewPanelProps) {
  const { t } = useTranslation();
  const review = useReviewStore((s) => s.currentReview);
  const isReviewing = useReviewStore((s) => s.isReviewing);
  const activity = useReviewStore((s) => s.reviewActivity);
  const stats = useReviewStore((s) => s.sessionStats);
  const selected = useReviewStore((s) => s.selectedComment);
  const messages = useChatStore((s) => s.messages);
  const responding = useChatStore((s) => s.isResponding);
  const [tab, setTab] = useState<"findings" | "qa">("findings");
  const end = useRef<HTMLDivElement>(null);
  const results = useRef<HTMLDivElement>(null);
  // The cards' actions keep their identity while the review's findings change, so a dismissal redraws its own card alone.
  const reviewShown = useRef(review);
  reviewShown.current = review;
  const cardActions = useMemo<FindingCardActions>(
    () => ({
      onSelect: (comment) => useReviewStore.getState().setSelectedComment(comment),
      onApply: onApplyFix && ((comment) => {
        if (reviewShown.current) onApplyFix(comment, reviewShown.current);
      }),
      onDismiss: (comment) => useReviewStore.getState().dismissComment(comment.id),
      onDismissForRepo: (comment) => {
        if (reviewShown.current) void dismissForRepo(comment, reviewShown.current.repoPath);
      },
      onDismissGlobal: dismissGlobal,
      onAsk: (comment) => void askAboutFinding(comment),
    }),
    [onApplyFix],
  );
  useEffect(() => setTab("findings"), [review?.id]);
  useEffect(() => end.current?.scrollIntoView?.({ behavior: "smooth" }), [messages.length]);

  if (isReviewing) {
    const recent = activity.slice(-6);
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center" data-testid="review-progress">
        <Loader2 size={32} className="animate-spin text-accent" />
        <div className="font-medium">{activity.length > 0 ? t("review.exploringRepo") : t("review.analyzing")}</div>
        {recent.length > 0 ? (
          <div className="w-full space-y-0.5 text-start font-mono text-xs" dir="ltr" data-testid="review-activity">
            {recent.map((line, i) => (
              <div key={`${i}-${line}`} className={`truncate ${i === recent.length - 1 ? "text-text" : "text-text-muted opacity-60"}`}>
                {line}
              </div>
            ))}
          </div>
        ) : (
          <div className="text-xs text-text-muted">{t("review.analyzingHint")}</div>
        )}
      </div>
    );
  }
  if (!review) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-2 p-6 text-center text-text-muted" data-testid="review-empty">
        <MessageSquare size={28} />
        <div className="font-medium text-text">{t("review.noResults")}</div>
        <div className="text-xs">{t("review.noResultsHint")}</div>
      </div>
    );
  }
  const open = review.comments.filter((c) => !c.dismissed);
  const issues = open.filter((c) => c.severity === "critical" || c.severity === "warning");
  // Dismissed findings stay in the list (drawn as nothing), so the list's cards keep their identity across a dismissal.
  const issuesOnly = review.qaReport !== undefined && tab === "findings" && issues.length > 0;
  const listed = issuesOnly ? review.comments.filter((c) => c.severity === "critical" || c.severity === "warning") : review.comments;
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div ref={results} className="min-h-0 flex-1 space-y-3 overflow-y-auto p-3" data-testid="review-results">
        {review.redactedSecrets !== undefined && review.redactedSecrets > 0 && (
          <div className="flex items-center gap-1.5 rounded border border-warning/50 bg-warning/10 px-2 py-1 text-xs" data-testid="review-redacted">
            <ShieldAlert size={12} className="text-warning" /> {t("review.redactedNotice", { count: review.redactedSecrets })}
          </div>
        )}
        {review.sentUnredacted !== undefined && review.sentUnredacted.length > 0 && (
          <div className="flex items-start gap-1.5 rounded border border-warning/50 bg-warning/10 px-2 py-1 text-xs" data-testid="review-unredacted">
            <ShieldAlert size={12} className="mt-0.5 shrink-0 text-warning" />
            <span className="min-w-0 break-words">{t("review.unredactedNotice", { findings: unredactedList(review.sentUnredacted) })}</span>
          </div>
        )}
        {review.keptFileNames !== undefined && review.keptFileNames.length > 0 && (
          <div className="flex items-start gap-1.5 rounded border border-warning/50 bg-warning/10 px-2 py-1 text-xs" data-testid="review-names-kept">
            <ShieldAlert size={12} className="mt-0.5 shrink-0 text-warning" />
            <span className="min-w-0 break-words">
              {t("review.fileNamesKeptNotice", { files: [...new Set(review.keptFileNames.map((f) => f.filePath))].join("; ") })}
            </span>
          </div>
        )}
        <ReviewSummaryCard totalComments={open.length} critical={review.summary.critical} warnings={review.summary.warnings} info={review.summary.info} suggestions={review.summary.suggestions} />
        {review.summary.text && <MarkdownView content={review.summary.text} compact className="text-text" />}
        {review.assets && <ReviewedAssets assets={review.assets} />}
        {review.qaReport !== undefined && (
          <div className="flex gap-1 border-b border-border text-xs">
            <button type="button" className={`px-2 py-1 ${tab === "findings" ? "border-b-2 border-accent" : "text-text-muted"}`} onClick={() => setTab("findings")}>
              {issues.length > 0 ? t("review.issuesTab", { count: issues.length }) : t("review.commentsTab", { count: open.length })}
            </button>
            <button type="button" className={`px-2 py-1 ${tab === "qa" ? "border-b-2 border-accent" : "text-text-muted"}`} onClick={() => setTab("qa")}>
              {t("review.qaReportTab")}
            </button>
          </div>
        )}
        <div className="flex items-center gap-2">
          <div className="min-w-0 flex-1">
            <UsagePanel currentTokens={review.tokensUsed} currentCost={review.estimatedCost} sessionReviews={stats.reviewCount} sessionTokens={stats.totalTokens} sessionCost={stats.totalCost} />
          </div>
          <CopyMarkdownButton review={review} />
        </div>
        {tab === "qa" && review.qaReport !== undefined ? (
          <QaReport report={review.qaReport} />
        ) : (
          <>
            {open.length > 0 && messages.length === 0 && (
              <div className="rounded border border-border bg-panel p-2.5">
                <div className="mb-1.5 text-xs font-medium">{t("review.whatToDo")}</div>
                <QuickActionButtons actions={buildQuickSuggestions(review.summary.critical, review.summary.warnings, review.summary.suggestions)} disabled={responding} />
              </div>
            )}
            {open.length > 0 && (
              <div className="text-xs text-text-muted">
                {issues.length > 0 ? t("review.issuesToReview", { count: issues.length }) : t("review.commentsToReview", { count: open.length })}
              </div>
            )}
            <FindingCardList comments={listed} selectedId={selected?.id ?? null} actions={cardActions} scroller={results} />
          </>
        )}
        {messages.length > 0 && (
          <div className="space-y-2" data-testid="conversation">
            <div className="text-xs font-medium text-text-muted">{t("review.conversation")}</div>
            {messages.map((m) => (
              <div
                key={m.id}
                className={`rounded p-2 text-sm ${m.role === "user" ? "ms-8 bg-accent/15" : m.role === "system" ? "bg-background text-xs text-text-muted" : "me-4 bg-panel"}`}
                data-testid={`chat-${m.role}`}
              >
                {m.role === "assistant" ? <MarkdownView content={m.content} compact /> : <div className="whitespace-pre-wrap">{m.content}</div>}
                {m.quickActions && <div className="mt-1.5"><QuickActionButtons actions={m.quickActions} disabled={responding} /></div>}
              </div>
            ))}
            {responding && (
              <div className="flex items-center gap-2 text-xs text-text-muted">
                <Loader2 size={12} className="animate-spin" /> {t("review.aiThinking")}
              </div>
            )}
          </div>
        )}
        <div ref={end} />
      </div>
      <ChatInput />
    </div>
  );
}

export function CopyMarkdownButton({ review }: { review: ReviewRecord }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(buildMarkdownSummary(review));
      setCopied(true);
      setTimeout(() => setCopied(false), 2000);
    } catch {
      // A refused clipboard shows nothing.
    }
  };
  return (
    <button type="button" className="btn btn-xs btn-ghost" title={t("review.copyForPullRequest")} onClick={() => void copy()} data-testid="copy-markdown">
      {copied ? <><Check size={12} /> {t("export.copied")}</> : <><ClipboardCopy size={12} /> {t("review.exportMarkdown")}</>}
    </button>
  );
}

function QaReport({ report }: { report: string }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(report);
      setCopied(true);
      setTimeout(() => setCopied(false), 2000);
    } catch {
      // A refused clipboard shows nothing.
    }
  };
  return (
    <div className="space-y-2">
      <button type="button" className="btn btn-xs btn-secondary" onClick={() => void copy()}>
        {copied ? t("export.copied") : t("review.copyQAReport")}
      </button>
      <MarkdownView content={report} />
    </div>
  );
}
