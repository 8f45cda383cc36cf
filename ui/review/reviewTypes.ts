// The records that carry a review through the page: the scope the user chose,
// the request handed to a provider, the findings it returns, the stored review
// and the question and answer of a follow-up chat. None of them is persisted.

export type ReviewScopeType = "local" | "staged" | "unstaged" | "commits" | "range" | "branch";

export interface ReviewScope {
  type: ReviewScopeType;
  /** commits: the selected hashes in selection order; range: [from, to]; branch: [compare, base]. */
  refs?: string[];
}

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
  ignoreRules?: string[];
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

export interface StoredReviewComment extends ReviewComment {
  id: string;
  dismissed: boolean;
  applied?: boolean;
}

export interface ReviewResult {
  comments: ReviewComment[];
  summary: string;
  tokensUsed: number;
  estimatedCost: number;
  qaReport?: string;
}

export interface ReviewSummary {
  totalComments: number;
  critical: number;
  warnings: number;
  info: number;
  suggestions: number;
  text: string;
}

export interface ReviewRecord {
  id: string;
  createdAt: Date;
  provider: string;
  profile: string;
  scope: ReviewScope;
  comments: StoredReviewComment[];
  summary: ReviewSummary;
  tokensUsed: number;
  estimatedCost: number;
  qaReport?: string;
  /** How many secret findings the gate redacted before the review was sent. */
  redactedSecrets?: number;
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
