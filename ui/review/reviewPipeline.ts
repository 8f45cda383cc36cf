// One review from the press of "Start Review" to the stored record: the diff
// of the scope, the secret gate, the context, the provider call and the chat.
import { create } from "zustand";
import { errorText } from "../controls/errorText";
import { readRepoConfig } from "../git/gitApi";
import { mapInSlices } from "../lib/inSlices";
import { nextTask } from "../lib/nextTask";
import { isMeaningfulQaContext } from "../ai/prompts";
import { ProviderHttpError } from "../ai/providerErrors";
import { TRANSPORT_CANCELLED } from "../ai/providerTransport";
import { UnreadableAnswerError } from "../ai/reviewAnswer";
import { useSettingsStore } from "../settings/settingsStore";
import { buildAssetContext } from "./assets/assetContext";
import { useChatStore } from "./chat/chatStore";
import { offMainThread } from "./secret-gate/gateWorker";
import type { GateFinding, ReviewInput } from "./secret-gate/reviewGate";
import { reviewService } from "./reviewService";
import { useReviewStore } from "./reviewStore";
import type { ReviewRequest, ReviewResult, Severity } from "../ai/reviewExchange";
import type { ReviewRecord, ReviewScope, UnredactedFinding } from "./reviewTypes";
import type { SecretFinding } from "../secrets/secretScanner";
import { extractDiffFilePaths } from "./findings/diffText";
import { fetchScopeDiff, type SelectedCommit } from "./scopeDiff";

export const NO_DIFF_CONTENT = "No diff content to review";
export const REVIEW_FAILED = "Review failed";

export interface StartReviewOptions {
  repoPath: string;
  scope: ReviewScope;
  selectedCommits?: readonly SelectedCommit[];
  profile: string;
}

interface PendingReview {
  options: StartReviewOptions;
  input: ReviewInput;
  /** Dismissed findings the review sends as they are. */
  dismissed: SecretFinding[];
}

const unredacted = (dismissed: readonly SecretFinding[]): UnredactedFinding[] =>
  dismissed.map(({ patternName, filePath, lineNumber }) => ({ patternName, filePath, lineNumber }));

interface ReviewGateState {
  /** The curtain's error strip. */
  error: string | null;
  /** What the strip's details control shows: the unreadable answer, or a provider's whole error body. */
  errorDetails: string | null;
  /** The strip stands for an answer that came but could not be read as a review. */
  answerUnreadable: boolean;
  pending: PendingReview | null;
  findings: GateFinding[];
  /** Of the pending review's dismissed findings, those the user chose to redact this time (their indices). */
  redactDismissed: number[];
  /** The chat may not explore the repository after a redacted review. */
  lastReviewRedacted: boolean;
  /** The values the last review's gate redacted, kept out of its follow-up questions too. */
  lastRedactedValues: string[];
  setError(error: string | null): void;
}

export const useReviewGateStore = create<ReviewGateState>()((set) => ({
  error: null,
  errorDetails: null,
  answerUnreadable: false,
  pending: null,
  findings: [],
  redactDismissed: [],
  lastReviewRedacted: false,
  lastRedactedValues: [],
  setError: (error) => set({ error, errorDetails: null, answerUnreadable: false }),
}));

/** The gate's choice for one dismissed finding: redact it this time, or send it as it is. */
export function setRedactDismissed(index: number, redact: boolean): void {
  const chosen = useReviewGateStore.getState().redactDismissed.filter((i) => i !== index);
  useReviewGateStore.setState({ redactDismissed: redact ? [...chosen, index].sort((a, b) => a - b) : chosen });
}

/** Bumped by the user's cancel: a review started under an older value stops at its next step. */
let cancelGeneration = 0;

/** Throws the cancel text once the review started under `generation` was cancelled. */
function stopIfCancelled(generation: number): void {
  if (generation !== cancelGeneration) throw new Error(TRANSPORT_CANCELLED);
}

/** Ends the wait for the running review's steps before the provider call (a slow diff, say). */
let abandonWait: (() => void) | null = null;

/** The review's work, or the cancel text as soon as the user cancels; the work left behind stops at its next step. */
function untilCancelled(work: Promise<unknown>): Promise<unknown> {
  work.catch(() => {
    // A review given up on has nobody left to tell.
  });
  return new Promise((resolve, reject) => {
    abandonWait = () => reject(new Error(TRANSPORT_CANCELLED));
    work.then(resolve, reject);
  }).finally(() => {
    abandonWait = null;
  });
}

