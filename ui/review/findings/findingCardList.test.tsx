// The review panel with thousands of findings: cards come a slice a frame, each
// card is drawn once while the list fills, and a dismissal or a selection draws
// only the group of cards that holds the finding.
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const cardsDrawn = vi.hoisted(() => ({ ids: [] as string[] }));
vi.mock("./FindingCard", async (original) => ({
  ...(await original<typeof import("./FindingCard")>()),
  // The real card reads its Markdown; counting how often a card is drawn is what matters here.
  FindingCard: ({ comment, isSelected }: { comment: { id: string }; isSelected: boolean }) => {
    cardsDrawn.ids.push(comment.id);
    return <div data-testid="finding-card" data-id={comment.id} data-selected={isSelected} />;
  },
}));

import "../../i18n";
import { readReviewAnswer } from "../../ai/reviewAnswer";
import { useRepoStore } from "../../git/repoStore";
import { FINDING_CARDS_PER_FRAME, FINDING_CARDS_PER_GROUP } from "./FindingCardList";
import { ReviewPanel } from "../curtain/ReviewPanel";
import { useReviewStore } from "../reviewStore";
import type { ReviewRecord } from "../reviewTypes";

const SEVERITIES = ["critical", "warning", "info", "suggestion"] as const;

/** A model's reply with `count` findings of random severities, read the way a provider's answer is. */
function reviewOf(count: number, random: () => number, qaReport?: string): ReviewRecord {
  const reply = JSON.stringify({
    summary: "Many findings.",
    comments: Array.from({ length: count }, (_, i) => ({ filePath: `src/f${i % 37}.ts`, lineStart: i + 1, severity: SEVERITIES[Math.floor(random() * 4)], message: `Finding ${i}` })),
  });
  const result = readReviewAnswer(reply, false, 10, 0);
  const count_ = (s: string) => result.comments.filter((c) => c.severity === s).length;
  const record: ReviewRecord = {
    id: "review",
    createdAt: new Date(),
    provider: "claude",
    scope: "local",
    repoPath: "repo",
    comments: result.comments.map((c, i) => ({ ...c, id: `c${i}`, dismissed: false })),
    profile: "general",
    tokensUsed: 10,
    estimatedCost: 0,
    summary: { totalComments: count, critical: count_("critical"), warnings: count_("warning"), info: count_("info"), suggestions: count_("suggestion"), text: result.summary },
  } as unknown as ReviewRecord;
  if (qaReport !== undefined) record.qaReport = qaReport;
  return record;
}

/** A small seeded generator, so a failing draw can be replayed. */
function seeded(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const cardIds = (container: HTMLElement) => [...container.querySelectorAll("[data-testid=finding-card]")].map((card) => card.getAttribute("data-id"));

/** Frames until the panel shows `total` cards (or `filled` says it is full); the cards drawn in each. */
function fillPanel(container: HTMLElement, total: number, filled = () => cardIds(container).length >= total): number[] {
  const perFrame: number[] = [];
  let before = cardsDrawn.ids.length;
  perFrame.push(before);
  for (let frame = 0; !filled() && frame < total; frame++) {
    act(() => vi.advanceTimersToNextFrame());
    perFrame.push(cardsDrawn.ids.length - before);
    before = cardsDrawn.ids.length;
  }
  return perFrame;
}

describe("the review panel's findings", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] });
    cardsDrawn.ids = [];
    useRepoStore.setState({ currentRepo: { id: "repo", name: "repo", path: "repo" } as never });
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    act(() => useReviewStore.getState().clearReview());
  });

  it("come a slice a frame, every card drawn once, for 5,000 findings", () => {
    const review = reviewOf(5000, seeded(1));
    act(() => useReviewStore.getState().setCurrentReview(review));
    const { container } = render(<ReviewPanel onOpenSettings={() => {}} />);
    // Counting the cards drawn, not the page's cards, keeps each frame's check cheap.
    const perFrame = fillPanel(container, 5000, () => cardsDrawn.ids.length >= 5000);

    expect(cardIds(container)).toEqual(review.comments.map((c) => c.id));
    expect(Math.max(...perFrame)).toBeLessThanOrEqual(FINDING_CARDS_PER_FRAME);
    expect(perFrame.length).toBeGreaterThanOrEqual(5000 / FINDING_CARDS_PER_FRAME);
    // Linear: a new slice never draws the cards shown before it again.
    expect(cardsDrawn.ids).toHaveLength(5000);
  });

  it("draw again only the group of the finding dismissed or selected, over random reviews and dismissals", () => {
    for (let seed = 1; seed <= 8; seed++) {
      const random = seeded(seed);
      const count = 50 + Math.floor(random() * 400);
      const review = reviewOf(count, random, random() < 0.5 ? "The QA steps." : undefined);
      cardsDrawn.ids = [];
      act(() => useReviewStore.getState().setCurrentReview(review));
      const { container, unmount } = render(<ReviewPanel onOpenSettings={() => {}} />);
      fillPanel(container, review.qaReport !== undefined && review.summary.critical + review.summary.warnings > 0 ? review.summary.critical + review.summary.warnings : count);

      for (let step = 0; step < 12; step++) {
        const current = useReviewStore.getState().currentReview!;
        const open = current.comments.filter((c) => !c.dismissed);
        const issues = open.filter((c) => c.severity === "critical" || c.severity === "warning");
        const expected = current.qaReport !== undefined && issues.length > 0 ? issues : open;
        expect(cardIds(container), `seed ${seed}, step ${step}`).toEqual(expected.map((c) => c.id));
        const target = expected[Math.floor(random() * expected.length)];
        if (!target) break;
        cardsDrawn.ids = [];
        const select = random() < 0.3;
        act(() => (select ? useReviewStore.getState().setSelectedComment(target) : useReviewStore.getState().dismissComment(target.id)));
        // Dismissing the last issue switches to every finding: that draws the list anew, once.
        const switched = !select && current.qaReport !== undefined && issues.length === 1;
        if (!switched) expect(cardsDrawn.ids.length, `seed ${seed}, step ${step}`).toBeLessThanOrEqual(2 * FINDING_CARDS_PER_GROUP);
        if (select) expect(container.querySelector(`[data-id="${target.id}"]`)?.getAttribute("data-selected")).toBe("true");
        if (switched) fillPanel(container, open.length - 1);
      }
      unmount();
      act(() => useReviewStore.getState().clearReview());
    }
  });
});
