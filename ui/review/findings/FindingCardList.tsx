// A review's finding cards, drawn a slice a frame: a reply with thousands of
// findings fills the panel over many short tasks instead of one that holds the
// window for seconds. Cards sit in groups that are drawn again only when one of
// their own findings changed (dismissed, applied, selected), so neither a new
// slice nor a dismissal draws the cards already shown once more, and groups out
// of view are neither laid out nor painted.
import { memo } from "react";
import { useRowsInSlices } from "../../lib/useRowsInSlices";
import { isUassetPath } from "../../uasset/blueprintWindow";
import { FindingCard } from "./FindingCard";
import type { StoredReviewComment } from "../reviewTypes";

/** Cards added per frame: each one reads its Markdown and colours its code, so a slice stays a short task. */
export const FINDING_CARDS_PER_FRAME = 6;
/** Cards per group; a group is drawn again only when one of its findings changed. A slice fills whole groups, so no card is drawn twice as the list fills. */
export const FINDING_CARDS_PER_GROUP = FINDING_CARDS_PER_FRAME;
/** The height a card is taken to have until its group was first drawn. */
const EXPECTED_CARD_HEIGHT = 120;

export interface FindingCardActions {
  onSelect(comment: StoredReviewComment): void;
  onApply?(comment: StoredReviewComment): void;
  onDismiss(comment: StoredReviewComment): void;
  onDismissForRepo?(comment: StoredReviewComment): void;
  onDismissGlobal(comment: StoredReviewComment): void;
  onAsk(comment: StoredReviewComment): void;
}

interface GroupProps {
  comments: readonly StoredReviewComment[];
  selectedId: string | null;
  actions: FindingCardActions;
}

const sameGroup = (before: GroupProps, after: GroupProps) =>
  before.selectedId === after.selectedId &&
  before.actions === after.actions &&
  before.comments.length === after.comments.length &&
  before.comments.every((comment, i) => comment === after.comments[i]);

const CardGroup = memo(function CardGroup({ comments, selectedId, actions }: GroupProps) {
  return (
    <div className="space-y-3" style={{ contentVisibility: "auto", containIntrinsicSize: `auto ${comments.length * EXPECTED_CARD_HEIGHT}px` }} data-finding-group>
      {comments.map((comment) =>
        comment.dismissed ? null : (
          <FindingCard
            key={comment.id}
            comment={comment}
            isSelected={selectedId === comment.id}
            onSelect={() => actions.onSelect(comment)}
            onApply={actions.onApply && comment.suggestion && !comment.applied && !isUassetPath(comment.filePath) ? () => actions.onApply?.(comment) : undefined}
            onDismiss={() => actions.onDismiss(comment)}
            onDismissForRepo={actions.onDismissForRepo ? () => actions.onDismissForRepo?.(comment) : undefined}
            onDismissGlobal={() => actions.onDismissGlobal(comment)}
            onAsk={() => actions.onAsk(comment)}
          />
        ),
      )}
    </div>
  );
}, sameGroup);

/**
 * The cards of `comments`, a dismissed one left out. The list keeps its dismissed
 * findings so a dismissal changes one group alone; `selectedId` reaches only the
 * group that holds it.
 */
export function FindingCardList({ comments, selectedId, actions }: { comments: readonly StoredReviewComment[]; selectedId: string | null; actions: FindingCardActions }) {
  const drawn = useRowsInSlices(comments.length, FINDING_CARDS_PER_FRAME);
  const groups: StoredReviewComment[][] = [];
  for (let from = 0; from < drawn; from += FINDING_CARDS_PER_GROUP) groups.push(comments.slice(from, Math.min(drawn, from + FINDING_CARDS_PER_GROUP)));
  return (
    <>
      {groups.map((group, i) => (
        <CardGroup key={i} comments={group} selectedId={selectedId !== null && group.some((c) => c.id === selectedId) ? selectedId : null} actions={actions} />
      ))}
    </>
  );
}
