// The current review, its progress texts, the developer notes and the
// session's usage totals. In memory only: closing the program forgets them.
import { create } from "zustand";
import type { ReviewRecord, ReviewScopeType, StoredReviewComment } from "./reviewTypes";

export const MAX_REVIEW_ACTIVITY = 50;

export interface SessionStats {
  reviewCount: number;
  totalTokens: number;
  totalCost: number;
}

interface ReviewState {
  currentReview: ReviewRecord | null;
  isReviewing: boolean;
  reviewActivity: string[];
  sessionStats: SessionStats;
  selectedComment: StoredReviewComment | null;
  reviewContext: string;
  /** A scope another view asked the curtain to show ("Review with AI" on a commit); the curtain takes it once. */
  requestedScope: ReviewScopeType | null;
  requestReviewScope(scope: ReviewScopeType | null): void;
  setCurrentReview(review: ReviewRecord | null): void;
  setIsReviewing(value: boolean): void;
  appendReviewActivity(text: string): void;
  clearReviewActivity(): void;
  dismissComment(id: string): void;
  markCommentApplied(id: string): void;
  setSelectedComment(comment: StoredReviewComment | null): void;
  clearReview(): void;
  setReviewContext(text: string): void;
  clearReviewContext(): void;
  addToSessionStats(tokens: number, cost?: number): void;
  /** The cost of an answer that could not be read: its tokens count, but it is no review. */
  addFailedExchangeToSessionStats(tokens: number, cost: number): void;
}

function updateComment(review: ReviewRecord | null, id: string, patch: Partial<StoredReviewComment>): ReviewRecord | null {
  if (!review) return review;
  return { ...review, comments: review.comments.map((c) => (c.id === id ? { ...c, ...patch } : c)) };
}

export const useReviewStore = create<ReviewState>()((set) => ({
  currentReview: null,
  isReviewing: false,
  reviewActivity: [],
  sessionStats: { reviewCount: 0, totalTokens: 0, totalCost: 0 },
  selectedComment: null,
  reviewContext: "",
  requestedScope: null,
  requestReviewScope: (requestedScope) => set({ requestedScope }),
  setCurrentReview: (currentReview) => set({ currentReview }),
  setIsReviewing: (isReviewing) => set({ isReviewing }),
  appendReviewActivity: (text) => set((s) => ({ reviewActivity: [...s.reviewActivity, text].slice(-MAX_REVIEW_ACTIVITY) })),
  clearReviewActivity: () => set({ reviewActivity: [] }),
  dismissComment: (id) => set((s) => ({ currentReview: updateComment(s.currentReview, id, { dismissed: true }) })),
  markCommentApplied: (id) => set((s) => ({ currentReview: updateComment(s.currentReview, id, { applied: true }) })),
  setSelectedComment: (selectedComment) => set({ selectedComment }),
  clearReview: () => set({ currentReview: null, selectedComment: null }),
  setReviewContext: (reviewContext) => set({ reviewContext }),
  clearReviewContext: () => set({ reviewContext: "" }),
  addToSessionStats: (tokens, cost) =>
    set((s) => ({
      sessionStats: {
        reviewCount: s.sessionStats.reviewCount + 1,
        totalTokens: s.sessionStats.totalTokens + tokens,
        totalCost: s.sessionStats.totalCost + (cost ?? 0),
      },
    })),
  addFailedExchangeToSessionStats: (tokens, cost) =>
    set((s) => ({
      sessionStats: {
        ...s.sessionStats,
        totalTokens: s.sessionStats.totalTokens + tokens,
        totalCost: s.sessionStats.totalCost + cost,
      },
    })),
}));
