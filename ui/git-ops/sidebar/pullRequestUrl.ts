// Reading a remote URL into host and path, and the address at which a
// hosting service opens a new pull request for a branch.

/** Host names of the hosting services this module knows. */
export const HOSTING_HOSTS = {
  github: "github.com",
  bitbucket: "bitbucket.org",
  azureCloud: "dev.azure.com",
  azureSsh: "ssh.dev.azure.com",
  visualStudioSsh: "vs-ssh.visualstudio.com",
  visualStudioDomain: "visualstudio.com",
};

export interface RemoteLocation {
  host: string;
  path: string;
}

const SCP_LIKE = /^(?:[A-Za-z0-9_.-]+@)?([A-Za-z0-9_.-]+):(?!\/\/)(.+)$/;
const URL_FORM = /^(https?|ssh|git):\/\/(?:[^@/]+@)?([^/:@]+)(?::\d+)?\/(.+)$/i;

export function parseRemoteUrl(url: string): RemoteLocation | null {
  const text = url.trim();
  if (text === "") return null;
  let host: string;
  let path: string;
  const scp = text.includes("://") ? null : SCP_LIKE.exec(text);
  const full = scp ? null : URL_FORM.exec(text);
  if (scp) [host, path] = [scp[1], scp[2]];
  else if (full) [host, path] = [full[2], full[3]];
  else return null;
  path = path.replace(/\.git\/?$/, "").replace(/^\/+|\/+$/g, "");
  if (path === "" || !path.includes("/")) return null;
  return { host: host.toLowerCase(), path };
}

export function azureRepoWebUrl({ host, path }: RemoteLocation): string | null {
  const cloud = `https://${HOSTING_HOSTS.azureCloud}`;
  const s = path.split("/");
  if (host === HOSTING_HOSTS.azureCloud) {
    return s.length >= 4 && s[2] === "_git" ? `${cloud}/${s[0]}/${s[1]}/_git/${s[3]}` : null;
  }
  if (host === HOSTING_HOSTS.azureSsh || host === HOSTING_HOSTS.visualStudioSsh) {
    return s.length >= 4 && s[0] === "v3" ? `${cloud}/${s[1]}/${s[2]}/_git/${s[3]}` : null;
  }
  if (host.endsWith(`.${HOSTING_HOSTS.visualStudioDomain}`)) {
    const rest = s[0] === "DefaultCollection" ? s.slice(1) : s;
    return rest.length >= 3 && rest[1] === "_git" ? `https://${host}/${rest[0]}/_git/${rest[2]}` : null;
  }
  return null;
}

const isGithubHost = (host: string) => host === HOSTING_HOSTS.github || /^github\./.test(host);

export function buildPullRequestUrl(remoteUrl: string, branch: string, defaultBranch: string | null): string | null {
  const location = parseRemoteUrl(remoteUrl);
  if (!location) return null;
  const web = `https://${location.host}/${location.path}`;
  const b = encodeURIComponent(branch);
  const same = defaultBranch !== null && defaultBranch === branch;
  const azure = azureRepoWebUrl(location);
  if (azure) {
    if (same) return `${azure}/pullrequestcreate`;
    const target = defaultBranch !== null ? `&targetRef=${encodeURIComponent(defaultBranch)}` : "";
    return `${azure}/pullrequestcreate?sourceRef=${b}${target}`;
  }
  const { host } = location;
  if (isGithubHost(host)) return same ? `${web}/compare` : `${web}/compare/${b}?expand=1`;
  if (host === HOSTING_HOSTS.bitbucket) return same ? `${web}/pull-requests/new` : `${web}/pull-requests/new?source=${b}`;
  if (host.includes("gitlab")) {
    return same ? `${web}/-/merge_requests/new` : `${web}/-/merge_requests/new?merge_request%5Bsource_branch%5D=${b}`;
  }
  return web;
}
