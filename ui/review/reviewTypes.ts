// The records that carry a review through the page: the scope the user chose and
// the stored review with its findings. None of them is persisted.
import type { ReviewComment } from "../ai/reviewExchange";

export type ReviewScopeType = "local" | "staged" | "unstaged" | "commits" | "range" | "branch";

export interface ReviewScope {
  type: ReviewScopeType;
  /** commits: the selected hashes in selection order; range: [from, to]; branch: [compare, base]. */
  refs?: string[];
}

export interface StoredReviewComment extends ReviewComment {
  id: string;
  dismissed: boolean;
  applied?: boolean;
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
}
