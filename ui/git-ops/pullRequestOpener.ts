// Opening the hosting service's new-pull-request page for a branch, or, for a
// local branch that was never pushed, asking to publish it first.
import { errorText } from "../controls/errorText";
import * as git from "../git/gitApi";
import type { BranchTracking } from "../git/types";
import { openUrl } from "../lib/plugins";
import { buildPullRequestUrl } from "./pullRequestUrl";

export interface PullRequestContext {
  repoPath: string;
  branchTracking: Record<string, BranchTracking>;
  setError: (text: string) => void;
  /** Opens the publish dialog for a local branch without a live upstream. */
  askToPublish: (branch: string, remoteUrl: string) => void;
  texts: { cannotBuild: string; failed: string };
}

/** Opens the page for `branch` (its name on the remote) given the remote's URL. */
export async function openPullRequestPage(ctx: PullRequestContext, remoteUrl: string, branch: string): Promise<void> {
  const defaultBranch = await git.apiGetDefaultBranch(ctx.repoPath).catch(() => null);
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

export async function openPullRequest(ctx: PullRequestContext, branch: string, isRemote: boolean): Promise<void> {
  let remoteUrl: string;
  try {
    remoteUrl = await git.apiGetRemoteUrl(ctx.repoPath);
  } catch (failure) {
    ctx.setError(errorText(failure, ctx.texts.failed));
    return;
  }
  if (isRemote) {
    await openPullRequestPage(ctx, remoteUrl, branch.slice(branch.indexOf("/") + 1));
    return;
  }
  const tracking = ctx.branchTracking[branch];
  if (!tracking || !tracking.upstream || tracking.gone) {
    ctx.askToPublish(branch, remoteUrl);
    return;
  }
  await openPullRequestPage(ctx, remoteUrl, branch);
}
