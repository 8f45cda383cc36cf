// Opening the hosting service's new-pull-request page for a branch, or, for a
// local branch that was never pushed, asking to publish it first. Everything
// is asked of the one remote the caller named.
import { errorText } from "../../controls/errorText";
import * as git from "../../git/gitApi";
import type { BranchTracking } from "../../git/types";
import { openUrl } from "../../lib/plugins";
import { buildPullRequestUrl } from "./pullRequestUrl";
import { resolveRemoteBranch } from "./remoteBranch";

export interface PullRequestContext {
  repoPath: string;
  branchTracking: Record<string, BranchTracking>;
  remotes: readonly string[];
  setError: (text: string) => void;
  /** Opens the publish dialog for a local branch without a live upstream. */
  askToPublish: (branch: string, remote: string, remoteUrl: string) => void;
  texts: { cannotBuild: string; failed: string };
}

/** Opens the page for `branch` (its name on `remote`) given the remote's URL. */
export async function openPullRequestPage(ctx: PullRequestContext, remote: string, remoteUrl: string, branch: string): Promise<void> {
  const defaultBranch = await git.apiGetDefaultBranch(ctx.repoPath, remote).catch(() => null);
  const address = buildPullRequestUrl(remoteUrl, branch, defaultBranch ?? null);
  if (!address) {
    ctx.setError(ctx.texts.cannotBuild);
    return;
  }
  try {
    await openUrl(address);
  } catch (failure) {
    ctx.setError(errorText(failure, ctx.texts.failed));
  }
}

export async function openPullRequest(ctx: PullRequestContext, branch: string, isRemote: boolean, remote: string): Promise<void> {
  let remoteUrl: string;
  try {
    remoteUrl = await git.apiGetRemoteUrl(ctx.repoPath, remote);
  } catch (failure) {
    ctx.setError(errorText(failure, ctx.texts.failed));
    return;
  }
  if (isRemote) {
    await openPullRequestPage(ctx, remote, remoteUrl, resolveRemoteBranch(branch, ctx.remotes).branch);
    return;
  }
  const tracking = ctx.branchTracking[branch];
  if (!tracking || !tracking.upstream || tracking.gone) {
    ctx.askToPublish(branch, remote, remoteUrl);
    return;
  }
  // The page is for the branch as the remote names it, which may differ from the local name.
  const onRemote = tracking.upstream.startsWith(`${remote}/`) ? tracking.upstream.slice(remote.length + 1) : branch;
  await openPullRequestPage(ctx, remote, remoteUrl, onRemote);
}
