// The working-tree panel's confirmations: discard a file, discard all unstaged
// changes, discard a hunk, delete an untracked file, abort a merge over resolutions,
// mark resolved a file whose staging as it stands would put markers, mine alone
// or a merge of two LFS pointers into the merge, and an unstage, a stage or a hunk over staged
// content kept nowhere else.
import { AlertTriangle, Trash2, Undo2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { MarkResolvedQuestion } from "../../git/gitApi";
import type { ConflictSide } from "../../git/repoTypes";
import type { InTheWay } from "../../git/types";
import { DetailBox, ModalButton, ModalFrame } from "../ModalFrame";
import { escapeBidiControls } from "../../lib/bidiControls";
import { KeptList } from "../../git/KeptInTheWay";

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

function Footer({ busy, onCancel, onConfirm, label, waiting }: ConfirmProps & { label: string; waiting?: boolean }) {
  const { t } = useTranslation();
  return (
    <>
      <ModalButton label={t("dialogs.cancel")} onClick={onCancel} disabled={busy} />
      <ModalButton label={label} tone="danger" onClick={onConfirm} busy={busy} disabled={waiting} />
    </>
  );
}

/**
 * `inTheWay`: untracked files in the file's place (null while they are looked
 * for). Restoring the file would delete them, so the dialog says so and offers no discard.
 */
export function DiscardFileDialog({ path, inTheWay, ...rest }: ConfirmProps & { path: string; inTheWay: InTheWay[] | null }) {
  const { t } = useTranslation();
  const blocked = inTheWay !== null && inTheWay.length > 0;
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("dialogs.discardTitle")}
      icon={<Undo2 size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={
        blocked ? (
          <ModalButton label={t("dialogs.close")} onClick={rest.onCancel} />
        ) : (
          <Footer {...rest} label={t("localChanges.discardChanges")} waiting={inTheWay === null} />
        )
      }
    >
      {blocked ? (
        <>
          <p>{t("localChanges.inTheWayRefused", { file: escapeBidiControls(path) })}</p>
          <KeptList found={inTheWay} />
        </>
      ) : (
        <>
          <p>{t("dialogs.discardMessage", { file: escapeBidiControls(path) })}</p>
          <DetailBox>{path}</DetailBox>
        </>
      )}
    </ModalFrame>
  );
}

export function DiscardAllDialog({ count, inTheWay, ...rest }: ConfirmProps & { count: number; inTheWay: InTheWay[] | null }) {
  const { t } = useTranslation();
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("localChanges.discardAllTitle")}
      icon={<AlertTriangle size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={<Footer {...rest} label={t("localChanges.discardAll")} waiting={inTheWay === null} />}
    >
      <p>{t("localChanges.discardAllMessage", { count })}</p>
      {inTheWay !== null && inTheWay.length > 0 && (
        <>
          <p>{t("localChanges.inTheWayKept")}</p>
          <KeptList found={inTheWay} />
        </>
      )}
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

/** A confirmation that lists the files whose content the action throws away, each on a line. */
function DroppedFilesDialog({ files, title, text, label, testId, ...rest }: ConfirmProps & { files: string[]; title: string; text: string; label: string; testId: string }) {
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={title}
      icon={<AlertTriangle size={20} className="text-error" />}
      iconTint="bg-error/15"
      footer={<Footer {...rest} label={label} />}
    >
      <p>{text}</p>
      <DetailBox tone="danger">
        <ul data-testid={testId}>
          {files.map((file) => (
            <li key={file}>{escapeBidiControls(file)}</li>
          ))}
        </ul>
      </DetailBox>
    </ModalFrame>
  );
}

/** `files`: the resolutions made and staged by hand that the abort throws away. */
export function AbortMergeDialog(props: ConfirmProps & { files: string[] }) {
  const { t } = useTranslation();
  return (
    <DroppedFilesDialog
      {...props}
      title={t("conflicts.abortMergeTitle")}
      text={t("conflicts.abortMergeDrops")}
      label={t("conflicts.abortMerge")}
      testId="abort-merge-drops"
    />
  );
}

