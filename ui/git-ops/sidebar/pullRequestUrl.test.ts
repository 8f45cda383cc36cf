import { describe, expect, it } from "vitest";
import { buildPullRequestUrl, parseRemoteUrl } from "./pullRequestUrl";

describe("parseRemoteUrl", () => {
  it.each([
    ["git@github.com:owner/repo.git", { host: "github.com", path: "owner/repo" }],
    ["https://user@GitLab.example.com:8443/group/sub/repo.git/", { host: "gitlab.example.com", path: "group/sub/repo" }],
    ["ssh://git@host/owner/repo", { host: "host", path: "owner/repo" }],
    ["  https://github.com/owner/repo  ", { host: "github.com", path: "owner/repo" }],
    ["https://github.com/repo.git", null],
    ["file:///srv/owner/repo", null],
    ["/srv/git/repo.git", null],
    ["", null],
  ])("%s", (url, location) => {
    expect(parseRemoteUrl(url)).toEqual(location);
  });
});

describe("buildPullRequestUrl", () => {
  it.each([
    ["git@github.com:owner/repo.git", "topic", "main", "https://github.com/owner/repo/compare/topic?expand=1"],
    ["git@github.com:owner/repo.git", "main", "main", "https://github.com/owner/repo/compare"],
    ["https://github.example.com/o/r", "a#b c", null, "https://github.example.com/o/r/compare/a%23b%20c?expand=1"],
    ["https://bitbucket.org/o/r.git", "a#b c", null, "https://bitbucket.org/o/r/pull-requests/new?source=a%23b%20c"],
    ["https://gitlab.com/g/r", "a#b c", "main", "https://gitlab.com/g/r/-/merge_requests/new?merge_request%5Bsource_branch%5D=a%23b%20c"],
    ["https://gitlab.com/g/r", "main", "main", "https://gitlab.com/g/r/-/merge_requests/new"],
    ["https://dev.azure.com/org/proj/_git/repo", "a#b c", "main", "https://dev.azure.com/org/proj/_git/repo/pullrequestcreate?sourceRef=a%23b%20c&targetRef=main"],
    ["git@ssh.dev.azure.com:v3/org/proj/repo", "topic", null, "https://dev.azure.com/org/proj/_git/repo/pullrequestcreate?sourceRef=topic"],
    ["https://acme.visualstudio.com/DefaultCollection/proj/_git/repo", "main", "main", "https://acme.visualstudio.com/proj/_git/repo/pullrequestcreate"],
    ["https://git.acme.internal/team/repo.git", "topic", "main", "https://git.acme.internal/team/repo"],
    ["https://github.com/single", "topic", "main", null],
  ])("%s %s", (url, branch, base, address) => {
    expect(buildPullRequestUrl(url, branch, base)).toBe(address);
  });
});
