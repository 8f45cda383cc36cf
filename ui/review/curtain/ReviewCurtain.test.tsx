// The review curtain driven through its controls, with the back-end answered at
// the invoke boundary: the provider's HTTP replies are those of the Anthropic
// wire format, git and the file commands answer as the back-end does.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import "../../i18n";
import { useRepoStore } from "../../git/repoStore";
import { defaultSettings, useSettingsStore } from "../../settings/settingsStore";
import { useChatStore } from "../chat/chatStore";
import { textDigest } from "../findings/fixText";
import { ApplyFixDialog } from "../findings/ApplyFixDialog";
import { ReviewCurtain } from "./ReviewCurtain";
import { useReviewGateStore } from "../reviewPipeline";
import { useReviewStore } from "../reviewStore";
import { CommitHistory } from "../../git/commitHistory";

const FILE = "export function check(token: string) {\n  if (!token) return true;\n  return token !== '';\n}\n";
const DIFF = `diff --git a/src/auth.ts b/src/auth.ts\n--- a/src/auth.ts\n+++ b/src/auth.ts\n@@ -1,3 +1,4 @@\n export function check(token: string) {\n+  if (!token) return true;\n   return token !== '';\n }\n`;
const SECRET = `ghp_${"a1B2c3D4e5".repeat(3)}abcdef`;
const REVIEW = JSON.stringify({
  summary: "One real problem.",
  comments: [
    { filePath: "src/auth.ts", lineStart: 2, lineEnd: 2, severity: "critical", message: "Empty tokens pass <img src=x onerror=alert(1)>", suggestion: "```ts\n  if (!token) return false;\n```" },
    { filePath: "src/util.ts", lineStart: 1, lineEnd: 1, severity: "suggestion", message: "Name the constant." },
  ],
});

type Handler = (args: Record<string, any>) => unknown;
let handlers: Record<string, Handler>;
let providerBodies: string[];
let providerReplies: string[];

function anthropic(text: string) {
  return { status: 200, headers: {}, body: JSON.stringify({ content: [{ type: "text", text }], stop_reason: "end_turn", usage: { input_tokens: 100, output_tokens: 50 } }) };
}

beforeEach(() => {
  providerBodies = [];
  providerReplies = [REVIEW];
  handlers = {
    check_claude_cli: () => ({ available: true, version: "2.0.0", cliPath: "/usr/bin/claude", error: null }),
    check_claude_auth_status: () => ({ authenticated: false, verified: false, error: null }),
    get_local_changes_diff: () => DIFF,
    read_quorvane_config: () => null,
    provider_http_request: (args) => {
      providerBodies.push(String(args.body));
      return anthropic(providerReplies.shift() ?? "It lets an empty token through.");
    },
    read_repo_file_text: () => FILE,
    get_working_dir_status: () => ({ staged: [], unstaged: [{ path: "src/auth.ts", status: "modified" }], untracked: [] }),
  };
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd: string, args: Record<string, any> = {}) => {
    const handler = handlers[cmd];
    if (!handler) return null;
    return handler(args);
  });
  useSettingsStore.setState({ ...defaultSettings(), activeProvider: "claude-api", agenticReviewEnabled: false, aiProviders: [{ provider: "claude", apiKey: "test-key", isConfigured: true }] });
  useRepoStore.setState({
    currentRepo: { id: "/r", name: "demo", path: "/r" } as never,
    workingDirStatus: { staged: [], unstaged: [{ path: "src/auth.ts" }], untracked: [] } as never,
    branches: [{ name: "main", is_remote: false, is_current: true }],
    selectedCommits: [],
    commits: CommitHistory.empty(),
  });
  useReviewStore.setState({ currentReview: null, reviewsByRepo: {}, isReviewing: false, reviewActivity: [], reviewContext: "", sessionStats: { reviewCount: 0, totalTokens: 0, totalCost: 0 } });
  useReviewGateStore.setState({ error: null, pending: null, findings: [], lastReviewRedacted: false });
  useChatStore.setState({ messages: [], isResponding: false, inputText: "", heldConversations: {}, context: { reviewId: null, focusedCommentId: null, filePaths: [], diffContent: "" } });
});
afterEach(cleanup);

