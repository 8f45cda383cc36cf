// The reviews of each repository, the one of the repository in view, the
// progress texts, the developer notes and the session's usage totals. In memory
// only: closing the program forgets them.
import { create } from "zustand";
import { useRepoStore } from "../git/repoStore";
import type { ReviewRecord, ReviewScopeType, StoredReviewComment } from "./reviewTypes";

export const MAX_REVIEW_ACTIVITY = 50;

export interface SessionStats {
  reviewCount: number;
  totalTokens: number;
  totalCost: number;
}

interface ReviewState {
  /** The review of the repository in view. */
  currentReview: ReviewRecord | null;
  /** Each repository's last review, by repository path. */
  reviewsByRepo: Record<string, ReviewRecord>;
  repoInView: string | null;
  /** Another repository came into view: its own review (or none) is shown. */
  showRepository(repoPath: string | null): void;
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
  /** Forgets the review of the repository in view. */
  clearReview(): void;
  setReviewContext(text: string): void;
  clearReviewContext(): void;
  addToSessionStats(tokens: number, cost?: number): void;
  /** The cost of an answer that could not be read: its tokens count, but it is no review. */
  addFailedExchangeToSessionStats(tokens: number, cost: number): void;
}

type Reviews = Pick<ReviewState, "currentReview" | "reviewsByRepo" | "repoInView">;

/** The finding patched in the review that holds it, whichever repository that is. */
function updateComment(s: Reviews, id: string, patch: Partial<StoredReviewComment>): Partial<Reviews> {
  const reviewsByRepo = { ...s.reviewsByRepo };
  for (const [path, review] of Object.entries(reviewsByRepo)) {
    if (review.comments.some((c) => c.id === id))
      reviewsByRepo[path] = { ...review, comments: review.comments.map((c) => (c.id === id ? { ...c, ...patch } : c)) };
  }
  return { reviewsByRepo, currentReview: s.repoInView === null ? null : (reviewsByRepo[s.repoInView] ?? null) };
}

/** Files a review under its own repository; it shows only while that repository is in view. */
function fileReview(s: Reviews, review: ReviewRecord): Partial<Reviews> {
  const reviewsByRepo = { ...s.reviewsByRepo, [review.repoPath]: review };
  return { reviewsByRepo, currentReview: s.repoInView === null ? null : (reviewsByRepo[s.repoInView] ?? null) };
}

function withoutRepo(reviews: Record<string, ReviewRecord>, repoPath: string | null): Record<string, ReviewRecord> {
  if (repoPath === null || !(repoPath in reviews)) return reviews;
  const rest = { ...reviews };
  delete rest[repoPath];
  return rest;
}

export const useReviewStore = create<ReviewState>()((set) => ({
  currentReview: null,
  reviewsByRepo: {},
  repoInView: useRepoStore.getState().currentRepo?.path ?? null,
  showRepository: (repoInView) =>
    set((s) =>
      s.repoInView === repoInView
        ? {}
        : { repoInView, currentReview: repoInView === null ? null : (s.reviewsByRepo[repoInView] ?? null), selectedComment: null },
    ),
  isReviewing: false,
  reviewActivity: [],
  sessionStats: { reviewCount: 0, totalTokens: 0, totalCost: 0 },
  selectedComment: null,
  reviewContext: "",
  requestedScope: null,
  requestReviewScope: (requestedScope) => set({ requestedScope }),
  setCurrentReview: (review) =>
    set((s) => (review ? fileReview(s, review) : { currentReview: null, reviewsByRepo: withoutRepo(s.reviewsByRepo, s.repoInView) })),
  setIsReviewing: (isReviewing) => set({ isReviewing }),
  appendReviewActivity: (text) => set((s) => ({ reviewActivity: [...s.reviewActivity, text].slice(-MAX_REVIEW_ACTIVITY) })),
  clearReviewActivity: () => set({ reviewActivity: [] }),
  dismissComment: (id) => set((s) => updateComment(s, id, { dismissed: true })),
  markCommentApplied: (id) => set((s) => updateComment(s, id, { applied: true })),
  setSelectedComment: (selectedComment) => set({ selectedComment }),
  clearReview: () => set((s) => ({ currentReview: null, selectedComment: null, reviewsByRepo: withoutRepo(s.reviewsByRepo, s.repoInView) })),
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

useRepoStore.subscribe((state) => useReviewStore.getState().showRepository(state.currentRepo?.path ?? null));
