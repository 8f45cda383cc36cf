// A review's finding cards, only those in view and a few beyond them on the page:
// a reply with thousands of findings costs what the panel shows, so neither
// filling the list, nor clearing it, nor a new review mounts or removes more
// than that many cards. Each card's height is measured once drawn (cards differ
// with their message, suggestion and reasoning); the cards in view are drawn
// first, a slice a frame after the list itself, and a card is drawn again only when its own finding
// changed (dismissed, applied, selected).
import { defaultRangeExtractor, observeElementRect, useVirtualizer, type Range, type Virtualizer } from "@tanstack/react-virtual";
import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type FocusEvent, type RefObject } from "react";
import { useRowsInSlices } from "../../lib/useRowsInSlices";
import { isUassetPath } from "../../uasset/blueprintWindow";
import { linesInViewFirst } from "../../lib/linesInViewFirst";
import { FindingCard } from "./FindingCard";
import type { StoredReviewComment } from "../reviewTypes";

/**
 * Cards added per frame: each one reads its Markdown, colours its code and is
 * laid out to be measured, so a slice stays a short task. The first comes a
 * frame after the list: the task that draws a review's results holds no card.
 */
export const FINDING_CARDS_PER_FRAME = 2;
/** Cards kept on the page beyond those in view, on each side. */
export const FINDING_CARDS_OVERSCAN = 4;
/** The height a card is taken to have until it was drawn and measured. */
const EXPECTED_CARD_HEIGHT = 120;
/** The space between two cards. */
const CARD_GAP = 12;
/** The view taken until the panel was laid out, so its first cards are ready when it shows. */
const VIEW_BEFORE_LAYOUT = { width: 400, height: 800 };

/** The scrolling area's size, or `VIEW_BEFORE_LAYOUT` while it has none (not yet laid out, or folded away). */
function observeViewRect(instance: Virtualizer<HTMLElement, Element>, report: (rect: { width: number; height: number }) => void) {
  return observeElementRect(instance, (rect) => report(rect.height > 0 ? rect : VIEW_BEFORE_LAYOUT));
}

export interface FindingCardActions {
  onSelect(comment: StoredReviewComment): void;
  onApply?(comment: StoredReviewComment): void;
  onDismiss(comment: StoredReviewComment): void;
  onDismissForRepo?(comment: StoredReviewComment): void;
  onDismissGlobal(comment: StoredReviewComment): void;
  onAsk(comment: StoredReviewComment): void;
}

interface CardProps {
  comment: StoredReviewComment;
  isSelected: boolean;
  actions: FindingCardActions;
}

const ListedCard = memo(function ListedCard({ comment, isSelected, actions }: CardProps) {
  return (
    <FindingCard
      comment={comment}
      isSelected={isSelected}
      onSelect={() => actions.onSelect(comment)}
      onApply={actions.onApply && comment.suggestion && !comment.applied && !isUassetPath(comment.filePath) ? () => actions.onApply?.(comment) : undefined}
      onDismiss={() => actions.onDismiss(comment)}
      onDismissForRepo={actions.onDismissForRepo ? () => actions.onDismissForRepo?.(comment) : undefined}
      onDismissGlobal={() => actions.onDismissGlobal(comment)}
      onAsk={() => actions.onAsk(comment)}
    />
  );
});

/** Where `list` begins within the content `scroller` scrolls. */
function offsetWithin(list: HTMLElement, scroller: HTMLElement): number {
  return Math.round(list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop);
}

/**
 * The cards of `comments` that are not dismissed, in the area `scroller` scrolls
 * (which may hold more above and below the list). The selected finding is
 * scrolled into view when it is not on the page.
 */
export function FindingCardList({ comments, selectedId, actions, scroller }: { comments: readonly StoredReviewComment[]; selectedId: string | null; actions: FindingCardActions; scroller: RefObject<HTMLElement | null> }) {
  const shown = useMemo(() => comments.filter((c) => !c.dismissed), [comments]);
  const list = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  // What lies above the list (notices, summary, quick actions) changes with the panel, not with a scroll.
  useLayoutEffect(() => {
    if (list.current && scroller.current) {
      const margin = offsetWithin(list.current, scroller.current);
      if (margin !== scrollMargin) setScrollMargin(margin);
    }
  });
  // The card that holds the keyboard focus stays on the page while it is scrolled out of view, so the focus is not lost.
  const [focused, setFocused] = useState<string | null>(null);
  const focusedIndex = focused === null ? -1 : shown.findIndex((c) => c.id === focused);
  const rangeExtractor = useCallback((range: Range) => {
    const indexes = defaultRangeExtractor(range);
    if (focusedIndex < 0 || indexes.includes(focusedIndex)) return indexes;
    return [...indexes, focusedIndex].sort((a, b) => a - b);
  }, [focusedIndex]);
  const onFocus = (event: FocusEvent<HTMLDivElement>) => setFocused((event.target as HTMLElement).closest<HTMLElement>("[data-finding-id]")?.dataset.findingId ?? null);
  const onBlur = (event: FocusEvent<HTMLDivElement>) => {
    if (!list.current?.contains(event.relatedTarget as Node | null)) setFocused(null);
  };
  const virtualizer = useVirtualizer({
    count: shown.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => EXPECTED_CARD_HEIGHT,
    getItemKey: (i) => shown[i]!.id,
    overscan: FINDING_CARDS_OVERSCAN,
    gap: CARD_GAP,
    scrollMargin,
    rangeExtractor,
    initialRect: VIEW_BEFORE_LAYOUT,
    observeElementRect: observeViewRect,
  });
  const near = virtualizer.getVirtualItems();
  const drawn = useRowsInSlices(near.length, FINDING_CARDS_PER_FRAME, false, 0);
  const items = near.length <= drawn ? near : linesInViewFirst(near, virtualizer.range).slice(0, drawn);

  const selectedIndex = selectedId === null ? -1 : shown.findIndex((c) => c.id === selectedId);
  useEffect(() => {
    if (selectedIndex < 0) return;
    const card = list.current?.querySelector(`[data-index="${selectedIndex}"]`);
    if (card) card.scrollIntoView?.({ block: "nearest" });
    else virtualizer.scrollToIndex(selectedIndex, { align: "center" });
    // Only a new selection moves the list, never a redraw of the one already chosen.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [selectedId]);

  return (
    <div ref={list} className="relative w-full" style={{ height: virtualizer.getTotalSize() }} data-testid="finding-list" data-findings={shown.length} data-cards-pending={near.length - items.length} onFocus={onFocus} onBlur={onBlur}>
      {items.map((item) => {
        const comment = shown[item.index]!;
        return (
          <div key={item.key} ref={virtualizer.measureElement} data-index={item.index} data-finding-id={comment.id} className="absolute start-0 top-0 w-full" style={{ transform: `translateY(${item.start - scrollMargin}px)` }}>
            <ListedCard comment={comment} isSelected={selectedId === comment.id} actions={actions} />
          </div>
        );
      })}
    </div>
  );
}