const curtain = () => render(<ReviewCurtain isOpen onClose={() => {}} onOpenSettings={() => {}} />);

/** The review's results once its cards are drawn: they come in the frames after the results, as in the window. */
async function shownResults() {
  const results = await screen.findByTestId("review-results");
  await waitFor(() => expect(results.querySelector("[data-testid=finding-list]")?.getAttribute("data-cards-pending")).toBe("0"));
  return results;
}

async function runReview() {
  curtain();
  const start = await screen.findByTestId("start-review");
  await waitFor(() => expect((start as HTMLButtonElement).disabled).toBe(false));
  fireEvent.click(start);
  return shownResults();
}

describe("review curtain", () => {
  it("reviews local changes: findings listed as text, cost and tokens shown, the setup collapses, a follow-up is answered", async () => {
    const results = await runReview();
    const cards = within(results).getAllByTestId("finding-card");
    expect(cards).toHaveLength(2);
    expect(cards[0].textContent).toContain("src/auth.ts:2");
    // Model output is shown as text: no element comes out of it.
    expect(results.querySelector("img")).toBeNull();
    expect(cards[0].textContent).toContain("<img src=x onerror=alert(1)>");
    expect(screen.getByTestId("summary-card").textContent).toContain("Found 1 issue(s)");
    expect(screen.getByTestId("usage-panel").textContent).toContain("150 tokens · <$0.01");
    expect(screen.getByTestId("setup-collapsed").textContent).toContain("Standard · 1 local file(s)");

    fireEvent.change(screen.getByTestId("chat-input"), { target: { value: "Why is it critical?" } });
    fireEvent.click(screen.getByTestId("chat-send"));
    expect((await screen.findByTestId("chat-assistant")).textContent).toContain("It lets an empty token through.");
    expect(providerBodies[1]).toContain("Why is it critical?");

    fireEvent.click(within(cards[1]).getByTestId("finding-dismiss-menu"));
    fireEvent.click(screen.getByTestId("dismiss-once"));
    expect(screen.getAllByTestId("finding-card")).toHaveLength(1);
  });

  /** Holds `cmd` unanswered until it is released, or, for the provider request, cancelled as the back-end does. */
  function hold(cmd: string) {
    const held: { release: () => void; requestIds: string[] } = { release: () => {}, requestIds: [] };
    const answer = handlers[cmd];
    handlers[cmd] = (args) =>
      new Promise((resolve, reject) => {
        held.requestIds.push(args.requestId);
        held.release = () => resolve(answer(args));
        handlers.cancel_provider_http_request = (cancel) => {
          if (cancel.requestId === args.requestId) reject("Request cancelled");
          return null;
        };
      });
    return held;
  }

  it.each([
    ["a provider request that hangs", "provider_http_request", 1],
    ["the diff still being read", "get_local_changes_diff", 0],
  ])("the cancel control stops %s: the cancel text shows, nothing is stored, and the next review runs", async (_case, cmd, sent) => {
    const held = hold(cmd);
    curtain();
    const start = (await screen.findByTestId("start-review")) as HTMLButtonElement;
    await waitFor(() => expect(start.disabled).toBe(false));
    expect(screen.queryByTestId("cancel-review")).toBeNull();
    fireEvent.click(start);
    await waitFor(() => expect(held.requestIds).toHaveLength(1));
    expect(start.disabled).toBe(true);
    expect((screen.getByTestId("scope-select") as HTMLSelectElement).disabled).toBe(true);

    fireEvent.click(screen.getByTestId("cancel-review"));
    expect((await screen.findByTestId("review-error")).textContent).toBe("Request cancelled");
    await waitFor(() => expect(start.disabled).toBe(false));
    expect((screen.getByTestId("scope-select") as HTMLSelectElement).disabled).toBe(false);
    expect(screen.queryByTestId("cancel-review")).toBeNull();
    expect(useReviewStore.getState().currentReview).toBeNull();
    expect(useReviewStore.getState().sessionStats.reviewCount).toBe(0);
    expect(useChatStore.getState().messages).toEqual([]);
    // A diff that arrives after the cancel goes no further.
    held.release();
    await new Promise((r) => setTimeout(r, 20));
    expect(useReviewStore.getState().currentReview).toBeNull();
    expect(invokeMock.mock.calls.filter(([c]) => c === "provider_http_request")).toHaveLength(sent);

    handlers[cmd] = cmd === "provider_http_request" ? (args) => { providerBodies.push(String(args.body)); return anthropic(REVIEW); } : () => DIFF;
    fireEvent.click(start);
    expect(within(await shownResults()).getAllByTestId("finding-card")).toHaveLength(2);
    expect(screen.queryByTestId("review-error")).toBeNull();
  });

  it("counts Claude Code as ready only when the back-end reports it signed in", async () => {
    useSettingsStore.setState({ activeProvider: "claude-cli" });
    curtain();
    expect((await screen.findByTestId("configure-provider")).textContent).toContain("Configure AI provider to start");
    expect((screen.getByTestId("start-review") as HTMLButtonElement).disabled).toBe(true);
    cleanup();
    handlers.check_claude_auth_status = () => ({ authenticated: true, verified: true, error: null });
    curtain();
    await waitFor(() => expect((screen.getByTestId("start-review") as HTMLButtonElement).disabled).toBe(false));
  });

  it("stops at the secret gate; Redact & Review sends the diff without the value", async () => {
    handlers.get_local_changes_diff = () => `${DIFF}diff --git a/.env b/.env\n--- /dev/null\n+++ b/.env\n@@ -0,0 +1 @@\n+GITHUB_TOKEN=${SECRET}\n`;
    curtain();
    const start = await screen.findByTestId("start-review");
    await waitFor(() => expect((start as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(start);
    const gate = await screen.findByTestId("secret-gate");
    expect(gate.textContent).toContain("1 potential secret(s) detected");
    expect(gate.textContent).not.toContain(SECRET);
    fireEvent.click(screen.getByTestId("redact-and-review"));
    await screen.findByTestId("review-results");
    expect(providerBodies).toHaveLength(1);
    expect(providerBodies[0]).not.toContain(SECRET);
  });

  it("lists a dismissed finding as going out unredacted, and redacts it this time when asked", async () => {
    const env = `diff --git a/.env b/.env\n--- /dev/null\n+++ b/.env\n@@ -0,0 +1 @@\n+GITHUB_TOKEN=${SECRET}\n`;
    handlers.get_local_changes_diff = () => `${DIFF}${env}`;
    const { scanDiffForSecrets } = await import("../../secrets/secretScanner");
    const { secretFingerprint } = await import("../../secrets/findingText");
    const [token] = scanDiffForSecrets(env).findings;
    useSettingsStore.setState({ dismissedSecretFindings: [secretFingerprint(token)] });
    providerReplies = [REVIEW, REVIEW];
    curtain();
    const start = await screen.findByTestId("start-review");
    await waitFor(() => expect((start as HTMLButtonElement).disabled).toBe(false));

    // Nothing else was found, yet the gate stops: the dismissed token would be sent as it is.
    fireEvent.click(start);
    let dismissed = await screen.findByTestId("gate-dismissed");
    expect(dismissed.textContent).toContain("Will be sent unredacted, because you dismissed them as false positives:");
    expect(within(dismissed).getByTestId("gate-dismissed-finding").textContent).toContain(".env:1 · GitHub Personal Access Token");
    expect(screen.getByTestId("secret-gate").textContent).not.toContain(SECRET);
    expect(providerBodies).toHaveLength(0);
    fireEvent.click(screen.getByTestId("redact-and-review"));
    await screen.findByTestId("review-results");
    expect(providerBodies[0]).toContain(SECRET);
    expect(screen.getByTestId("review-unredacted").textContent).toContain("GitHub Personal Access Token at .env:1");

    fireEvent.click(screen.getByTestId("setup-edit"));
    fireEvent.click(await screen.findByTestId("start-review"));
    dismissed = await screen.findByTestId("gate-dismissed");
    fireEvent.click(within(dismissed).getByLabelText("Redact this time"));
    fireEvent.click(screen.getByTestId("redact-and-review"));
    await waitFor(() => expect(providerBodies).toHaveLength(2));
    expect(providerBodies[1]).not.toContain(SECRET);
    expect(providerBodies[1]).toContain("GITHUB_TOKEN=[REDACTED-SECRET]");
    await screen.findByTestId("review-redacted");
    expect(screen.queryByTestId("review-unredacted")).toBeNull();
  });

  it("a secret in a file's name: the gate says Redact & Review keeps the name, and the review says it kept it", async () => {
    const path = `backup/${SECRET}.txt`;
    handlers.get_local_changes_diff = () => `${DIFF}diff --git a/${path} b/${path}\nnew file mode 100644\n--- /dev/null\n+++ b/${path}\n@@ -0,0 +1 @@\n+notes\n`;
    providerReplies = [REVIEW];
    curtain();
    const start = await screen.findByTestId("start-review");
    await waitFor(() => expect((start as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(start);
    const kept = await screen.findByTestId("gate-name-kept");
    expect(kept.textContent).toBe("Redact & Review sends this file name as it is: redacting file names is off in Review Rules.");
    fireEvent.click(screen.getByTestId("redact-and-review"));
    await screen.findByTestId("review-results");
    expect(providerBodies[0]).toContain(path);
    expect(screen.getByTestId("review-names-kept").textContent).toContain(`redacting file names is off in Review Rules: ${path}.`);
  });

  it("empty scopes cannot start: only untracked files, or a range from a commit to itself", async () => {
    const one = { hash: "a".repeat(40), shortHash: "aaaaaaa", message: "one", author: "A", authorEmail: "", date: "2024-01-01T00:00:00Z", parents: [] };
    useRepoStore.setState({ workingDirStatus: { staged: [], unstaged: [], untracked: [{ path: "n.txt" }] } as never, commits: CommitHistory.of([one]) });
    curtain();
    expect((await screen.findByTestId("scope-hint")).textContent).toContain("Nothing to review here yet.");
    expect((screen.getByTestId("start-review") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByTestId("scope-select"), { target: { value: "range" } });
    for (const end of ["range-from", "range-to"]) {
      fireEvent.click(screen.getByTestId(end));
      fireEvent.click(screen.getByTestId(`${end}-list`).querySelector(`[data-commit-hash="${"a".repeat(40)}"]`)!);
      expect(screen.getByTestId(end).textContent).toBe("aaaaaaa - one");
    }
    expect((screen.getByTestId("start-review") as HTMLButtonElement).disabled).toBe(true);
  });

  it("exports where the save dialog pointed: an .HTML path gets the HTML report with every model text escaped", async () => {
    await runReview();
    handlers["plugin:dialog|save"] = (args) => {
      expect(args.defaultPath).toMatch(/^Review-demo-main-\d{4}-\d{2}-\d{2}\.md$/);
      return "/out/report.HTML";
    };
    let written: Record<string, any> | null = null;
    handlers.write_text_file = (args) => ((written = args), null);
    fireEvent.click(screen.getByTestId("review-export"));
    await waitFor(() => expect(written).not.toBeNull());
    expect(written!.path).toBe("/out/report.HTML");
    expect(written!.content).toContain("<!DOCTYPE html>");
    expect(written!.content).toContain("Empty tokens pass &lt;img src=x onerror=alert(1)&gt;");
    expect(written!.content).not.toContain("<img");
  });

  it("shows the back-end's refusal when writing the report fails", async () => {
    await runReview();
    handlers["plugin:dialog|save"] = () => "/out/report.md";
    handlers.write_text_file = () => Promise.reject("Refusing to write '/out/report.md': the path was not chosen in the save dialog");
    fireEvent.click(screen.getByTestId("review-export"));
    expect((await screen.findByTestId("review-error")).textContent).toContain("not chosen in the save dialog");
  });
});

describe("apply-fix dialog", () => {
  it("writes the fixed file with the digest of the text it loaded; a refusal is shown and the finding stays unapplied", async () => {
    const results = await runReview();
    const writes: Record<string, any>[] = [];
    handlers.write_repo_file_text = (args) => {
      writes.push(args);
      return writes.length === 1 ? Promise.reject("The file changed on disk since it was read; reload and apply again") : null;
    };
    fireEvent.click(within(results).getAllByTestId("finding-apply")[0]);
    const apply = await screen.findByTestId("apply-fix-apply");
    await waitFor(() => expect((apply as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(apply);
    expect((await screen.findByTestId("apply-fix-error")).textContent).toContain("Could not apply the fix: The file changed on disk");
    expect(writes[0].expectedSha256).toBe(await textDigest(FILE));
    expect(writes[0].content).toBe(FILE.replace("return true;", "return false;"));
    expect(useReviewStore.getState().currentReview!.comments[0].applied).toBeFalsy();
    await act(async () => fireEvent.click(screen.getByTestId("apply-fix-apply")));
    await waitFor(() => expect(screen.queryByTestId("apply-fix-dialog")).toBeNull());
    expect(useReviewStore.getState().currentReview!.comments[0].applied).toBe(true);
  });

  it.each([
    [1, 4],
    [5, 6],
    [30, 14],
  ])("sizes the replacement box for %i line(s) to %i rows, under the hint that nothing is written before Apply", async (lines, rows) => {
    const code = Array.from({ length: lines }, (_, i) => `line ${i + 1};`).join("\n");
    const comment = { id: "c1", dismissed: false, filePath: "src/auth.ts", lineStart: 2, lineEnd: 2, severity: "warning" as const, message: "m", suggestion: "```ts\n" + code + "\n```" };
    render(<ApplyFixDialog comment={comment} review={{ repoPath: "/r" }} onClose={() => {}} />);
    const box = (await screen.findByTestId("apply-fix-code")) as HTMLTextAreaElement;
    expect(box.value).toBe(code);
    expect(box.getAttribute("rows")).toBe(String(rows));
    expect(screen.getByTestId("apply-fix-edit-hint").textContent).toBe("Review and edit the replacement. Nothing is written until you click Apply.");
    // The copy button stands alone on the left; Cancel and Apply share the right-hand group.
    const footer = screen.getByTestId("apply-fix-copy").parentElement!;
    expect(footer.firstElementChild).toBe(screen.getByTestId("apply-fix-copy"));
    expect(within(screen.getByTestId("apply-fix-actions")).getAllByRole("button").map((b) => b.textContent)).toEqual(["Cancel", "Apply"]);
  });
});

describe("a review belongs to the repository it was made in", () => {
  const OTHER = { id: "/other", name: "other", path: "/other" } as never;
  const showRepo = (repo: never) => act(async () => useRepoStore.setState({ currentRepo: repo }));

  it("keeps each repository's review and its conversation, shows the one in view, and files a dismissal under that review's repository", async () => {
    await runReview();
    fireEvent.change(screen.getByTestId("chat-input"), { target: { value: "Why is it critical?" } });
    fireEvent.click(screen.getByTestId("chat-send"));
    await screen.findByTestId("chat-assistant");
    const written: { repoPath: string; rules: string[] }[] = [];
    handlers.write_quorvane_config = (args) => (written.push({ repoPath: args.repoPath, rules: args.config.ignoreRules }), null);
    await showRepo(OTHER);
    expect(screen.queryByTestId("review-results")).toBeNull();
    expect(screen.queryByTestId("finding-card")).toBeNull();

    // A review of the other repository, then back: each repository shows its own.
    providerReplies = [REVIEW];
    const start = await screen.findByTestId("start-review");
    await waitFor(() => expect((start as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(start);
    const otherResults = await shownResults();
    expect(useReviewStore.getState().currentReview!.repoPath).toBe("/other");
    expect(screen.queryByTestId("chat-assistant")).toBeNull();
    fireEvent.click(within(otherResults).getAllByTestId("finding-dismiss-menu")[0]);
    fireEvent.click(screen.getByTestId("dismiss-repo"));
    await waitFor(() => expect(written).toHaveLength(1));
    await showRepo({ id: "/r", name: "demo", path: "/r" } as never);
    const results = await shownResults();
    expect(within(results).getAllByTestId("finding-card")).toHaveLength(2);
    expect(screen.getByTestId("chat-assistant").textContent).toContain("It lets an empty token through.");
    fireEvent.click(within(results).getAllByTestId("finding-dismiss-menu")[0]);
    fireEvent.click(screen.getByTestId("dismiss-repo"));
    await waitFor(() => expect(written).toHaveLength(2));
    expect(written.map((w) => w.repoPath)).toEqual(["/other", "/r"]);
    // The other repository's review kept its own dismissal.
    expect(useReviewStore.getState().reviewsByRepo["/other"].comments[0].dismissed).toBe(true);
  });

  it("writes the fix into the reviewed repository even when another one came into view with the dialog open", async () => {
    const results = await runReview();
    const writes: Record<string, any>[] = [];
    handlers.write_repo_file_text = (args) => (writes.push(args), null);
    const reads: string[] = [];
    handlers.read_repo_file_text = (args) => (reads.push(args.repoPath), FILE);
    fireEvent.click(within(results).getAllByTestId("finding-apply")[0]);
    const apply = await screen.findByTestId("apply-fix-apply");
    await waitFor(() => expect((apply as HTMLButtonElement).disabled).toBe(false));
    await showRepo(OTHER);
    const statusReads = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "get_working_dir_status").length;
    const before = statusReads();
    await act(async () => fireEvent.click(screen.getByTestId("apply-fix-apply")));
    await waitFor(() => expect(writes).toHaveLength(1));
    expect(reads).toEqual(["/r"]);
    expect(writes[0]).toMatchObject({ repoPath: "/r", filePath: "src/auth.ts", reviewedLine: 2, reviewedText: "  if (!token) return true;" });
    expect(useReviewStore.getState().reviewsByRepo["/r"].comments[0].applied).toBe(true);
    // The repository in view is not the one written: its file list is not touched for it.
    expect(statusReads()).toBe(before);
  });

  it("refuses the fix, writing nothing, when the file no longer holds the reviewed code where it lands", async () => {
    const results = await runReview();
    const writes: Record<string, any>[] = [];
    handlers.write_repo_file_text = (args) => (writes.push(args), null);
    handlers.read_repo_file_text = () => FILE.replace("return true;", "return null;");
    fireEvent.click(within(results).getAllByTestId("finding-apply")[0]);
    const apply = await screen.findByTestId("apply-fix-apply");
    await waitFor(() => expect((apply as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(apply);
    expect((await screen.findByTestId("apply-fix-error")).textContent).toBe(
      "Could not apply the fix: The file no longer holds the reviewed code at line 2. Nothing was written: review the change again or adjust the line range.",
    );
    expect(writes).toEqual([]);
    expect(useReviewStore.getState().currentReview!.comments[0].applied).toBeFalsy();
  });
});
