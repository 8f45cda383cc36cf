// What leaves the machine after "Redact & Review": every form a credential can
// take in a change, reviewed and then asked about, with the exact requests
// recorded by local fake providers and by a stand-in Claude Code program.
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import { setProviderHost } from "../../ai/providerHosts";
import { useRepoStore } from "../../git/repoStore";
import { scanDiffForSecrets } from "../../secrets/secretScanner";
import { defaultSettings, useSettingsStore } from "../../settings/settingsStore";
import { askQuestion } from "../chat/followUpChat";
import { redactAndReview, startReview, useReviewGateStore } from "../reviewPipeline";
import { useReviewStore } from "../reviewStore";
import { anthropicText, anthropicToolUse, chatText, chatToolCalls, startFakeProvider, type FakeProviderServer } from "../testing/fakeProviderServer";
import { hasInvokeCommand, realBackend } from "../testing/realBackend";
import { keyBlock, keyFileForms, layoutForms, secretForms, type SecretForm } from "../testing/secretForms";
import { createTestRepository, type TestRepository } from "../testing/testRepository";

const REVIEW_JSON = JSON.stringify({ summary: "Fine.", comments: [] });
// Each case runs git, the back-end and two requests; the bound only keeps a stuck case from waiting for ever.
const CASE_LIMIT_MS = 120_000;

// Answers a one-shot request with a review and records the prompt it was given.
const STAND_IN = `#!/bin/sh
here=$(dirname "$0")
case "$1" in
  --version) echo '2.0.0 (stand-in)'; exit 0 ;;
esac
cat > "$here/prompt"
cat "$here/answer.json"
`;

let bin: string;
const servers = {} as Record<"claude" | "openai", FakeProviderServer>;
const repos: TestRepository[] = [];

// The three providers review the same staged change of a form: one repository per form
// serves all three (a review reads the change and writes nothing into the repository).
const staged = new Map<SecretForm, TestRepository>();

function stage(form: SecretForm): TestRepository {
  const kept = staged.get(form);
  if (kept) return kept;
  const repo = createTestRepository();
  repos.push(repo);
  staged.set(form, repo);
  repo.write("README.md", "# Deploy\n");
  for (const [file, text] of Object.entries(form.base)) repo.write(file, text);
  repo.commit("Base", "2024-01-01T10:00:00Z");
  for (const file of Object.keys(form.base)) if (!(file in form.staged)) repo.git("rm", "-q", file);
  for (const [file, text] of Object.entries(form.staged)) repo.write(file, text);
  repo.git("add", "-A");
  return repo;
}

/** Reviews the staged change through the gate, redacted, then asks one follow-up question. */
async function reviewAndAsk(repo: TestRepository) {
  useRepoStore.setState({ currentRepo: { id: repo.path, name: "repo", path: repo.path } as never });
  await startReview({ repoPath: repo.path, scope: { type: "staged" }, selectedCommits: [], profile: "standard" });
  const found = useReviewGateStore.getState().findings.length;
  await redactAndReview();
  const afterReview = useReviewGateStore.getState().error;
  const review = useReviewStore.getState().currentReview;
  return { found, afterReview, review };
}

function expectClean(sent: string, form: SecretForm) {
  for (const secret of form.secrets) expect(sent, `sent ${secret}`).not.toContain(secret);
  for (const kept of form.kept) expect(sent).toContain(kept);
  expect(sent).toContain("[REDACTED-SECRET]");
}

