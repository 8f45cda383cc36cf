// The review panel with thousands of findings: the page holds only the cards in
// view and a few beyond them, whatever the number of findings; scrolling and
// choosing a finding bring its card onto the page; a dismissal or a selection
// draws again only the cards it changed.
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const cardsDrawn = vi.hoisted(() => ({ ids: [] as string[] }));
vi.mock("./FindingCard", async (original) => ({
  ...(await original<typeof import("./FindingCard")>()),
  // The real card reads its Markdown; counting how often a card is drawn is what matters here.
  FindingCard: ({ comment, isSelected }: { comment: { id: string }; isSelected: boolean }) => {
    cardsDrawn.ids.push(comment.id);
    return <div data-testid="finding-card" data-id={comment.id} data-selected={isSelected}><button type="button">ask</button></div>;
  },
}));

import "../../i18n";
import { readReviewAnswer } from "../../ai/reviewAnswer";
import { useRepoStore } from "../../git/repoStore";
import { FINDING_CARDS_OVERSCAN, FINDING_CARDS_PER_FRAME } from "./FindingCardList";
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

const VIEW_HEIGHT = 800;
/** What the panel shows above the list: notices, summary, usage. */
const ABOVE_LIST = 300;
const SMALLEST_CARD = 80;
/** Cards of differing heights, each its own from the finding's number. */
const cardHeight = (id: string) => SMALLEST_CARD + (Number(id.slice(1)) * 7919 % 5) * 40;
/** The most cards the page may hold: those a view can show, the overscan on both sides and a card that holds the focus. */
const MOST_CARDS = Math.ceil(VIEW_HEIGHT / SMALLEST_CARD) + 1 + 2 * FINDING_CARDS_OVERSCAN + 1;

/** The layout a browser would give the panel: a view of 800 px that scrolls, the list below 300 px of other content, cards as tall as `cardHeight`. */
function withLayout(): () => void {
  const scrollTops = new WeakMap<Element, number>();
  const rect = (top: number, height: number) => ({ top, height, width: 400, left: 0, right: 400, bottom: top + height, x: 0, y: top, toJSON: () => ({}) }) as DOMRect;
  const results = () => document.querySelector<HTMLElement>("[data-testid=review-results]");
  // The page's resize observer reports no sizes: the cards are measured as they are drawn.
  vi.stubGlobal("ResizeObserver", undefined);
  const restores = [
    () => vi.unstubAllGlobals(),
    override("clientHeight", { get(this: HTMLElement) { return this.dataset.testid === "review-results" ? VIEW_HEIGHT : 0; } }),
    override("clientWidth", { get: () => 400 }),
    override("offsetHeight", { get(this: HTMLElement) { return this.dataset.findingId === undefined ? 0 : cardHeight(this.dataset.findingId); } }),
    override("scrollHeight", {
      get(this: HTMLElement) {
        const list = this.querySelector<HTMLElement>("[data-testid=finding-list]");
        return ABOVE_LIST + (list ? Number.parseFloat(list.style.height) : 0);
      },
    }),
    override("getBoundingClientRect", {
      value(this: HTMLElement) {
        if (this.dataset.testid === "finding-list") return rect(ABOVE_LIST - (scrollTops.get(results()!) ?? 0), 0);
        return rect(0, this.dataset.testid === "review-results" ? VIEW_HEIGHT : 0);
      },
    }),
    override("scrollTop", {
      get(this: HTMLElement) { return scrollTops.get(this) ?? 0; },
      set(this: HTMLElement, top: number) {
        scrollTops.set(this, Math.max(0, top));
        this.dispatchEvent(new Event("scroll"));
      },
    }),
    override("scrollTo", {
      value(this: HTMLElement, options?: ScrollToOptions | number) {
        if (typeof options === "object" && options.top !== undefined) this.scrollTop = options.top;
      },
    }),
  ];
  return () => restores.forEach((restore) => restore());
}

