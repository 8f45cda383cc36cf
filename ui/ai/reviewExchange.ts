// The records a review exchanges with a provider: the request, the findings it
// returns and the question and answer of a follow-up chat. None of them is persisted.

export type Severity = "critical" | "warning" | "info" | "suggestion";
export const SEVERITIES: readonly Severity[] = ["critical", "warning", "info", "suggestion"];

export interface ReviewContext {
  description?: string;
}

export interface ReviewRequest {
  diff: string;
  profile: string;
  profileInstructions?: string;
  context?: ReviewContext;
  /** The user's own rules. */
  ignoreRules?: string[];
  /** The rules of the reviewed repository's .quorvane.json: the repository's word, not the user's. */
  repositoryIgnoreRules?: string[];
  includeQAReport?: boolean;
  qaContext?: string;
  repoPath?: string;
  agentic?: boolean;
  filePaths?: string[];
  assetDiffs?: string[];
  onActivity?: (text: string) => void;
  /**
   * Set when the secret gate redacted the diff: these values must not leave the
   * machine, so the model gets no way to read them back from the repository.
   */
  redactedValues?: string[];
  /** Aborting it ends the review: the running request is cancelled and no further turn starts. */
  signal?: AbortSignal;
}

export interface ReviewComment {
  filePath: string;
  lineStart: number;
  lineEnd: number;
  severity: Severity;
  message: string;
  suggestion?: string;
  reasoning?: string;
}

export interface ReviewResult {
  comments: ReviewComment[];
  summary: string;
  tokensUsed: number;
  estimatedCost: number;
  qaReport?: string;
}

export interface ConversationEntry {
  role: "user" | "assistant" | "system";
  content: string;
}

export interface FollowUpContext {
  originalDiff: string;
  initialReviewSummary: string;
  qaReport?: string;
  conversationHistory: ConversationEntry[];
  newMessage: string;
  filePaths?: string[];
  repoPath?: string;
}

export interface FollowUpResult {
  content: string;
  tokensUsed: number;
  estimatedCost: number;
}

/** A reply parsed into findings. */
export interface ParsedReview {
  comments: ReviewComment[];
  summary: string;
  qaReport?: string;
}