describe.skipIf(!hasInvokeCommand)("nothing a redacted review or its follow-up sends holds a secret", () => {
  beforeAll(async () => {
    for (const key of ["claude", "openai"] as const) {
      servers[key] = await startFakeProvider();
      setProviderHost(key, servers[key].url);
    }
    bin = mkdtempSync(join(tmpdir(), "quorvane-claude-"));
    writeFileSync(join(bin, "claude"), STAND_IN);
    chmodSync(join(bin, "claude"), 0o755);
    writeFileSync(join(bin, "answer.json"), JSON.stringify({ type: "result", result: REVIEW_JSON }));
  }, CASE_LIMIT_MS);

  afterAll(async () => {
    for (const server of Object.values(servers)) await server.close();
    for (const key of ["claude", "openai"] as const) setProviderHost(key, null);
    for (const repo of repos) repo.remove();
    rmSync(bin, { recursive: true, force: true });
  }, CASE_LIMIT_MS);

  beforeEach(() => {
    invokeMock.mockReset();
    realBackend(invokeMock, { env: { ...process.env, PATH: `${bin}:${process.env.PATH}`, HOME: bin } });
    for (const server of Object.values(servers)) server.requests.length = 0;
    useReviewStore.setState({ currentReview: null, reviewsByRepo: {}, reviewActivity: [], reviewContext: "", isReviewing: false });
    useReviewGateStore.setState({ error: null, pending: null, findings: [], lastReviewRedacted: false, lastRedactedValues: [] });
  });

  const cases = secretForms().flatMap((form) => (["claude-api", "openai", "claude-cli"] as const).map((active) => [form.name, active, form] as const));

  it.each(cases)("%s, through %s", async (_name, active, form) => {
    useSettingsStore.setState({
      ...defaultSettings(),
      // Every form leaves nothing, a file's name included, where the user chose to redact names too.
      redactSecretFileNames: true,
      activeProvider: active,
      aiProviders: (["claude", "openai"] as const).map((provider) => ({ provider, apiKey: `test-key-${provider}`, isConfigured: true })),
    });
    servers.claude.reply(anthropicText(REVIEW_JSON), anthropicText("Rotate it."));
    servers.openai.reply(chatText(REVIEW_JSON), chatText("Rotate it."));
    const repo = stage(form);

    const { found, afterReview, review } = await reviewAndAsk(repo);
    expect(found).toBeGreaterThan(0);
    expect(afterReview).toBeNull();
    expect(review?.redactedSecrets).toBe(found);
    const sentReview =
      active === "claude-cli" ? readFileSync(join(bin, "prompt"), "utf8") : (active === "openai" ? servers.openai : servers.claude).requests[0].body;
    expectClean(sentReview, form);

    await askQuestion(`Is ${form.secrets[0]} still used?`);
    const sentFollowUp =
      active === "claude-cli" ? readFileSync(join(bin, "prompt"), "utf8") : (active === "openai" ? servers.openai : servers.claude).requests[1].body;
    expectClean(sentFollowUp, form);
  }, CASE_LIMIT_MS);

  it("the review agent's reads and searches reach the model with every known and found secret redacted", async () => {
    const j = (...parts: string[]) => parts.join("");
    const oldPassword = j("Summer", "2019!mail");
    const dbPassword = j("S3cr3t", "Passw0rd!db");
    const awsSecret = j("wJalrXUtnFEMI/K7MDENG/", "bPxRfiCYzEXAMPLEKE");
    const repo = createTestRepository();
    repos.push(repo);
    repo.write("config/smtp.conf", `host = mail.example.com\nsmtp_password = "${oldPassword}"\n`);
    repo.write("docs/staging.md", `The staging database answers to ${dbPassword} until we rotate it.\n`);
    repo.write("config/db.conf", "host = db.example.com\n");
    repo.write("README.md", "# App\n");
    repo.commit("Base", "2024-01-01T10:00:00Z");
    repo.write("README.md", "# App\n\nNo secret here.\n");
    const commit = repo.commit("Docs", "2024-01-02T10:00:00Z");
    // Uncommitted: what the working-tree panel warns about.
    repo.write("config/db.conf", `host = db.example.com\ndb_password = "${dbPassword}"\naws_secret = ${awsSecret}\n`);
    useRepoStore.setState({ secretFindings: scanDiffForSecrets(repo.git("diff")).findings });
    expect(useRepoStore.getState().secretFindings.map((f) => f.patternId)).toContain("aws-secret-key");

    useSettingsStore.setState({
      ...defaultSettings(),
      activeProvider: "claude-api",
      aiProviders: [{ provider: "claude", apiKey: "test-key-claude", isConfigured: true }],
    });
    servers.claude.reply(
      anthropicToolUse([{ id: "t1", name: "read_file", input: { path: "config/smtp.conf" } }]),
      anthropicToolUse([{ id: "t2", name: "grep_repo", input: { pattern: "password|secret|database" } }]),
      anthropicToolUse([{ id: "t3", name: "read_file", input: { path: "config/db.conf" } }]),
      anthropicToolUse([{ id: "t4", name: "read_file", input: { path: "docs/staging.md" } }]),
      anthropicText(REVIEW_JSON),
    );
    useRepoStore.setState({ currentRepo: { id: repo.path, name: "repo", path: repo.path } as never });
    await startReview({
      repoPath: repo.path,
      scope: { type: "commits", refs: [commit] },
      selectedCommits: [{ hash: commit, parents: [repo.git("rev-parse", `${commit}^`).trim()], date: "2024-01-02T10:00:00Z" }],
      profile: "standard",
    });
    expect(useReviewGateStore.getState()).toMatchObject({ error: null, findings: [] });
    expect(servers.claude.requests).toHaveLength(5);
    const toolResults = servers.claude.requests.slice(1).map((r) => JSON.stringify((r.json.messages as unknown[]).at(-1)));
    for (const sent of toolResults) {
      for (const secret of [oldPassword, dbPassword, awsSecret]) expect(sent).not.toContain(secret);
      expect(sent).toContain("[REDACTED-SECRET]");
    }
    expect(toolResults[0]).toContain("host = mail.example.com");
    expect(toolResults[3]).toContain("until we rotate it");
  }, CASE_LIMIT_MS);

  /** A text as it stands inside a JSON request body. */
  const inJson = (text: string) => JSON.stringify(text).slice(1, -1);

  /** A repository whose history holds every form, committed, and a harmless last commit to review. */
  function committedForms(extra: Record<string, string> = {}): { repo: TestRepository; forms: SecretForm[]; commit: string; parent: string } {
    const forms = [...layoutForms(), ...keyFileForms()];
    const repo = createTestRepository();
    repos.push(repo);
    for (const form of forms) for (const [file, text] of Object.entries(form.staged)) repo.write(file, text);
    for (const [file, text] of Object.entries(extra)) repo.write(file, text);
    repo.write("README.md", "# App\n");
    const parent = repo.commit("Base", "2024-01-01T10:00:00Z");
    repo.write("README.md", "# App\n\nNothing secret.\n");
    const commit = repo.commit("Docs", "2024-01-02T10:00:00Z");
    return { repo, forms, commit, parent };
  }

  async function reviewCommit(repo: TestRepository, commit: string, parent: string) {
    useRepoStore.setState({ currentRepo: { id: repo.path, name: "repo", path: repo.path } as never, secretFindings: [] });
    await startReview({
      repoPath: repo.path,
      scope: { type: "commits", refs: [commit] },
      selectedCommits: [{ hash: commit, parents: [parent], date: "2024-01-02T10:00:00Z" }],
      profile: "standard",
    });
  }

  it.each(["claude-api", "openai"] as const)("every form read whole, read by slices and grepped reaches %s redacted", async (active) => {
    const key = keyBlock("RSA PRIVATE KEY", 77, 13);
    const { repo, forms, commit, parent } = committedForms({ "keys/committed_id_rsa": [...key.block, ""].join("\n") });
    const calls: [string, Record<string, unknown>][] = [
      ...forms.flatMap((form) => Object.keys(form.staged).map((path) => ["read_file", { path }] as [string, Record<string, unknown>])),
      ["read_file", { path: "keys/committed_id_rsa", offset: 3, limit: 6 }],
      ["read_file", { path: "keys/committed_id_rsa", offset: 13, limit: 3 }],
      ["grep_repo", { pattern: "^[A-Za-z0-9+/]{60,}$" }],
      ["grep_repo", { pattern: "^[A-Za-z0-9+/=]{1,30}$" }],
      ["grep_repo", { pattern: "password|secret|://|_live_|xapp|xoxe|whsec|glpat|AWS|LS0t" }],
    ];
    useSettingsStore.setState({
      ...defaultSettings(),
      activeProvider: active,
      aiProviders: (["claude", "openai"] as const).map((provider) => ({ provider, apiKey: `test-key-${provider}`, isConfigured: true })),
    });
    const server = active === "openai" ? servers.openai : servers.claude;
    // All calls in one turn: the tool results come back together in the next request.
    const toolTurn =
      active === "openai"
        ? chatToolCalls(calls.map(([name, input], i) => ({ id: `t${i}`, name, args: input })))
        : anthropicToolUse(calls.map(([name, input], i) => ({ id: `t${i}`, name, input })));
    server.reply(toolTurn, active === "openai" ? chatText(REVIEW_JSON) : anthropicText(REVIEW_JSON));
    await reviewCommit(repo, commit, parent);
    expect(useReviewGateStore.getState()).toMatchObject({ error: null, findings: [] });
    expect(server.requests).toHaveLength(2);
    const sent = server.requests.slice(1).map((r) => r.body);
    const secrets = [...forms.flatMap((f) => f.secrets), ...key.body];
    for (const body of sent) for (const secret of secrets) expect(body, `sent ${secret}`).not.toContain(inJson(secret));
    // What is not secret still arrives: the files' other lines, and the marker where a secret stood.
    const all = sent.join("\n");
    for (const form of forms) for (const kept of form.kept) expect(all).toContain(inJson(kept));
    expect(all).toContain("[REDACTED-SECRET]");
  }, CASE_LIMIT_MS);

  it("a follow-up question pasting any form reaches the provider redacted", async () => {
    const { repo, forms, commit, parent } = committedForms();
    useSettingsStore.setState({
      ...defaultSettings(),
      activeProvider: "openai",
      agenticReviewEnabled: false,
      aiProviders: [{ provider: "openai", apiKey: "test-key-openai", isConfigured: true }],
    });
    const keyLine = keyBlock("RSA PRIVATE KEY", 78).body[3];
    const questions = [
      ...forms.map((form) => `Is this fine?\n${Object.values(form.staged).join("\n")}`),
      `Why is {"password": "ChatJsonPass#77x"} flagged?`,
      `What is this line of my key?\n${keyLine}`,
    ];
    servers.openai.reply(chatText(REVIEW_JSON), ...questions.map(() => chatText("Rotate it.")));
    await reviewCommit(repo, commit, parent);
    expect(useReviewGateStore.getState().error).toBeNull();
    for (const question of questions) await askQuestion(question);
    const sent = servers.openai.requests.slice(1).map((r) => r.body);
    expect(sent).toHaveLength(questions.length);
    const secrets = [...forms.flatMap((f) => f.secrets), "ChatJsonPass#77x", keyLine];
    for (const body of sent) for (const secret of secrets) expect(body, `sent ${secret}`).not.toContain(inJson(secret));
  }, CASE_LIMIT_MS);
});

