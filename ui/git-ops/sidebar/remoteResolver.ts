// Finding which of the repository's remotes owns a remote-tracking branch
// name, by asking git for the URL of each candidate, longest first.
import * as git from "../../git/gitApi";
import { remoteCandidates, resolveRemoteBranch, type RemoteBranch } from "./remoteBranch";

export async function resolveRemoteOf(repoPath: string, fullName: string): Promise<RemoteBranch> {
  for (const candidate of remoteCandidates(fullName)) {
    const exists = await git.apiGetRemoteUrl(repoPath, candidate).then(
      () => true,
      () => false,
    );
    if (exists) return resolveRemoteBranch(fullName, [candidate]);
  }
  return resolveRemoteBranch(fullName, []);
}