/** `name` on every element as `descriptor` says, until the returned function puts it back. */
function override(name: string, descriptor: PropertyDescriptor): () => void {
  const proto = HTMLElement.prototype;
  const own = Object.getOwnPropertyDescriptor(proto, name);
  Object.defineProperty(proto, name, { configurable: true, ...descriptor });
  return () => (own ? Object.defineProperty(proto, name, own) : delete (proto as unknown as Record<string, unknown>)[name]);
}

const cardIds = (container: HTMLElement) => [...container.querySelectorAll("[data-testid=finding-card]")].map((card) => card.getAttribute("data-id"));
const resultsOf = (container: HTMLElement) => container.querySelector<HTMLElement>("[data-testid=review-results]")!;

/** Frames until the cards near the view are all drawn. */
function settle(container: HTMLElement): void {
  for (let frame = 0; frame < 100; frame++) {
    act(() => vi.advanceTimersToNextFrame());
    if (container.querySelector("[data-testid=finding-list]")?.getAttribute("data-cards-pending") === "0" && frame > 2) return;
  }
}

/** The cards on the page are one run of the listed findings, in their order. */
function expectRunOf(container: HTMLElement, expected: readonly string[], label: string): void {
  const ids = cardIds(container) as string[];
  const from = expected.indexOf(ids[0]!);
  expect(from, label).toBeGreaterThanOrEqual(0);
  expect(ids, label).toEqual(expected.slice(from, from + ids.length));
}

