// The toolbar's Fetch, Pull and Push: each names the remote it goes to, and
// with no remote to go to they stay disabled and say why.
import { ArrowDown, ArrowUp, RefreshCw } from "lucide-react";
import { useTranslation } from "react-i18next";
import { useRepoStore } from "../../git/repoStore";
import { networkKey } from "../../git/repoTypes";
import { networkRemote, noRemoteReasonKey } from "../../git/networkRemote";
import { ToolbarButton } from "./ToolbarButton";

export function RemoteButtons() {
  const { t } = useTranslation();
  const currentRepo = useRepoStore((s) => s.currentRepo);
  const isLoading = useRepoStore((s) => s.isLoading);
  const remotes = useRepoStore((s) => s.remotes);
  const network = useRepoStore((s) => (s.currentRepo ? s.networkOperations[networkKey(s.currentRepo.path, "git")] : undefined));
  const fetch = useRepoStore((s) => s.fetch);
  const pull = useRepoStore((s) => s.pull);
  const push = useRepoStore((s) => s.push);

  const target = networkRemote(remotes);
  const reasonKey = noRemoteReasonKey(target);
  const reason = reasonKey === null ? undefined : t(reasonKey);
  const named = (key: string) => (target.kind === "remote" ? t(key, { remote: target.name }) : undefined);
  const busy = !currentRepo || !!network;
  // A pull without a remote argument goes where the branch tracks, so only no remote at all stops it.
  const pullReason = target.kind === "none" ? reason : undefined;
  const pullTitle = remotes?.tracked ? t("toolbar.pullFrom", { remote: remotes.tracked }) : undefined;

  return (
    <>
      {/* A network operation blocks only the other network buttons of its own repository. */}
      <ToolbarButton
        icon={<ArrowDown size={14} />}
        label={t("toolbar.fetch")}
        title={reason ?? named("toolbar.fetchFrom")}
        onClick={() => void fetch()}
        disabled={busy || !!reason}
        loading={network?.kind === "fetch"}
      />
      <ToolbarButton
        icon={<RefreshCw size={14} />}
        label={t("toolbar.pull")}
        title={pullReason ?? pullTitle}
        onClick={() => void pull()}
        disabled={busy || isLoading || !!pullReason}
        loading={network?.kind === "pull"}
      />
      <ToolbarButton
        icon={<ArrowUp size={14} />}
        label={t("toolbar.push")}
        title={reason ?? named("toolbar.pushTo")}
        onClick={() => void push()}
        disabled={busy || !!reason}
        loading={network?.kind === "push"}
      />
    </>
  );
}
