// The follow-up chat of the review panel: suggestions after a review, free
// questions, quick actions and questions about one finding.
import i18n from "../../i18n";
import { redactFoundSecrets } from "../../secrets/secretScanner";
import { workingTreeSecretValues } from "../../ai/workingTreeSecrets";
import { useChatStore, type QuickAction } from "./chatStore";
import { useReviewGateStore } from "../reviewPipeline";
import { reviewService } from "../reviewService";
import { useReviewStore } from "../reviewStore";
import type { StoredReviewComment } from "../reviewTypes";

export function buildQuickSuggestions(critical: number, _warnings: number, suggestions: number): QuickAction[] {
  const actions: QuickAction[] = [];
  if (critical > 0) {
    actions.push({ id: "review-critical", label: "Review critical issues", action: "custom", prompt: "Let's go through the critical issues one by one." });
  }
  if (suggestions > 0) {
    actions.push({ id: "apply-safe", label: "Apply safe suggestions", action: "custom", prompt: "Apply all the suggestions that are safe to auto-fix." });
  }
  actions.push({ id: "summarize", label: "Summarize review", action: "custom", prompt: "Give me a brief summary of the main issues found." });
  return actions;
}

export const FINDING_QUICK_ACTIONS: readonly QuickAction[] = [
  { id: "how-to-fix", label: "How do I fix this?", action: "custom", prompt: "How do I fix this issue?" },
  { id: "why-problem", label: "Why is this a problem?", action: "custom", prompt: "Why is this considered a problem?" },
  { id: "show-example", label: "Show me an example", action: "custom", prompt: "Show me an example of the correct way to do this." },
];

/** Sends one question with the conversation so far; a failure becomes a system message. */
export async function askQuestion(question: string, replyActions?: readonly QuickAction[]): Promise<void> {
  const chat = useChatStore.getState();
  const history = chat.messages.filter((m) => m.role !== "system").map((m) => ({ role: m.role, content: m.content }));
  chat.addMessage({ role: "user", content: question });
  chat.setIsResponding(true);
  const review = useReviewStore.getState().currentReview;
  const { context } = useChatStore.getState();
  // After a redacted review the model may not read the repository, where the values still are.
  const gate = useReviewGateStore.getState();
  const repoPath = gate.lastReviewRedacted ? undefined : review?.repoPath;
  // A question or an earlier answer can carry a secret too: every text is scanned before it leaves.
  const known = [...gate.lastRedactedValues, ...workingTreeSecretValues()];
  const clean = (text: string) => redactFoundSecrets(text, known);
  try {
    const result = await reviewService.sendFollowUp({
      originalDiff: clean(context.diffContent ?? ""),
      initialReviewSummary: clean(review?.summary.text ?? ""),
      qaReport: review?.qaReport === undefined ? undefined : clean(review.qaReport),
      conversationHistory: history.map((m) => ({ ...m, content: clean(m.content) })),
      newMessage: clean(question),
      filePaths: context.filePaths.map(clean),
      repoPath,
    });
    useChatStore.getState().addMessage({
      role: "assistant",
      content: result.content,
      ...(replyActions ? { quickActions: [...replyActions] } : {}),
    });
  } catch (failure) {
    const message = failure instanceof Error ? failure.message : i18n.t("review.failedToGetResponse");
    useChatStore.getState().addMessage({ role: "system", content: i18n.t("review.chatError", { message }) });
  } finally {
    useChatStore.getState().setIsResponding(false);
  }
}

export function runQuickAction(action: QuickAction): Promise<void> {
  return askQuestion(action.prompt);
}

/** "Ask" on a finding card. */
export function askAboutFinding(comment: StoredReviewComment): Promise<void> {
  useReviewStore.getState().setSelectedComment(comment);
  return askQuestion(`Tell me more about this issue: "${comment.message}"`, FINDING_QUICK_ACTIONS);
}
