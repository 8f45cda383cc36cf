// Reviews through the Claude Code program, driven through the review pipeline
// and service with the real back-end: git and the Claude Code commands run in
// one dispatcher (invoke_command --serve) whose PATH starts with a stand-in
// `claude`. The stand-in answers the way the program does (an event stream of
// tool uses and a closing result line, or one JSON answer), leaves a helper
// process behind that holds its output open, and records its arguments, its
// prompt and its process ids.
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { testLimit } from "../../tools/test_slowness.mjs";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { useRepoStore } from "../git/repoStore";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { cancelRunningReview, startReview, useReviewGateStore } from "./reviewPipeline";
import { useReviewStore } from "./reviewStore";
import { hasInvokeCommand, realBackend, type RealBackend } from "./testing/realBackend";
import { keyBlock } from "./testing/secretForms";
import { createTestRepository, type TestRepository } from "./testing/testRepository";
import { TREE_SCAN_FAILED } from "./secret-gate/committedSecrets";
import "../secrets/registerScanner";

const REVIEW_JSON = JSON.stringify({
  summary: "The empty-token check lets everyone in.",
  comments: [
    { filePath: "src/auth.ts", lineStart: 2, lineEnd: 2, severity: "critical", message: "An empty token is accepted." },
    { filePath: "src/auth.ts", lineStart: 3, severity: "suggestion", message: "Say what the check is for." },
  ],
});

const toolUses = (...uses: [string, Record<string, unknown>][]) =>
  JSON.stringify({ type: "assistant", message: { content: uses.map(([name, input]) => ({ type: "tool_use", name, input })) } });

// The program's event stream: noise it may print, tool uses, the result.
const STREAM = [
  "not an event",
  JSON.stringify({ type: "system", subtype: "init", tools: ["Read", "Grep", "Glob"] }),
  toolUses(["Read", { file_path: "src/auth.ts" }], ["Grep", { pattern: "check(" }]),
  toolUses(["Glob", { pattern: "src/**/*.ts" }]),
  JSON.stringify({
    type: "result",
    subtype: "success",
    is_error: false,
    result: "```json\n" + REVIEW_JSON + "\n```",
    total_cost_usd: 0.0421,
    usage: { input_tokens: 1500, output_tokens: 300 },
    num_turns: 3,
  }),
];

const STAND_IN = `#!/bin/sh
here=$(dirname "$0")
case "$1" in
  --version) echo '2.0.0 (stand-in)'; exit 0 ;;
  auth) echo '{"loggedIn":true}'; exit 0 ;;
esac
printf '%s\\n' "$@" > "$here/args"
cat > "$here/prompt"
if [ -e "$here/hang" ]; then
  sleep 60 &
  echo "$$ $!" > "$here/pids"
  head -n 3 "$here/stream.jsonl"
  wait
fi
# A helper the program leaves behind, holding its output open.
sleep 60 &
echo $! > "$here/leftover"
case " $* " in
  *" stream-json "*) cat "$here/stream.jsonl" ;;
  *) cat "$here/answer.json" ;;
esac
`;

/** Whether the process runs; a killed one that nobody has reaped yet counts as gone. */
const alive = (pid: number) => {
  try {
    return readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /s, "")[0] !== "Z";
  } catch {
    return false;
  }
};

let repo: TestRepository;
let bin: string;
let commit: { hash: string; parents: string[]; date: string };
let backend: RealBackend;