/** Everything the review sends besides the diff: notes, rules, QA context, changed files and assets. */
async function gatherReviewInput(repoPath: string, diff: string, oldRev: string | null, newRev: string | null): Promise<ReviewInput> {
  const settings = useSettingsStore.getState();
  const notes = useReviewStore.getState().reviewContext.trim();
  const ignoreRules = [...settings.globalIgnoreRules];
  let repositoryIgnoreRules: string[] = [];
  try {
    const config = await readRepoConfig(repoPath);
    if (config?.ignoreRules && config.ignoreRules.length > 0) repositoryIgnoreRules = [...config.ignoreRules];
  } catch {
    // An unreadable .quorvane.json leaves the global rules.
  }
  // Only the file header lines are looked at, a slice of the text per task: no copy of the diff goes to the worker for it.
  const filePaths = await extractDiffFilePaths(diff);
  const assets = await buildAssetContext(repoPath, filePaths, oldRev, newRev);
  const qaContext =
    settings.includeQAReport && isMeaningfulQaContext(settings.defaultQATemplate) ? settings.defaultQATemplate : undefined;
  return {
    diff,
    oldRev,
    newRev,
    notes: notes || undefined,
    ignoreRules: ignoreRules.length > 0 ? ignoreRules : undefined,
    repositoryIgnoreRules: repositoryIgnoreRules.length > 0 ? repositoryIgnoreRules : undefined,
    qaContext,
    filePaths,
    assetDiffs: assets.sections,
    assets: assets.assets,
  };
}

function countOf(result: ReviewResult, severity: Severity): number {
  return result.comments.filter((c) => c.severity === severity).length;
}

/** Findings made into cards' records per task: a reply of thousands fills the record in short tasks. */
export const COMMENTS_PER_SLICE = 500;

async function recordOf(
  result: ReviewResult,
  options: StartReviewOptions,
  input: ReviewInput,
  reviewedDiff: string,
  redactedCount: number,
  dismissed: readonly SecretFinding[],
  keptNames: readonly SecretFinding[],
): Promise<ReviewRecord> {
  const active = useSettingsStore.getState().activeProvider;
  const record: ReviewRecord = {
    id: crypto.randomUUID(),
    createdAt: new Date(),
    repoPath: options.repoPath,
    oldRev: input.oldRev,
    newRev: input.newRev,
    reviewedDiff,
    provider: active === "claude-cli" || active === "claude-api" ? "claude" : active,
    profile: options.profile,
    scope: options.scope,
    comments: await mapInSlices(result.comments, COMMENTS_PER_SLICE, (c) => ({ ...c, id: crypto.randomUUID(), dismissed: false })),
    summary: {
      totalComments: result.comments.length,
      critical: countOf(result, "critical"),
      warnings: countOf(result, "warning"),
      info: countOf(result, "info"),
      suggestions: countOf(result, "suggestion"),
      text: result.summary,
    },
    tokensUsed: result.tokensUsed,
    estimatedCost: result.estimatedCost,
  };
  if (result.qaReport !== undefined) record.qaReport = result.qaReport;
  if (redactedCount > 0) record.redactedSecrets = redactedCount;
  if (dismissed.length > 0) record.sentUnredacted = unredacted(dismissed);
  if (keptNames.length > 0) record.keptFileNames = unredacted(keptNames);
  if (input.assets !== undefined && input.assets.length > 0) record.assets = input.assets;
  return record;
}

/** The second half of every review: the provider call, the record and the chat. */
export async function runReview(
  options: StartReviewOptions,
  input: ReviewInput,
  redactedValues: string[] = [],
  redactedCount = 0,
  dismissed: readonly SecretFinding[] = [],
  reviewedDiff: string = input.diff,
  keptNames: readonly SecretFinding[] = [],
): Promise<ReviewRecord> {
  const settings = useSettingsStore.getState();
  const reviewStore = useReviewStore.getState();
  const request: ReviewRequest = {
    diff: input.diff,
    profile: options.profile,
    includeQAReport: settings.includeQAReport,
    repoPath: options.repoPath,
    agentic: settings.agenticReviewEnabled,
    onActivity: (text) => useReviewStore.getState().appendReviewActivity(text),
  };
  if (input.notes) request.context = { description: input.notes };
  if (input.ignoreRules?.length) request.ignoreRules = input.ignoreRules;
  if (input.repositoryIgnoreRules?.length) request.repositoryIgnoreRules = input.repositoryIgnoreRules;
  if (input.qaContext) request.qaContext = input.qaContext;
  if (input.filePaths.length > 0) request.filePaths = input.filePaths;
  if (input.assetDiffs.length > 0) request.assetDiffs = input.assetDiffs;
  if (redactedValues.length > 0) request.redactedValues = redactedValues;
  const generation = cancelGeneration;
  const result = await reviewService.reviewCode(request);
  // A cancel that came as the answer arrived still drops it: nothing of a cancelled review is kept.
  stopIfCancelled(generation);
  // The reply was read in the task that received it; its record is made in tasks of its own.
  await nextTask();
  stopIfCancelled(generation);
  const record = await recordOf(result, options, input, reviewedDiff, redactedCount, dismissed, keptNames);
  stopIfCancelled(generation);
  useReviewGateStore.setState({ lastReviewRedacted: redactedValues.length > 0, lastRedactedValues: redactedValues });
  useChatStore.getState().initializeForReview(record.id, input.filePaths, input.diff);
  reviewStore.setCurrentReview(record);
  reviewStore.addToSessionStats(record.tokensUsed, record.estimatedCost);
  return record;
}

