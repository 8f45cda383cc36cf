// The sidebar's confirmation and input dialogs. Each calls one store action
// or command, closes on success and shows the failure in place otherwise.
import { Archive, GitBranch, GitMerge, GitPullRequestArrow, Lock, Tag, Trash2, Unlock, Upload } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";
import * as git from "../../git/gitApi";
import { useRepoStore } from "../../git/repoStore";
import type { LfsLock } from "../../git/types";
import { DetailBox, ModalButton, ModalFrame, type ModalButtonProps } from "../ModalFrame";
import { takeShownFailure } from "../../git/failureShownHere";
import { openPullRequestPage, type PullRequestContext } from "./pullRequestOpener";
import { sanitizeRefName, validateRefName } from "../../git/refNames";
import { resolveRemoteOf } from "./remoteResolver";

export type SidebarDialog =
  | { kind: "deleteBranch"; branch: string }
  | { kind: "renameBranch"; branch: string }
  | { kind: "merge"; branch: string }
  | { kind: "rebase"; branch: string }
  | { kind: "deleteRemoteBranch"; fullName: string }
  | { kind: "createTag"; target: string }
  | { kind: "deleteTag"; name: string }
  | { kind: "checkoutTag"; name: string; error?: string | null }
  | { kind: "dropStash"; index: number; message: string }
  | { kind: "unlock"; lock: LfsLock }
  | { kind: "publish"; branch: string; remote: string; remoteUrl: string };

export interface DialogProps<K extends SidebarDialog["kind"]> {
  dialog: Extract<SidebarDialog, { kind: K }>;
  onClose: () => void;
}

const store = () => useRepoStore.getState();

/** Busy flag, error text and a runner that closes the dialog on success. */
function useAction(onClose: () => void, initialError: string | null = null) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(initialError);
  const run = async (action: () => Promise<unknown>, onFailure?: (text: string) => boolean | void, fallback = "") => {
    setBusy(true);
    setError(null);
    try {
      await action();
      setBusy(false);
      onClose();
    } catch (failure) {
      setBusy(false);
      const text = errorText(failure, fallback);
      if (onFailure?.(text) === true) return;
      setError(text);
      takeShownFailure(text);
    }
  };
  return { busy, error, setError, run };
}

function Cancel({ onClose, busy }: { onClose: () => void; busy: boolean }) {
  const { t } = useTranslation();
  return <ModalButton label={t("dialogs.cancel")} onClick={onClose} disabled={busy} />;
}

/** A dialog whose footer is Cancel, any further buttons, then the one button that does its action. */
function ConfirmDialog(props: {
  onClose: () => void;
  busy: boolean;
  error: string | null;
  title: string;
  subtitle?: ReactNode;
  icon: ReactNode;
  iconTint?: string;
  confirm: Pick<ModalButtonProps, "label" | "tone" | "disabled" | "onClick">;
  extraButtons?: ReactNode;
  children: ReactNode;
}) {
  const { onClose, busy, confirm } = props;
  return (
    <ModalFrame
      onCancel={onClose}
      cancelDisabled={busy}
      title={props.title}
      subtitle={props.subtitle}
      icon={props.icon}
      iconTint={props.iconTint}
      error={props.error}
      footer={
        <>
          <Cancel onClose={onClose} busy={busy} />
          {props.extraButtons}
          <ModalButton label={confirm.label} tone={confirm.tone} busy={busy} disabled={confirm.disabled} onClick={confirm.onClick} />
        </>
      }
    >
      {props.children}
    </ModalFrame>
  );
}

function NameInput(props: { value: string; onChange: (v: string) => void; placeholder: string; disabled: boolean; onEnter: () => void }) {
  return (
    <input
      className="input text-sm"
      autoFocus
      value={props.value}
      placeholder={props.placeholder}
      disabled={props.disabled}
      onChange={(e) => props.onChange(sanitizeRefName(e.target.value))}
      onKeyDown={(e) => {
        if (e.key === "Enter") props.onEnter();
      }}
      data-testid="dialog-name"
    />
  );
}

const Problem = ({ text }: { text: string | null }) => (text ? <div className="text-xs text-warning">{text}</div> : null);
const Bold = ({ children }: { children: ReactNode }) => <strong className="font-semibold text-text">{children}</strong>;

export function DeleteBranchDialog({ dialog, onClose }: DialogProps<"deleteBranch">) {
  const { t } = useTranslation();
  const { busy, error, setError, run } = useAction(onClose);
  const remove = (force: boolean) =>
    run(
      () => store().deleteBranch(dialog.branch, force),
      (text) => {
        if (text.includes("not fully merged") || text.includes("unmerged")) {
          setError(t("dialogs.unmergedBranch"));
          return true;
        }
      },
    );
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.deleteBranchTitle")}
      icon={<Trash2 size={20} className="text-error" />}
      iconTint="bg-error/15"
      error={error}
      extraButtons={error?.includes("unmerged") && <ModalButton label={t("dialogs.forceDelete")} tone="warning" busy={busy} onClick={() => void remove(true)} />}
      confirm={{ label: t("dialogs.delete"), tone: "danger", onClick: () => void remove(false) }}
    >
      <p>{t("dialogs.deleteBranchMessage", { branch: escapeBidiControls(dialog.branch) })}</p>
    </ConfirmDialog>
  );
}

