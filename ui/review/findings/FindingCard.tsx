// One finding of a review: severity, place, message and suggestion as Markdown
// (model output: never raw HTML), reasoning on demand, and its actions.
import { AlertCircle, AlertTriangle, ChevronDown, FileText, Info, Lightbulb, MessageCircle } from "lucide-react";
import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { MarkdownView } from "../../controls/MarkdownView";
import { usePressOutside } from "../../controls/usePressOutside";
import { withoutFixLabel } from "../export/reportText";
import { locationOf } from "../reviewFormat";
import type { StoredReviewComment } from "../reviewTypes";

const STYLES: Record<string, { color: string; Icon: typeof Info }> = {
  critical: { color: "var(--color-error)", Icon: AlertCircle },
  warning: { color: "var(--color-warning)", Icon: AlertTriangle },
  info: { color: "var(--color-accent)", Icon: Info },
  suggestion: { color: "var(--color-success)", Icon: Lightbulb },
};

export function severityStyle(severity: string) {
  return STYLES[severity] ?? { color: "var(--color-text-muted)", Icon: Info };
}

export interface FindingActionsProps {
  onApply?: () => void;
  onDismiss: () => void;
  onDismissForRepo?: () => void;
  onDismissGlobal?: () => void;
  onAsk?: () => void;
  showApply?: boolean;
  applyLabel?: string;
  disabled?: boolean;
}

export function FindingActions({ onApply, onDismiss, onDismissForRepo, onDismissGlobal, onAsk, showApply, applyLabel, disabled }: FindingActionsProps) {
  const { t } = useTranslation();
  const [menuOpen, setMenuOpen] = useState(false);
  const menu = useRef<HTMLDivElement>(null);
  usePressOutside(menuOpen, [menu], () => setMenuOpen(false));
  const pick = (action: () => void) => () => {
    setMenuOpen(false);
    action();
  };
  return (
    <div className="flex items-center gap-1" onClick={(e) => e.stopPropagation()}>
      {showApply && onApply && (
        <button type="button" className="btn btn-xs btn-primary" disabled={disabled} onClick={onApply} data-testid="finding-apply">
          {applyLabel ?? t("reviewActions.apply")}
        </button>
      )}
      {onAsk && (
        <button type="button" className="btn btn-xs btn-ghost" title={t("reviewActions.askAbout")} disabled={disabled} onClick={onAsk} data-testid="finding-ask">
          <MessageCircle size={12} /> {t("reviewActions.ask")}
        </button>
      )}
      {onDismissForRepo || onDismissGlobal ? (
        <div className="relative" ref={menu}>
          <button type="button" className="btn btn-xs btn-ghost" title={t("reviewActions.dismissOptions")} disabled={disabled} onClick={() => setMenuOpen(!menuOpen)} data-testid="finding-dismiss-menu">
            {t("reviewActions.dismiss")} <ChevronDown size={12} />
          </button>
          {menuOpen && (
            <div className="absolute right-0 z-10 mt-1 w-64 rounded border border-border bg-panel py-1 text-xs shadow-lg" role="menu">
              <MenuEntry title={t("reviewActions.dismissThisTime")} hint={t("reviewActions.dismissThisTimeHint")} onClick={pick(onDismiss)} testId="dismiss-once" />
              {onDismissForRepo && <MenuEntry title={t("reviewActions.dontFlagRepo")} hint={t("reviewActions.dontFlagRepoHint")} onClick={pick(onDismissForRepo)} testId="dismiss-repo" />}
              {onDismissGlobal && <MenuEntry title={t("reviewActions.dontFlagGlobal")} hint={t("reviewActions.dontFlagGlobalHint")} onClick={pick(onDismissGlobal)} testId="dismiss-global" />}
            </div>
          )}
        </div>
      ) : (
        <button type="button" className="btn btn-xs btn-ghost" disabled={disabled} onClick={onDismiss} data-testid="dismiss-once">
          {t("reviewActions.dismiss")}
        </button>
      )}
    </div>
  );
}

function MenuEntry({ title, hint, onClick, testId }: { title: string; hint: string; onClick: () => void; testId: string }) {
  return (
    <button type="button" role="menuitem" className="block w-full px-3 py-1.5 text-start hover:bg-panel-hover" onClick={onClick} data-testid={testId}>
      <div className="text-text">{title}</div>
      <div className="text-text-muted">{hint}</div>
    </button>
  );
}

export interface FindingCardProps {
  comment: StoredReviewComment;
  isSelected: boolean;
  onSelect: () => void;
  onApply?: () => void;
  onDismiss: () => void;
  onDismissForRepo?: () => void;
  onDismissGlobal?: () => void;
  onAsk?: () => void;
}

export function FindingCard({ comment, isSelected, onSelect, onApply, onDismiss, onDismissForRepo, onDismissGlobal, onAsk }: FindingCardProps) {
  const { t } = useTranslation();
  const [showReasoning, setShowReasoning] = useState(false);
  const { color, Icon } = severityStyle(comment.severity);
  return (
    <div
      className={`rounded border border-border bg-panel p-2.5 text-sm ${isSelected ? "ring-2 ring-accent" : ""}`}
      style={{ borderLeft: `3px solid ${color}` }}
      onClick={onSelect}
      data-testid="finding-card"
    >
      <div className="flex items-center gap-1.5 text-xs">
        <Icon size={14} style={{ color }} />
        <FileText size={12} className="text-text-muted" />
        <span className="min-w-0 flex-1 truncate font-mono text-text-muted" dir="ltr">
          {locationOf(comment)}
        </span>
        <span className="rounded px-1.5 py-0.5 text-[10px] uppercase" style={{ color, background: `color-mix(in srgb, ${color} 15%, transparent)` }}>
          {comment.severity}
        </span>
      </div>
      <MarkdownView content={comment.message} className="mt-1.5" />
      {comment.suggestion && (
        <div className="mt-2 rounded bg-background p-2">
          <div className="mb-1 text-xs text-text-muted">{t("reviewResults.suggestedFix")}</div>
          <MarkdownView content={withoutFixLabel(comment.suggestion)} compact />
        </div>
      )}
      <div className="mt-2 flex items-center gap-2">
        {comment.applied && <span className="rounded bg-success/15 px-1.5 py-0.5 text-[10px] text-success">{t("applyFix.applied")}</span>}
        <FindingActions
          onApply={onApply}
          showApply={!!onApply}
          applyLabel={t("applyFix.button")}
          onDismiss={onDismiss}
          onDismissForRepo={onDismissForRepo}
          onDismissGlobal={onDismissGlobal}
          onAsk={onAsk}
        />
        <span className="flex-1" />
        {comment.reasoning && (
          <button type="button" className="text-xs text-accent" onClick={(e) => (e.stopPropagation(), setShowReasoning(!showReasoning))}>
            {showReasoning ? t("reviewResults.hideReasoning") : t("reviewResults.showReasoning")}
          </button>
        )}
      </div>
      {showReasoning && comment.reasoning && <MarkdownView content={comment.reasoning} compact className="mt-2 text-text-muted" />}
    </div>
  );
}