async function guarded(work: () => Promise<unknown>): Promise<void> {
  const review = useReviewStore.getState();
  try {
    await untilCancelled(work());
  } catch (failure) {
    if (failure instanceof UnreadableAnswerError) {
      // The answer was paid for even though it could not be read.
      review.addFailedExchangeToSessionStats(failure.tokensUsed, failure.estimatedCost);
      useReviewGateStore.setState({ error: failure.message, errorDetails: failure.rawAnswer, answerUnreadable: true });
    } else {
      // Back-end failures are plain strings ("Invalid revision '…'"): show them as they are.
      useReviewGateStore.setState({
        error: errorText(failure, REVIEW_FAILED),
        errorDetails: failure instanceof ProviderHttpError && failure.rawBody ? failure.rawBody : null,
        answerUnreadable: false,
      });
    }
  } finally {
    review.setIsReviewing(false);
  }
}

/** The start button: fetch, gate, then review; stops at the gate when secrets were found. */
export async function startReview(options: StartReviewOptions): Promise<void> {
  if (!options.repoPath) return;
  const review = useReviewStore.getState();
  useReviewGateStore.setState({ error: null, errorDetails: null, answerUnreadable: false, pending: null, findings: [], redactDismissed: [] });
  review.setIsReviewing(true);
  review.clearReview();
  review.clearReviewActivity();
  const generation = cancelGeneration;
  await guarded(async () => {
    const scoped = await fetchScopeDiff(options.repoPath, options.scope, options.selectedCommits);
    stopIfCancelled(generation);
    if (!scoped.diff || !scoped.diff.trim()) throw new Error(NO_DIFF_CONTENT);
    const input = await gatherReviewInput(options.repoPath, scoped.diff, scoped.oldRev, scoped.newRev);
    stopIfCancelled(generation);
    const settings = useSettingsStore.getState();
    const { findings, dismissed } = await offMainThread("scanReviewInput", input, settings.dismissedSecretFindings, settings.redactSecretFileNames);
    stopIfCancelled(generation);
    // A dismissed finding would go out as it is: the gate says so before anything is sent.
    if (findings.length > 0 || dismissed.length > 0) {
      useReviewGateStore.setState({ pending: { options, input, dismissed }, findings, redactDismissed: [] });
      return;
    }
    await runReview(options, input, [], 0, dismissed);
  });
}

/** "Redact & Review": the pending review with every finding's value replaced everywhere. */
export async function redactAndReview(): Promise<void> {
  const { pending, findings, redactDismissed } = useReviewGateStore.getState();
  if (!pending) return;
  useReviewGateStore.setState({ pending: null, findings: [], redactDismissed: [], error: null, errorDetails: null, answerUnreadable: false });
  useReviewStore.getState().setIsReviewing(true);
  const redactedAnyway = pending.dismissed.filter((_, i) => redactDismissed.includes(i));
  const sentAsIs = pending.dismissed.filter((_, i) => !redactDismissed.includes(i));
  const generation = cancelGeneration;
  await guarded(async () => {
    const redacted = [...findings.map((f) => f.finding), ...redactedAnyway];
    const { input, values, keptNames } =
      redacted.length > 0
        ? await offMainThread("redactReviewInput", pending.input, redacted, useSettingsStore.getState().redactSecretFileNames)
        : { input: pending.input, values: [], keptNames: [] };
    stopIfCancelled(generation);
    await runReview(pending.options, input, values, redacted.length - keptNames.length, sentAsIs, pending.input.diff, keptNames);
  });
}

/** The gate's "Cancel" and close button: nothing is sent. */
export function cancelPendingReview(): void {
  useReviewGateStore.setState({ pending: null, findings: [], redactDismissed: [] });
}

/**
 * Stops the review that is running, also while its diff or assets are still
 * being read; it ends with "Request cancelled" in the error strip.
 */
export function cancelRunningReview(): Promise<void> {
  cancelGeneration += 1;
  // A provider call under way fails with its own cancel text (the Claude Code one is prefixed).
  if (!reviewService.isRunning) abandonWait?.();
  return reviewService.cancel();
}
