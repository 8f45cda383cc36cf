// A row of the sidebar's branch lists. Rows are drawn again only when what they
// show changes: a list of thousands of branches whose tracking arrives, or whose
// selection moves, redraws the rows that changed, not every row.
import type { TFunction } from "i18next";
import { memo, type MouseEvent } from "react";
import type { BranchTracking } from "../../git/types";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";
import type { BranchTreeNode } from "./branchTree";

/** What a branch row does; one object that keeps its identity, so rows need not be drawn again for it. */
export interface BranchRowActions {
  focus(ref: string): void;
  checkout(ref: string): void;
  openMenu(event: MouseEvent, ref: string, kind: "branch" | "remote-branch", isCurrent: boolean): void;
}

/** The look of a sidebar row; `active` for the selected or current one. */
export const rowClass = (active: boolean) =>
  `group flex w-full cursor-pointer items-center gap-1.5 rounded px-2 py-[3px] text-start text-[13px] ${active ? "bg-selection text-text" : "text-text hover:bg-panel-hover"}`;

interface BranchRowProps {
  node: BranchTreeNode;
  /** The ref the row stands for: the branch, or the remote branch's full name. */
  refName: string;
  active: boolean;
  tracking: BranchTracking | undefined;
  actions: BranchRowActions;
  t: TFunction;
}

/** A branch's tracking when its row shows any of it: in step with its upstream, the row shows none. */
export function trackingShown(tracking: BranchTracking | undefined): BranchTracking | undefined {
  return tracking && (tracking.gone || tracking.ahead > 0 || tracking.behind > 0) ? tracking : undefined;
}

function TrackingMarks({ name, tracking }: { name: string; tracking: BranchTracking }) {
  return (
    <span className="ms-auto flex shrink-0 gap-1 text-[11px] text-text-muted" data-tracking={name}>
      {tracking.gone && <span className="text-warning" title={tracking.upstream ?? ""}>⊘</span>}
      {tracking.ahead > 0 && <span title={tracking.upstream ?? ""}>↑{tracking.ahead}</span>}
      {tracking.behind > 0 && <span title={tracking.upstream ?? ""}>↓{tracking.behind}</span>}
    </span>
  );
}

function BranchRowView({ node, refName, active, tracking, actions, t }: BranchRowProps) {
  const remote = node.isRemote;
  const current = !remote && !!node.isCurrent;
  return (
    <button
      type="button"
      className={rowClass(active)}
      style={{ paddingInlineStart: 12 + 12 * node.level }}
      title={current ? escapeBidiControls(refName) : t("sidebar.doubleClickCheckout", { branch: escapeBidiControls(refName) })}
      onClick={() => actions.focus(refName)}
      onDoubleClick={() => !current && actions.checkout(refName)}
      onContextMenu={(e) => actions.openMenu(e, refName, remote ? "remote-branch" : "branch", current)}
      {...(remote ? { "data-remote-branch": refName } : { "data-branch": refName })}
    >
      {current && <span className="text-accent">●</span>}
      {remote ? (
        <span className="truncate" dir="auto">{showBidiControls(node.name)}</span>
      ) : (
        <span className={`truncate ${current ? "font-medium" : ""}`}>{showBidiControls(node.name)}</span>
      )}
      {!remote && tracking && <TrackingMarks name={refName} tracking={tracking} />}
    </button>
  );
}

const sameNode = (a: BranchTreeNode, b: BranchTreeNode) =>
  a === b || (a.fullPath === b.fullPath && a.name === b.name && a.level === b.level && a.isCurrent === b.isCurrent && a.isRemote === b.isRemote);

const sameTracking = (a: BranchTracking | undefined, b: BranchTracking | undefined) =>
  a === b || (!!a && !!b && a.upstream === b.upstream && a.ahead === b.ahead && a.behind === b.behind && a.gone === b.gone);

export const BranchRow = memo(
  BranchRowView,
  (a, b) =>
    sameNode(a.node, b.node) &&
    a.refName === b.refName &&
    a.active === b.active &&
    a.actions === b.actions &&
    a.t === b.t &&
    sameTracking(a.tracking, b.tracking),
);
