// Figures and groupings of the review views: token counts, costs, findings by
// file, the curtain's width and whether a scope has anything to review.
import type { StoredReviewComment } from "./reviewTypes";

export function formatTokenCount(tokens: number): string {
  if (tokens < 1000) return String(tokens);
  if (tokens < 10_000) return `${(tokens / 1000).toFixed(1)}K`;
  if (tokens < 1_000_000) return `${Math.round(tokens / 1000)}K`;
  return `${(tokens / 1_000_000).toFixed(1)}M`;
}

export function formatCost(cost: number | undefined | null): string {
  if (!cost || cost <= 0) return "";
  if (cost < 0.01) return "<$0.01";
  return `~$${cost.toFixed(2)}`;
}

/** Undismissed findings by file in order of first appearance, each file's findings by line. */
export function groupCommentsByFile(comments: readonly StoredReviewComment[]): [string, StoredReviewComment[]][] {
  const groups = new Map<string, StoredReviewComment[]>();
  for (const comment of comments) {
    if (comment.dismissed) continue;
    const group = groups.get(comment.filePath) ?? [];
    group.push(comment);
    groups.set(comment.filePath, group);
  }
  return [...groups].map(([file, list]) => [file, [...list].sort((a, b) => a.lineStart - b.lineStart)]);
}

export function curtainWidth(reviewPanelWidth: number, windowWidth: number): number {
  return Math.max(reviewPanelWidth, Math.floor(windowWidth * 0.3));
}

export function locationOf(comment: { filePath: string; lineStart: number; lineEnd: number }): string {
  return comment.lineEnd !== comment.lineStart ? `${comment.filePath}:${comment.lineStart}-${comment.lineEnd}` : `${comment.filePath}:${comment.lineStart}`;
}

/** The rule a "Don't flag" dismissal adds. */
export function dismissRuleText(message: string): string {
  return `Don't flag: ${message.length > 100 ? `${message.slice(0, 100)}...` : message}`;
}
