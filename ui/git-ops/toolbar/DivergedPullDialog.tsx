// The choice a pull needs when the branch and its upstream have diverged and
// git's configuration does not say how to join them: merge or rebase, for this pull.
import { GitMerge } from "lucide-react";
import { useTranslation } from "react-i18next";
import { DetailBox, ModalButton, ModalFrame } from "../ModalFrame";

export interface DivergedPullDialogProps {
  /** git's own explanation, shown below the question. */
  gitText: string;
  onMerge: () => void;
  onRebase: () => void;
  onCancel: () => void;
}

/** git's text without its advice lines (the dialog gives the choice they describe). */
export function withoutHints(text: string): string {
  const kept = text.split("\n").filter((line) => !line.startsWith("hint:"));
  return kept.join("\n").trim() || text.trim();
}

export function DivergedPullDialog({ gitText, onMerge, onRebase, onCancel }: DivergedPullDialogProps) {
  const { t } = useTranslation();
  return (
    <ModalFrame
      onCancel={onCancel}
      title={t("toolbar.divergedTitle")}
      icon={<GitMerge size={18} className="text-warning" />}
      iconTint="bg-warning/15"
      wide
      footer={
        <>
          <ModalButton label={t("dialogs.cancel")} onClick={onCancel} />
          <ModalButton label={t("toolbar.pullRebase")} tone="orange" onClick={onRebase} />
          <ModalButton label={t("toolbar.pullMerge")} tone="primary" onClick={onMerge} />
        </>
      }
    >
      <p data-testid="diverged-message">{t("toolbar.divergedMessage")}</p>
      <ul className="list-disc ps-5 text-xs">
        <li>
          <strong className="text-text">{t("toolbar.pullMerge")}</strong>: {t("toolbar.pullMergeHint")}
        </li>
        <li>
          <strong className="text-text">{t("toolbar.pullRebase")}</strong>: {t("toolbar.pullRebaseHint")}
        </li>
      </ul>
      <DetailBox>
        <span className="block whitespace-pre-wrap break-words font-mono text-[11px] [word-break:normal]" data-testid="diverged-git-line">{withoutHints(gitText)}</span>
      </DetailBox>
    </ModalFrame>
  );
}
