// A checkout held back because it would leave commits of the detached HEAD on
// no branch: names them, offers a branch for them here, or leaving them.
import { takeShownFailure } from "../../git/failureShownHere";
import { GitBranchPlus, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import { sanitizeRefName, validateRefName } from "../../git/refNames";
import { useRepoStore } from "../../git/repoStore";
import { showBidiControls } from "../../lib/bidiControls";
import { DetailBox, ModalButton, ModalFrame } from "../ModalFrame";

export function LeaveDetachedDialog() {
  const { t } = useTranslation();
  const held = useRepoStore((s) => s.leavingDetached);
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  if (!held) return null;
  const store = useRepoStore.getState;
  const problem = name.trim() === "" ? null : validateRefName(name.trim());
  const close = () => {
    setName("");
    setError(null);
    store().dismissLeavingDetached();
  };
  const run = async (keep: boolean) => {
    setBusy(true);
    setError(null);
    try {
      if (keep) await store().createBranch(name.trim());
      await store().continueLeavingDetached();
      setName("");
    } catch (failure) {
      setError(errorText(failure, t("dialogs.failedToCreateBranch")));
      takeShownFailure(errorText(failure, ""));
    } finally {
      setBusy(false);
    }
  };
  const more = held.found.count - held.found.commits.length;
  return (
    <ModalFrame
      title={t("dialogs.leaveDetachedTitle")}
      icon={<TriangleAlert size={20} className="text-warning" />}
      iconTint="bg-warning/15"
      error={error ?? problem}
      onCancel={close}
      wide
      footer={
        <>
          <ModalButton label={t("dialogs.cancel")} onClick={close} disabled={busy} />
          <ModalButton label={t("dialogs.leaveDetachedAnyway")} tone="danger" onClick={() => void run(false)} disabled={busy} />
          <ModalButton
            label={t("dialogs.createBranchHere")}
            tone="primary"
            onClick={() => void run(true)}
            busy={busy}
            disabled={name.trim() === "" || problem !== null}
          />
        </>
      }
    >
      <p data-testid="leave-detached-message">{t("dialogs.leaveDetachedMessage", { count: held.found.count })}</p>
      <DetailBox tone="amber">
        <ul className="font-mono text-xs" data-testid="leave-detached-commits">
          {held.found.commits.map((c) => (
            <li key={c.hash} className="truncate">
              {c.hash.slice(0, 7)} {showBidiControls(c.subject)}
            </li>
          ))}
          {more > 0 && <li>{t("dialogs.leaveDetachedMore", { count: more })}</li>}
        </ul>
      </DetailBox>
      <label className="mt-3 flex items-center gap-2 text-sm">
        <GitBranchPlus size={14} />
        <input
          className="input flex-1"
          value={name}
          placeholder={t("dialogs.newBranchNamePlaceholder")}
          onChange={(e) => setName(sanitizeRefName(e.target.value))}
          data-testid="leave-detached-branch-name"
        />
      </label>
    </ModalFrame>
  );
}
