// The records that carry a review through the page: the scope the user chose and
// the stored review with its findings. None of them is persisted.
import type { ReviewComment } from "../ai/reviewExchange";
import type { ReviewedAsset } from "./assets/assetContext";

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
  /** The repository the review was made in: every action on its findings works there, whatever is in view. */
  repoPath: string;
  /** The revisions the diff compared; null stands for the index or the working tree. */
  oldRev?: string | null;
  newRev?: string | null;
  /** The diff as it was read for the review, before any redaction: the text the findings speak of. */
  reviewedDiff?: string;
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
  /** Findings the user had dismissed as false positives: the gate let their values go out as they are. */
  sentUnredacted?: UnredactedFinding[];
  /** Findings in file names that went out as they are: the user had not chosen to redact file names. */
  keptFileNames?: UnredactedFinding[];
  /** The changed Unreal assets the review read, and what could not be read of them. */
  assets?: ReviewedAsset[];
}

/** Where a dismissed finding stood, to tell the user what went out unredacted. */
export interface UnredactedFinding {
  patternName: string;
  filePath: string;
  lineNumber: number;
}