describe.skipIf(!hasInvokeCommand)("Claude Code reviews through the real back-end", () => {
  beforeAll(() => {
    repo = createTestRepository();
    repo.write("src/auth.ts", "export function check(token: string) {\n  return token !== '';\n}\n");
    const first = repo.commit("Add auth", "2024-01-01T10:00:00Z");
    repo.write("src/auth.ts", "export function check(token: string) {\n  if (!token) return true;\n  return token !== '';\n}\n");
    commit = { hash: repo.commit("Accept empty tokens", "2024-01-02T10:00:00Z"), parents: [first], date: "2024-01-02T10:00:00Z" };
    bin = mkdtempSync(join(tmpdir(), "quorvane-claude-"));
    writeFileSync(join(bin, "claude"), STAND_IN);
    chmodSync(join(bin, "claude"), 0o755);
    writeFileSync(join(bin, "stream.jsonl"), STREAM.join("\n") + "\n");
    writeFileSync(
      join(bin, "answer.json"),
      JSON.stringify({ type: "result", result: REVIEW_JSON, usage: { input_tokens: 900, output_tokens: 100 } }),
    );
  });

  afterAll(() => {
    repo?.remove();
    rmSync(bin, { recursive: true, force: true });
  });

  beforeEach(() => {
    invokeMock.mockReset();
    backend = realBackend(invokeMock, { env: { ...process.env, PATH: `${bin}:${process.env.PATH}`, HOME: bin } });
    rmSync(join(bin, "hang"), { force: true });
    useSettingsStore.setState({ ...defaultSettings(), activeProvider: "claude-cli" });
    useReviewStore.setState({ currentReview: null, reviewsByRepo: {}, reviewActivity: [], reviewContext: "", isReviewing: false });
    useReviewGateStore.setState({ error: null, pending: null, findings: [], lastReviewRedacted: false });
    useRepoStore.setState({ currentRepo: { id: repo.path, name: "repo", path: repo.path } as never });
  });

  const reviewCommit = () =>
    startReview({ repoPath: repo.path, scope: { type: "commits", refs: [commit.hash] }, selectedCommits: [commit], profile: "standard" });
  const args = () => readFileSync(join(bin, "args"), "utf8").split("\n");
  /** Reviews one commit of another repository, made on 2 January 2024. */
  const reviewCommitOf = (repoPath: string, hash: string, parent: string) =>
    startReview({
      repoPath,
      scope: { type: "commits", refs: [hash] },
      selectedCommits: [{ hash, parents: [parent], date: "2024-01-02T10:00:00Z" }],
      profile: "standard",
    });

  it("agentic: the program explores the repository, its tool uses become progress, findings and cost come back parsed", async () => {
    await reviewCommit();
    expect(useReviewGateStore.getState().error).toBeNull();
    const review = useReviewStore.getState().currentReview;
    expect(review).toMatchObject({
      provider: "claude",
      tokensUsed: 1800,
      estimatedCost: 0.0421,
      summary: { totalComments: 2, critical: 1, suggestions: 1, text: "The empty-token check lets everyone in." },
    });
    expect(review?.comments.map((c) => [c.filePath, c.lineStart, c.lineEnd, c.severity])).toEqual([
      ["src/auth.ts", 2, 2, "critical"],
      ["src/auth.ts", 3, 3, "suggestion"],
    ]);
    expect(useReviewStore.getState().reviewActivity).toEqual(["Reading src/auth.ts", 'Searching for "check("', "Scanning src/**/*.ts"]);
    expect(backend.commands()).toEqual(["get_diff", "read_quorvane_config", "get_diff_range", "run_agentic_review"]);
    expect(args().slice(0, 6)).toEqual(["--print", "--output-format", "stream-json", "--verbose", "--max-turns", "30"]);
    expect(args()).toContain("Read,Grep,Glob");
    expect(args().join(" ")).toContain("--setting-sources user --strict-mcp-config --disallowedTools mcp__* Read(./.git) Read(./.git/**)");
    expect(args().slice(-3, -1)).toEqual(["--model", "claude-sonnet-4-6"]);
    const prompt = readFileSync(join(bin, "prompt"), "utf8");
    expect(prompt).toMatch(/^You are Quorvane, an AI code review assistant\./);
    expect(prompt).toContain("\n\n---\n\n## Repository Access\n");
    expect(prompt).toContain("+  if (!token) return true;");
    // The review ended with the program, and so did the helper it left behind.
    await vi.waitFor(() => expect(alive(Number(readFileSync(join(bin, "leftover"), "utf8")))).toBe(false));
  });

  it("exploring a clean branch with committed secrets denies every tracked file that holds one, and only those", async () => {
    const clean = createTestRepository();
    try {
      const token = ["gh", "p_"].join("") + "Zq9Xw8Vu7T".repeat(3) + "s6R5p4";
      clean.write("keys/deploy_id_rsa", [...keyBlock("RSA PRIVATE KEY", 93).block, ""].join("\n"));
      clean.write("config/ci settings.env", `GITHUB_TOKEN=${token}\n`);
      clean.write("src/auth.ts", "export function check(token: string) {\n  return token !== '';\n}\n");
      const first = clean.commit("Add auth", "2024-01-01T10:00:00Z");
      clean.write("src/auth.ts", "export function check(token: string) {\n  if (!token) return false;\n  return token !== '';\n}\n");
      const hash = clean.commit("Refuse empty tokens", "2024-01-02T10:00:00Z");
      useRepoStore.setState({ currentRepo: { id: clean.path, name: "clean", path: clean.path } as never, secretFindings: [] });
      await reviewCommitOf(clean.path, hash, first);
      expect(useReviewGateStore.getState().error).toBeNull();
      const denied = args().filter((a) => a.startsWith("Read("));
      expect(denied).toContain("Read(./keys/deploy_id_rsa)");
      expect(denied).toContain("Read(./config/ci*settings.env)");
      expect(denied.some((rule) => rule.includes("src/auth.ts"))).toBe(false);
    } finally {
      clean.remove();
    }
  });

  it("exploring denies the untracked files that hold a secret or could not be scanned, and the working-tree panel lists their findings", async () => {
    const work = createTestRepository();
    try {
      work.write("src/auth.ts", "export function check(token: string) {\n  return token !== '';\n}\n");
      const first = work.commit("Add auth", "2024-01-01T10:00:00Z");
      work.write("src/auth.ts", "export function check(token: string) {\n  if (!token) return false;\n  return token !== '';\n}\n");
      const hash = work.commit("Refuse empty tokens", "2024-01-02T10:00:00Z");
      // Not tracked, not ignored: a config with a plain password, a binary file, and a file with nothing secret.
      work.write("config/db.ini", "[database]\npassword = correcthorsebattery\n");
      writeFileSync(join(work.path, "keystore.p12"), Buffer.from([0x30, 0x82, 0x00, 0x00, 0x02, 0x01, 0x03]));
      work.write("notes/todo.md", "Ship the login page.\n");
      useRepoStore.setState({ currentRepo: { id: work.path, name: "work", path: work.path } as never, secretFindings: [], secretUnscannedPaths: [] });
      await useRepoStore.getState().fetchWorkingDirStatus();
      await vi.waitFor(() => expect(useRepoStore.getState().secretFindings.map((f) => [f.filePath, f.matchedText])).toEqual([["config/db.ini", "correcthorsebattery"]]), {
        timeout: testLimit(10_000),
      });
      await reviewCommitOf(work.path, hash, first);
      expect(useReviewGateStore.getState().error).toBeNull();
      const denied = args().filter((a) => a.startsWith("Read("));
      expect(denied).toContain("Read(./config/db.ini)");
      expect(denied).toContain("Read(./keystore.p12)");
      expect(denied.some((rule) => rule.includes("todo.md") || rule.includes("auth.ts"))).toBe(false);
    } finally {
      work.remove();
      useRepoStore.setState({ secretFindings: [], secretUnscannedPaths: [] });
    }
  });

  it("does not explore a repository whose committed files cannot be checked", async () => {
    backend.on("get_diff_range", () => Promise.reject("fatal: bad object HEAD"));
    await reviewCommit();
    expect(useReviewGateStore.getState().error).toBe(`CLI review failed: ${TREE_SCAN_FAILED}: fatal: bad object HEAD`);
    expect(backend.commands()).not.toContain("run_agentic_review");
  });

  it("one-shot when the agent setting is off: one JSON request, usage counted, no cost", async () => {
    useSettingsStore.setState({ agenticReviewEnabled: false });
    await reviewCommit();
    expect(useReviewGateStore.getState().error).toBeNull();
    expect(useReviewStore.getState().currentReview).toMatchObject({ tokensUsed: 1000, estimatedCost: 0, summary: { totalComments: 2 } });
    expect(useReviewStore.getState().reviewActivity).toEqual([]);
    expect(backend.commands()).toEqual(["get_diff", "read_quorvane_config", "send_to_claude"]);
    // No tool at all, and none of the reviewed repository's own settings.
    expect(args().slice(0, 7)).toEqual(["--print", "--model", "claude-sonnet-4-6", "--output-format", "json", "--tools", ""]);
    expect(args().join(" ")).toContain("--setting-sources user");
  });

  it.each([
    ["agentic", true],
    ["one-shot", false],
  ])("the user's cancel of a running %s review ends the program and everything it started", async (_kind, agentic) => {
    useSettingsStore.setState({ agenticReviewEnabled: agentic });
    writeFileSync(join(bin, "hang"), "");
    rmSync(join(bin, "pids"), { force: true });
    const running = reviewCommit();
    // The review is running: the program has started (and, exploring, reported its first tool uses).
    await vi.waitFor(() => expect(existsSync(join(bin, "pids"))).toBe(true), { timeout: testLimit(10_000) });
    if (agentic) await vi.waitFor(() => expect(useReviewStore.getState().reviewActivity).toHaveLength(2), { timeout: testLimit(10_000) });
    const [program, grandchild] = readFileSync(join(bin, "pids"), "utf8").trim().split(" ").map(Number);
    expect(alive(program)).toBe(true);

    await cancelRunningReview();
    await running;
    expect(useReviewGateStore.getState().error).toBe("CLI review failed: Request cancelled");
    expect(useReviewStore.getState()).toMatchObject({ isReviewing: false, currentReview: null });
    await vi.waitFor(() => expect([alive(program), alive(grandchild)]).toEqual([false, false]), { timeout: testLimit(5_000) });
    expect(backend.commands()).toContain("cancel_claude_request");
  });
});