/** What drops staged content kept nowhere else: an unstage (whole staged versions), a stage or a hunk (staged lines). */
export type StagedDropKind = "unstage" | "stage" | "hunk";

const STAGED_DROP_TEXT: Readonly<Record<StagedDropKind, { title: string; text: string; label: string }>> = {
  unstage: { title: "localChanges.unstageDropsTitle", text: "localChanges.unstageDropsText", label: "localChanges.unstageAnyway" },
  stage: { title: "localChanges.stageDropsTitle", text: "localChanges.stageDropsText", label: "localChanges.stageAnyway" },
  hunk: { title: "localChanges.hunkDropsTitle", text: "localChanges.hunkDropsText", label: "localChanges.hunkAnyway" },
};

/** `files`: those whose staged content, in no commit and not on disk, the action drops. */
export function StagedDropsDialog({ kind, ...props }: ConfirmProps & { kind: StagedDropKind; files: string[] }) {
  const { t } = useTranslation();
  const text = STAGED_DROP_TEXT[kind];
  return <DroppedFilesDialog {...props} title={t(text.title)} text={t(text.text)} label={t(text.label)} testId={`${kind}-drops`} />;
}

const MARK_RESOLVED_TEXT: Readonly<Record<Exclude<MarkResolvedQuestion, "none">, string>> = {
  markers: "localChanges.markResolvedMarkers",
  mine_only: "localChanges.markResolvedMineOnly",
  lfs_pointers: "localChanges.markResolvedLfsPointers",
};

/**
 * Staging the conflicted file as it stands would put `question` into the merge. A file git
 * could not merge by lines is better settled with one side whole, which the dialog offers.
 */
export function MarkResolvedDialog({
  path,
  question,
  submodule,
  onTakeSide,
  ...rest
}: ConfirmProps & {
  path: string;
  question: Exclude<MarkResolvedQuestion, "none">;
  /** The conflict is a submodule's: mine is the commit it has checked out. */
  submodule: boolean;
  onTakeSide: (side: ConflictSide) => void;
}) {
  const { t } = useTranslation();
  const wholeSides = question !== "markers";
  const text = submodule && question === "mine_only" ? "localChanges.markResolvedSubmoduleMine" : MARK_RESOLVED_TEXT[question];
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("localChanges.markResolvedTitle")}
      icon={<AlertTriangle size={20} className="text-warning" />}
      iconTint="bg-warning/15"
      footer={
        <>
          <ModalButton label={t("dialogs.cancel")} onClick={rest.onCancel} disabled={rest.busy} />
          {wholeSides && (
            <>
              <ModalButton label={t("localChanges.keepMine")} onClick={() => onTakeSide("ours")} disabled={rest.busy} />
              <ModalButton label={t("localChanges.takeTheirs")} onClick={() => onTakeSide("theirs")} disabled={rest.busy} />
            </>
          )}
          <ModalButton label={t("localChanges.markResolvedAnyway")} tone="danger" onClick={rest.onConfirm} busy={rest.busy} />
        </>
      }
    >
      <p>{t(text, { file: escapeBidiControls(path) })}</p>
      <DetailBox>{path}</DetailBox>
    </ModalFrame>
  );
}

/** Taking `side` replaces a conflicted file that holds edits made since git wrote it. */
export function TakeSideOverEditsDialog({ path, side, ...rest }: ConfirmProps & { path: string; side: ConflictSide }) {
  const { t } = useTranslation();
  const label = t(side === "ours" ? "localChanges.keepMine" : "localChanges.takeTheirs");
  return (
    <ModalFrame
      onCancel={rest.onCancel}
      cancelDisabled={rest.busy}
      title={t("localChanges.takeSideEditsTitle")}
      icon={<AlertTriangle size={20} className="text-warning" />}
      iconTint="bg-warning/15"
      footer={<Footer {...rest} label={label} />}
    >
      <p>{t("localChanges.takeSideEdits", { file: escapeBidiControls(path), side: label })}</p>
      <DetailBox>{path}</DetailBox>
    </ModalFrame>
  );
}