export function RenameBranchDialog({ dialog, onClose }: DialogProps<"renameBranch">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const [name, setName] = useState(dialog.branch);
  const trimmed = name.trim();
  const problem = trimmed === "" ? null : validateRefName(trimmed);
  const submit = () => run(() => store().renameBranch(dialog.branch, trimmed));
  const changed = trimmed !== "" && trimmed !== dialog.branch;
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.renameBranchTitle")}
      icon={<GitBranch size={20} className="text-accent" />}
      error={error}
      confirm={{ label: t("dialogs.rename"), tone: "primary", disabled: !changed || !!problem, onClick: () => void submit() }}
    >
      <p>{t("dialogs.renameBranchMessage", { branch: escapeBidiControls(dialog.branch) })}</p>
      <NameInput
        value={name}
        onChange={setName}
        placeholder={t("dialogs.newBranchNamePlaceholder")}
        disabled={busy}
        onEnter={() => changed && !busy && void submit()}
      />
      <Problem text={problem} />
    </ConfirmDialog>
  );
}

/** A merge or rebase that stops on conflicts closes its dialog: the banner takes over. */
const closesOnConflict = (onClose: () => void) => (text: string) => {
  if (!text.includes("CONFLICT")) return false;
  onClose();
  return true;
};

export function MergeDialog({ dialog, onClose }: DialogProps<"merge">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const current = useRepoStore((s) => s.currentRepo?.currentBranch ?? "");
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.mergeBranchTitle")}
      icon={<GitMerge size={20} className="text-accent" />}
      error={error}
      confirm={{ label: t("dialogs.merge"), tone: "primary", onClick: () => void run(() => store().mergeBranch(dialog.branch), closesOnConflict(onClose)) }}
    >
      <p>{t("dialogs.mergeBranchMessage", { source: dialog.branch, target: current })}</p>
    </ConfirmDialog>
  );
}

export function RebaseDialog({ dialog, onClose }: DialogProps<"rebase">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const current = useRepoStore((s) => s.currentRepo?.currentBranch ?? "");
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.rebaseBranchTitle")}
      icon={<GitPullRequestArrow size={20} className="text-orange-400" />}
      iconTint="bg-orange-500/15"
      error={error}
      confirm={{ label: t("dialogs.rebase"), tone: "orange", onClick: () => void run(() => store().rebaseBranch(dialog.branch), closesOnConflict(onClose)) }}
    >
      <p>{t("dialogs.rebaseBranchMessage", { source: current, target: dialog.branch })}</p>
      <p className="text-xs text-warning">{t("dialogs.rebaseWarning")}</p>
    </ConfirmDialog>
  );
}

export function DeleteRemoteBranchDialog({ dialog, onClose }: DialogProps<"deleteRemoteBranch">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const repoPath = useRepoStore((s) => s.currentRepo?.path ?? "");
  const remove = () =>
    run(
      async () => {
        // The remote is the longest of the repository's remotes that prefixes the name ("a/b" before "a").
        const { remote, branch } = await resolveRemoteOf(repoPath, dialog.fullName);
        await store().deleteRemoteBranch(remote, branch);
      },
      undefined,
      t("dialogs.failedToDeleteRemoteBranch"),
    );
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("contextMenu.deleteRemoteBranch")}
      icon={<Trash2 size={20} className="text-error" />}
      iconTint="bg-error/15"
      error={error}
      confirm={{ label: t("dialogs.delete"), tone: "danger", onClick: () => void remove() }}
    >
      <p>
        Delete remote branch <Bold>{dialog.fullName}</Bold>? This will remove the branch from the remote repository. This cannot be undone.
      </p>
    </ConfirmDialog>
  );
}

export function CreateTagDialog({ dialog, onClose }: DialogProps<"createTag">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const [name, setName] = useState("");
  const [message, setMessage] = useState("");
  const trimmed = name.trim();
  const problem = trimmed === "" ? null : validateRefName(trimmed);
  const canCreate = trimmed !== "" && !problem && !busy;
  const create = () => canCreate && void run(() => store().createTag(trimmed, dialog.target, message.trim() || undefined));
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.createTagTitle")}
      subtitle={dialog.target}
      icon={<Tag size={20} className="text-accent" />}
      error={error}
      confirm={{ label: t("dialogs.create"), tone: "primary", disabled: !canCreate, onClick: create }}
    >
      <NameInput value={name} onChange={setName} placeholder={t("dialogs.createTagPlaceholder")} disabled={busy} onEnter={create} />
      <Problem text={problem} />
      <textarea
        className="input resize-none text-sm"
        rows={2}
        placeholder={t("dialogs.createTagMessagePlaceholder")}
        value={message}
        disabled={busy}
        onChange={(e) => setMessage(e.target.value)}
      />
    </ConfirmDialog>
  );
}

