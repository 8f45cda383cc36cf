import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import * as git from "./gitApi";

beforeEach(() => {
  invokeMock.mockReset();
  invokeMock.mockResolvedValue(null);
});

describe("git command wrappers", () => {
  it.each([
    ["fetch with the path alone", () => git.apiGitFetch("/r"), "git_fetch", { path: "/r" }],
    ["delete tag without deleteRemote", () => git.apiDeleteTag("/r", "v1"), "delete_tag", { path: "/r", tagName: "v1", deleteRemote: false }],
    ["lfs unlock without force", () => git.apiLfsUnlock("/r", "a.bin"), "lfs_unlock", { path: "/r", filePath: "a.bin", force: false }],
    ["lightweight tag", () => git.apiCreateTag("/r", "v2", "abc"), "create_tag", { path: "/r", tagName: "v2", commitHash: "abc" }],
    ["cherry-pick of a plain commit", () => git.apiCherryPick("/r", "abc"), "cherry_pick", { path: "/r", commitHash: "abc" }],
    ["file diff", () => git.apiGetFileDiff("/r", "abc", "a.txt", true), "get_file_diff", { path: "/r", commit: "abc", filePath: "a.txt", isMerge: true }],
    ["graph page", () => git.apiGetCommitsForGraph("/r", 100, 500), "get_commits_for_graph", { path: "/r", limit: 100, skip: 500 }],
    ["hunk", () => git.apiStageHunk("/r", "a.txt", 2, "@@ -1,2 +1,3 @@"), "stage_hunk", { path: "/r", filePath: "a.txt", hunkIndex: 2, expectedHeader: "@@ -1,2 +1,3 @@" }],
    ["untracked files", () => git.apiDeleteUntrackedFiles("/r", ["x", "y"]), "delete_untracked_files", { path: "/r", filePaths: ["x", "y"] }],
    ["submodule update", () => git.apiUpdateSubmodule("/r", "sub", true), "update_submodule", { repoPath: "/r", submodulePath: "sub", init: true }],
    ["repository configuration", () => git.readRepoConfig("/r"), "read_quorvane_config", { repoPath: "/r" }],
  ])("%s", async (_, run, command, args) => {
    await run();
    expect(invokeMock).toHaveBeenCalledWith(command, args);
    expect(Object.keys(invokeMock.mock.calls[0][1])).toEqual(Object.keys(args));
  });

  it("passes the back-end's message through unchanged", async () => {
    invokeMock.mockRejectedValue("Not a valid git repository");
    await expect(git.apiOpenRepository("/nope")).rejects.toBe("Not a valid git repository");
  });

  it("returns the reply unchanged", async () => {
    const reply = { path: "/r", name: "r", current_branch: "main", is_dirty: false };
    invokeMock.mockResolvedValue(reply);
    expect(await git.apiGetRepoInfo("/r")).toBe(reply);
  });
});

describe("pickRepositoryFolder", () => {
  it("asks for one folder and resolves to its path", async () => {
    invokeMock.mockResolvedValue("/home/me/repo");
    expect(await git.pickRepositoryFolder()).toBe("/home/me/repo");
    expect(invokeMock).toHaveBeenCalledWith("plugin:dialog|open", {
      directory: true,
      multiple: false,
      title: "Select Git Repository",
    });
  });

  it("resolves to nothing when cancelled, and calls no command", async () => {
    invokeMock.mockResolvedValue(null);
    expect(await git.pickRepositoryFolder()).toBeUndefined();
    expect(invokeMock).toHaveBeenCalledTimes(1);
  });
});
