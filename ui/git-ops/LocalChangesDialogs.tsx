// The working-tree panel's four confirmations: discard a file, discard all
// unstaged changes, discard a hunk, delete an untracked file.
import { AlertTriangle, Trash2, Undo2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { DetailBox, ModalButton, ModalFrame } from "./ModalFrame";
import { escapeBidiControls } from "../lib/bidiControls";

export interface HunkTarget {
  path: string;
  hunkIndex: number;
  header: string;
}

interface ConfirmProps {
  busy: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

function Footer({ busy, onCancel, onConfirm, label }: ConfirmProps & { label: string }) {
  const { t } = useTranslation();
  return (
    <>
      <ModalButton label={t("dialogs.cancel")} onClick={onCancel} disabled={busy} />
      <ModalButton label={label} tone="danger" onClick={onConfirm} busy={busy} />
    </>
  );
}

export function DiscardFileDialog({ path, ...rest }: ConfirmProps & { path: string }) {
  const { t } = useTranslation();
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("dialogs.discardTitle")}
      icon={<Undo2 size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={<Footer {...rest} label={t("localChanges.discardChanges")} />}
    >
      <p>{t("dialogs.discardMessage", { file: escapeBidiControls(path) })}</p>
      <DetailBox>{path}</DetailBox>
    </ModalFrame>
  );
}

export function DiscardAllDialog({ count, ...rest }: ConfirmProps & { count: number }) {
  const { t } = useTranslation();
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("localChanges.discardAllTitle")}
      icon={<AlertTriangle size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={<Footer {...rest} label={t("localChanges.discardAll")} />}
    >
      <p>{t("localChanges.discardAllMessage", { count })}</p>
      <DetailBox tone="danger">{t("localChanges.discardAllWarning")}</DetailBox>
    </ModalFrame>
  );
}

export function DiscardHunkDialog({ target, ...rest }: ConfirmProps & { target: HunkTarget }) {
  const { t } = useTranslation();
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("localChanges.discardHunkTitle")}
      icon={<Undo2 size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={<Footer {...rest} label={t("localChanges.discardHunk")} />}
    >
      <p>{t("localChanges.discardHunkMessage")}</p>
      <DetailBox>
        {target.path} · {target.header}
      </DetailBox>
    </ModalFrame>
  );
}

export function DeleteUntrackedDialog({ path, ...rest }: ConfirmProps & { path: string }) {
  const { t } = useTranslation();
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("dialogs.deleteFileTitle")}
      icon={<Trash2 size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={<Footer {...rest} label={t("dialogs.delete")} />}
    >
      <p>{t("dialogs.deleteFileMessage")}</p>
      <DetailBox>{path}</DetailBox>
      <DetailBox tone="danger">{t("dialogs.deleteFileWarning")}</DetailBox>
    </ModalFrame>
  );
}