export function DeleteTagDialog({ dialog, onClose }: DialogProps<"deleteTag">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const [alsoRemote, setAlsoRemote] = useState(false);
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.deleteTagTitle")}
      icon={<Tag size={20} className="text-error" />}
      iconTint="bg-error/15"
      error={error}
      confirm={{ label: t("dialogs.delete"), tone: "danger", onClick: () => void run(() => store().deleteTag(dialog.name, alsoRemote)) }}
    >
      <p>{t("dialogs.deleteTagMessage", { name: escapeBidiControls(dialog.name) })}</p>
      <label className="flex items-center gap-2 text-xs">
        <input type="checkbox" checked={alsoRemote} disabled={busy} onChange={(e) => setAlsoRemote(e.target.checked)} />
        {t("dialogs.deleteTagRemoteCheck")}
      </label>
    </ConfirmDialog>
  );
}

export function CheckoutTagDialog({ dialog, onClose }: DialogProps<"checkoutTag">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose, dialog.error ?? null);
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("contextMenu.checkoutTag")}
      icon={<Tag size={20} className="text-amber-400" />}
      iconTint="bg-amber-500/15"
      error={error}
      confirm={{ label: t("dialogs.checkout"), tone: "amber", onClick: () => void run(() => store().checkoutCommit(dialog.name)) }}
    >
      <p>
        <Bold>{dialog.name}</Bold>
      </p>
      <DetailBox tone="amber">{t("dialogs.detachedHeadWarning")}</DetailBox>
    </ConfirmDialog>
  );
}

export function DropStashDialog({ dialog, onClose }: DialogProps<"dropStash">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.dropStashTitle")}
      icon={<Archive size={20} className="text-error" />}
      iconTint="bg-error/15"
      error={error}
      confirm={{ label: t("dialogs.drop"), tone: "danger", onClick: () => void run(() => store().dropStash(dialog.index)) }}
    >
      <p>{t("dialogs.dropStashMessage")}</p>
      <DetailBox>
        stash@{"{"}
        {dialog.index}
        {"}"}: {showBidiControls(dialog.message)}
      </DetailBox>
    </ConfirmDialog>
  );
}

export function UnlockDialog({ dialog, onClose }: DialogProps<"unlock">) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const mine = dialog.lock.is_mine;
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={mine ? t("dialogs.unlockTitle") : t("dialogs.forceUnlockTitle")}
      icon={mine ? <Unlock size={20} className="text-accent" /> : <Lock size={20} className="text-error" />}
      iconTint={mine ? "bg-accent/15" : "bg-error/15"}
      error={error}
      confirm={{ label: mine ? t("dialogs.unlock") : t("dialogs.forceUnlock"), tone: mine ? "primary" : "danger", onClick: () => void run(() => store().unlockLfsFile(dialog.lock.path, !mine)) }}
    >
      <p>{mine ? t("dialogs.unlockMessage") : t("dialogs.forceUnlockMessage", { owner: escapeBidiControls(dialog.lock.owner ?? "?") })}</p>
      <DetailBox>{dialog.lock.path}</DetailBox>
    </ConfirmDialog>
  );
}

export function PublishBranchDialog({ dialog, onClose, prContext }: DialogProps<"publish"> & { prContext: PullRequestContext }) {
  const { t } = useTranslation();
  const { busy, error, run } = useAction(onClose);
  const publish = () =>
    run(
      async () => {
        // With the toolbar's progress and Cancel, as every push.
        const pushed = await store().runNetwork("push", (p, network) => git.apiGitPush(p, dialog.remote, dialog.branch, network), {
          operation: "publishBranch",
          rethrow: true,
        });
        if (pushed) await openPullRequestPage(prContext, dialog.remote, dialog.remoteUrl, dialog.branch);
      },
      undefined,
      t("dialogs.failedToPushBranch"),
    );
  return (
    <ConfirmDialog
      onClose={onClose}
      busy={busy}
      title={t("dialogs.publishBranchTitle")}
      icon={<Upload size={20} className="text-accent" />}
      error={error}
      confirm={{ label: t("dialogs.pushAndOpen"), tone: "primary", onClick: () => void publish() }}
    >
      <p>{t("dialogs.publishBranchMessage", { branch: escapeBidiControls(dialog.branch), remote: escapeBidiControls(dialog.remote) })}</p>
    </ConfirmDialog>
  );
}