describe("the review panel's findings", () => {
  let restoreLayout: () => void;
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] });
    restoreLayout = withLayout();
    cardsDrawn.ids = [];
    useRepoStore.setState({ currentRepo: { id: "repo", name: "repo", path: "repo" } as never });
  });
  afterEach(() => {
    cleanup();
    restoreLayout();
    vi.useRealTimers();
    act(() => useReviewStore.getState().clearReview());
  });

  it("hold at most the cards in view for 1,000 findings, a slice a frame, and scrolling to the end shows the last one", () => {
    const review = reviewOf(1000, seeded(1));
    const ids = review.comments.map((c) => c.id);
    act(() => useReviewStore.getState().setCurrentReview(review));
    const { container } = render(<ReviewPanel onOpenSettings={() => {}} />);
    const list = container.querySelector("[data-testid=finding-list]")!;
    expect(list.getAttribute("data-findings")).toBe("1000");
    expect(cardsDrawn.ids.length).toBeLessThanOrEqual(FINDING_CARDS_PER_FRAME);
    settle(container);
    expect(cardIds(container)[0]).toBe(ids[0]);
    expectRunOf(container, ids, "at the top");
    expect(cardIds(container).length).toBeGreaterThanOrEqual(Math.floor((VIEW_HEIGHT - ABOVE_LIST) / 240));
    expect(cardIds(container).length).toBeLessThanOrEqual(MOST_CARDS);

    // Scrolling as a user does, a view at a time, to the end: the page never holds more, and the last card comes.
    const results = resultsOf(container);
    for (let step = 0; step < 2000 && cardIds(container).at(-1) !== ids.at(-1); step++) {
      act(() => void (results.scrollTop += VIEW_HEIGHT));
      settle(container);
      expect(cardIds(container).length, `step ${step}`).toBeLessThanOrEqual(MOST_CARDS);
      expectRunOf(container, ids, `step ${step}`);
    }
    expect(cardIds(container).at(-1)).toBe(ids.at(-1));
    // Cards far from the view left the page: a clear removes only what is shown.
    expect(cardIds(container)).not.toContain(ids[0]);
    expect(cardsDrawn.ids.length).toBeLessThan(2 * ids.length);
  });

  it.each([1, 5, 100, 1000])("of a review of %i come after the results: the task that draws them holds no card, each frame then a slice", (count) => {
    const { container } = render(<ReviewPanel onOpenSettings={() => {}} />);
    act(() => useReviewStore.getState().setCurrentReview(reviewOf(count, seeded(count))));
    expect(container.querySelector("[data-testid=finding-list]")?.getAttribute("data-findings")).toBe(String(count));
    expect(cardsDrawn.ids).toEqual([]);
    for (let frame = 0; frame < 100 && container.querySelector("[data-testid=finding-list]")?.getAttribute("data-cards-pending") !== "0"; frame++) {
      const before = cardsDrawn.ids.length;
      act(() => vi.advanceTimersToNextFrame());
      expect(cardsDrawn.ids.length - before, `frame ${frame}`).toBeLessThanOrEqual(FINDING_CARDS_PER_FRAME);
    }
    expect(cardIds(container).length).toBe(Math.min(count, cardIds(container).length));
    expect(cardIds(container).length).toBeGreaterThan(0);
  });

  it("draw again only the cards a dismissal or a selection changed, and a chosen finding off the page comes into view, over random reviews", () => {
    for (let seed = 1; seed <= 8; seed++) {
      const random = seeded(seed);
      const count = 50 + Math.floor(random() * 400);
      const review = reviewOf(count, random, random() < 0.5 ? "The QA steps." : undefined);
      cardsDrawn.ids = [];
      act(() => useReviewStore.getState().setCurrentReview(review));
      const { container, unmount } = render(<ReviewPanel onOpenSettings={() => {}} />);
      settle(container);

      for (let step = 0; step < 12; step++) {
        const label = `seed ${seed}, step ${step}`;
        const current = useReviewStore.getState().currentReview!;
        const open = current.comments.filter((c) => !c.dismissed);
        const issues = open.filter((c) => c.severity === "critical" || c.severity === "warning");
        const expected = (current.qaReport !== undefined && issues.length > 0 ? issues : open).map((c) => c.id);
        expect(container.querySelector("[data-testid=finding-list]")?.getAttribute("data-findings"), label).toBe(String(expected.length));
        expectRunOf(container, expected, label);
        expect(cardIds(container).length, label).toBeLessThanOrEqual(MOST_CARDS);
        const onPage = cardIds(container) as string[];
        // Now a card on the page, now any finding: choosing one off the page is a jump to it.
        const pool = random() < 0.5 ? onPage : expected;
        const targetId = pool[Math.floor(random() * pool.length)];
        if (!targetId) break;
        const target = current.comments.find((c) => c.id === targetId)!;
        cardsDrawn.ids = [];
        const select = random() < 0.4;
        act(() => (select ? useReviewStore.getState().setSelectedComment(target) : useReviewStore.getState().dismissComment(target.id)));
        // Dismissing the last issue switches to every finding: that draws the list anew, once.
        const switched = !select && current.qaReport !== undefined && issues.length === 1;
        const jumped = select && !onPage.includes(targetId);
        if (!switched && !jumped) expect(cardsDrawn.ids.length, label).toBeLessThanOrEqual(2);
        settle(container);
        if (select) expect(container.querySelector(`[data-id="${target.id}"]`)?.getAttribute("data-selected"), label).toBe("true");
        if (!select) expect(cardIds(container), label).not.toContain(target.id);
      }
      unmount();
      act(() => useReviewStore.getState().clearReview());
    }
  });

  it("keep the card that holds the keyboard focus on the page while it is scrolled out of view", () => {
    const review = reviewOf(500, seeded(3));
    act(() => useReviewStore.getState().setCurrentReview(review));
    const { container } = render(<ReviewPanel onOpenSettings={() => {}} />);
    settle(container);
    const first = review.comments[0]!.id;
    act(() => container.querySelector<HTMLButtonElement>(`[data-id="${first}"] button`)!.focus());
    act(() => void (resultsOf(container).scrollTop = 20 * VIEW_HEIGHT));
    settle(container);
    expect(cardIds(container)).toContain(first);
    expect(document.activeElement?.closest("[data-id]")?.getAttribute("data-id")).toBe(first);
    expect(cardIds(container).length).toBeLessThanOrEqual(MOST_CARDS);
  });
});
