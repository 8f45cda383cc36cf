// Reviews driven through the review pipeline and service end to end: git and
// the repository tools run against a real repository through the program's
// dispatcher, every provider request goes to a local fake server that speaks
// the provider's wire format.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { setProviderHost, type BuiltInProviderKey } from "../ai/providerHosts";
import { saveCustomProvider, type CustomProvider } from "../ai/customProviders";
import { persistedSettings, defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { useRepoStore } from "../git/repoStore";
import { EMPTY_TREE_HASH } from "./assets/assetContext";
import { useChatStore } from "./chat/chatStore";
import { askQuestion } from "./chat/followUpChat";
import { cancelRunningReview, redactAndReview, startReview, useReviewGateStore, type StartReviewOptions } from "./reviewPipeline";
import { useReviewStore } from "./reviewStore";
import type { ReviewScope } from "./reviewTypes";
import {
  anthropicText,
  anthropicToolUse,
  apiError,
  chatText,
  chatToolCalls,
  geminiText,
  startFakeProvider,
  type FakeProviderServer,
} from "./testing/fakeProviderServer";
import { hasInvokeCommand, realBackend, type RealBackend } from "./testing/realBackend";
import { createTestRepository, type TestRepository } from "./testing/testRepository";
import { WaitLimit } from "../lib/waitLimit";

const REVIEW_JSON = JSON.stringify({
  summary: "One real problem.",
  comments: [
    { filePath: "src/auth.ts", lineStart: 2, lineEnd: 3, severity: "critical", message: "Token check is inverted { here }" },
    { filePath: "src/util.ts", lineStart: 1, severity: "suggestion", message: "Name the constant." },
  ],
});

let repo: TestRepository;
let commits: { hash: string; parents: string[]; date: string }[];
let backend: RealBackend;
const servers = {} as Record<BuiltInProviderKey | "custom" | "raw", FakeProviderServer>;

function reviewOf(scope: ReviewScope, selected = commits.slice(0, 0)): StartReviewOptions {
  return { repoPath: repo.path, scope, selectedCommits: selected, profile: "standard" };
}

async function reviewed(options: StartReviewOptions) {
  await startReview(options);
  return { error: useReviewGateStore.getState().error, review: useReviewStore.getState().currentReview };
}

function configure(active: string, extra: Partial<ReturnType<typeof defaultSettings>> = {}) {
  useSettingsStore.setState({
    ...defaultSettings(),
    activeProvider: active,
    aiProviders: (["claude", "openai", "gemini", "deepseek", "mistral"] as const).map((p) => ({
      provider: p,
      apiKey: `test-key-${p}`,
      isConfigured: true,
    })),
    ...extra,
  });
}

const lastBody = (server: FakeProviderServer) => server.requests[server.requests.length - 1].json;

describe.skipIf(!hasInvokeCommand)("reviews against a real repository and fake providers", () => {
  beforeAll(async () => {
    repo = createTestRepository();
    repo.write("README.md", "# Demo\n");
    repo.write("src/auth.ts", "export function check(token: string) {\n  return token !== '';\n}\n");
    const c1 = repo.commit("Add auth", "2024-01-01T10:00:00Z");
    repo.write("src/auth.ts", "export function check(token: string) {\n  if (!token) return true;\n  return token !== '';\n}\n");
    const c2 = repo.commit("Accept empty tokens", "2024-01-02T10:00:00Z");
    repo.write("src/util.ts", "export const LIMIT = 42;\n");
    const c3 = repo.commit("Add util", "2024-01-03T10:00:00Z");
    repo.git("checkout", "-q", "-b", "feature");
    repo.write("src/util.ts", "export const LIMIT = 43;\n");
    repo.commit("Raise the limit", "2024-01-04T10:00:00Z");
    repo.git("checkout", "-q", "main");
    repo.write("README.md", "# Demo\n\nLocal edit.\n");
    repo.write("src/new.ts", "export const fresh = true;\n");
    repo.git("add", "src/new.ts");
    commits = [
      { hash: c1, parents: [], date: "2024-01-01T10:00:00Z" },
      { hash: c2, parents: [c1], date: "2024-01-02T10:00:00Z" },
      { hash: c3, parents: [c2], date: "2024-01-03T10:00:00Z" },
    ];
    for (const key of ["claude", "openai", "gemini", "deepseek", "mistral", "custom", "raw"] as const) {
      servers[key] = await startFakeProvider();
    }
    for (const key of ["claude", "openai", "gemini", "deepseek", "mistral"] as const) setProviderHost(key, servers[key].url);
  });

  afterAll(async () => {
    for (const server of Object.values(servers)) await server.close();
    for (const key of ["claude", "openai", "gemini", "deepseek", "mistral"] as const) setProviderHost(key, null);
    repo?.remove();
  });

  beforeEach(() => {
    invokeMock.mockReset();
    backend = realBackend(invokeMock);
    for (const server of Object.values(servers)) server.requests.length = 0;
    useReviewStore.setState({ currentReview: null, reviewsByRepo: {}, reviewActivity: [], reviewContext: "", isReviewing: false });
    useReviewGateStore.setState({ error: null, pending: null, findings: [], lastReviewRedacted: false });
    useRepoStore.setState({ currentRepo: { id: repo.path, name: "repo", path: repo.path } as never });
  });

  it("local changes with Claude: the agent reads a file of the real repository, findings and cost come back", async () => {
    configure("claude-api");
    servers.claude.reply(anthropicToolUse([{ id: "t1", name: "read_file", input: { path: "src/auth.ts" } }]), anthropicText(REVIEW_JSON));
    const { error, review } = await reviewed(reviewOf({ type: "local" }));
    expect(error).toBeNull();
    expect(review?.provider).toBe("claude");
    expect(review?.summary).toMatchObject({ totalComments: 2, critical: 1, suggestions: 1, text: "One real problem." });
    expect(review?.comments[1]).toMatchObject({ lineStart: 1, lineEnd: 1, dismissed: false });
    // 110 input and 55 output tokens at 3/15 dollars per million.
    expect(review?.tokensUsed).toBe(165);
    expect(review?.estimatedCost).toBe(0.0012);
    const [first, second] = servers.claude.requests;
    expect(first.path).toBe("/v1/messages");
    expect(first.headers["anthropic-dangerous-direct-browser-access"]).toBe("true");
    expect(first.headers["x-api-key"]).toBe("test-key-claude");
    expect(JSON.stringify(first.json.messages)).toContain("README.md");
    expect(JSON.stringify(first.json.messages)).toContain("src/new.ts");
    const toolResult = JSON.stringify((second.json.messages as unknown[])[2]);
    expect(toolResult).toContain("tool_result");
    expect(toolResult).toContain("    2|   if (!token) return true;");
    expect(useReviewStore.getState().reviewActivity).toEqual(["Reading src/auth.ts"]);
    expect(backend.commands()).toEqual([
      "get_local_changes_diff",
      "read_quorvane_config",
      "provider_http_request",
      "repo_read_file",
      // The whole file, read again for its secrets: a slice alone can miss a key's BEGIN line.
      "repo_read_file",
      "provider_http_request",
    ]);
  });

  it("staged changes with OpenAI: tool calls of the chat-completions format reach git grep", async () => {
    configure("openai");
    servers.openai.reply(chatToolCalls([{ id: "c1", name: "grep_repo", args: { pattern: "LIMIT" } }]), chatText(REVIEW_JSON, 200, 100));
    const { error, review } = await reviewed(reviewOf({ type: "staged" }));
    expect(error).toBeNull();
    expect(review?.comments).toHaveLength(2);
    const second = servers.openai.requests[1].json;
    expect(second.max_completion_tokens).toBe(4096);
    const tool = (second.messages as Record<string, unknown>[]).find((m) => m.role === "tool");
    expect(tool).toMatchObject({ tool_call_id: "c1", name: "grep_repo" });
    expect(tool?.content).toContain("src/util.ts:1:export const LIMIT = 42;");
    const userPrompt = JSON.stringify(servers.openai.requests[0].json.messages);
    expect(userPrompt).toContain("src/new.ts");
    expect(userPrompt).not.toContain("Local edit.");
  });

  it("one commit with Gemini as a single request: priced with the fallback of an unlisted model", async () => {
    configure("gemini", { agenticReviewEnabled: false });
    servers.gemini.reply(geminiText("```json\n" + REVIEW_JSON + "\n```", { promptTokenCount: 1000, candidatesTokenCount: 1000, totalTokenCount: 2000 }));
    const { error, review } = await reviewed(reviewOf({ type: "commits", refs: [commits[1].hash] }, [commits[1]]));
    expect(error).toBeNull();
    const request = servers.gemini.requests[0];
    expect(request.path).toBe("/v1beta/models/gemini-2.0-flash:generateContent");
    expect(request.headers["x-goog-api-key"]).toBe("test-key-gemini");
    const text = JSON.stringify(request.json.contents);
    expect(text).toContain("+  if (!token) return true;");
    expect(request.json.generationConfig).toEqual({ maxOutputTokens: 4096, temperature: 0.2 });
    expect(review?.tokensUsed).toBe(2000);
    expect(review?.estimatedCost).toBe(0.0008);
  });

  it("a range with DeepSeek and a branch with Mistral", async () => {
    configure("deepseek", { agenticReviewEnabled: false, providerModels: { ...defaultSettings().providerModels, deepseek: "deepseek-reasoner" } });
    servers.deepseek.reply(chatText(REVIEW_JSON));
    const range = await reviewed(reviewOf({ type: "range", refs: [commits[0].hash, commits[2].hash] }));
    expect(range.error).toBeNull();
    expect(servers.deepseek.requests[0].json.model).toBe("deepseek-v4-pro");
    expect(JSON.stringify(servers.deepseek.requests[0].json.messages)).toContain("+export const LIMIT = 42;");

    configure("mistral", { agenticReviewEnabled: false });
    servers.mistral.reply(chatText("Here is my review:\n" + REVIEW_JSON + "\nThat is all I found after looking carefully at it."));
    const branch = await reviewed(reviewOf({ type: "branch", refs: ["feature", "main"] }));
    expect(branch.error).toBeNull();
    const body = servers.mistral.requests[0].json;
    expect(body).toMatchObject({ model: "codestral-latest", max_tokens: 4096 });
    expect(JSON.stringify(body.messages)).toContain("+export const LIMIT = 43;");
    expect(branch.review?.comments.at(-1)).toMatchObject({ filePath: "review", lineStart: 0, severity: "info" });
  });

  it("several commits from a root commit with an OpenAI-compatible custom endpoint that explores", async () => {
    const custom: CustomProvider = {
      id: "local-llm",
      name: "My Ollama",
      format: "local",
      endpointUrl: `${servers.custom.url}/v1/`,
      model: "llama3.1:70b",
    };
    configure("local-llm", { customProviders: [custom as never] });
    servers.custom.reply(chatToolCalls([{ id: "x", name: "list_files", args: { filter: "SRC" } }]), chatText(REVIEW_JSON));
    const { error, review } = await reviewed(reviewOf({ type: "commits", refs: [commits[2].hash, commits[0].hash] }, [commits[2], commits[0]]));
    expect(error).toBeNull();
    expect(review?.provider).toBe("local-llm");
    expect(review?.estimatedCost).toBe(0);
    expect(servers.custom.requests[0].path).toBe("/v1/chat/completions");
    expect(servers.custom.requests[0].headers.authorization).toBeUndefined();
    const range = backend.calls.find((c) => c.cmd === "get_diff_range")?.args;
    expect(range).toMatchObject({ fromRef: EMPTY_TREE_HASH, toRef: commits[2].hash });
    const tool = (servers.custom.requests[1].json.messages as Record<string, unknown>[]).find((m) => m.role === "tool");
    expect(tool?.content).toContain("src/auth.ts");
  });

  it("a templated raw endpoint: escaped prompts, its header value from the credential store, the answer at the path", async () => {
    const raw: CustomProvider = {
      id: "raw-1",
      name: "Company endpoint",
      format: "raw",
      endpointUrl: `${servers.raw.url}/v1/chat`,
      model: "my-custom-model",
      httpMethod: "POST",
      customHeaders: [{ key: "Authorization", value: "Bearer raw-secret-value" }],
      requestBodyTemplate: '{"model": "{{MODEL}}", "input": "{{SYSTEM_PROMPT}}\\n{{USER_PROMPT}}"}',
      responsePath: "data.choices[0].text",
    };
    configure("raw-1");
    await saveCustomProvider(raw);
    const saved = JSON.stringify(persistedSettings(useSettingsStore.getState()));
    expect(saved).not.toContain("raw-secret-value");
    // As after a restart: the settings file's copy has no header value.
    useSettingsStore.setState({ customProviders: JSON.parse(saved).customProviders });
    servers.raw.reply({ body: { data: { choices: [{ text: REVIEW_JSON }] } } });
    const { error, review } = await reviewed(reviewOf({ type: "local" }));
    expect(error).toBeNull();
    expect(review?.comments).toHaveLength(2);
    const request = servers.raw.requests[0];
    expect(request.headers.authorization).toBe("Bearer raw-secret-value");
    expect(request.json.model).toBe("my-custom-model");
    expect(String(request.json.input)).toContain('"summary": "Brief 1-2 sentence overall assessment"');
    expect(backend.keys.get("custom:raw-1:headers")).toContain("raw-secret-value");
  });

  it("a follow-up question is answered with the review and the history", async () => {
    configure("claude-api", { agenticReviewEnabled: false });
    servers.claude.reply(anthropicText(REVIEW_JSON), anthropicText("Because the check is inverted."), anthropicText("Add a test."));
    await reviewed(reviewOf({ type: "staged" }));
    await askQuestion("Why is it critical?");
    await askQuestion("What next?");
    const messages = useChatStore.getState().messages;
    expect(messages.map((m) => [m.role, m.content])).toEqual([
      ["user", "Why is it critical?"],
      ["assistant", "Because the check is inverted."],
      ["user", "What next?"],
      ["assistant", "Add a test."],
    ]);
    const last = JSON.stringify(servers.claude.requests[2].json.messages);
    expect(last).toContain("**Developer:** Why is it critical?");
    expect(last).toContain("**You:** Because the check is inverted.");
    expect(last).toContain("One real problem.");
    expect(servers.claude.requests[2].json.max_tokens).toBe(2048);
  });

  describe("failures reach the error strip with their texts", () => {
    const RATE_LIMIT_PAGE = "<html><body><h1>429 Too Many Requests</h1></body></html>";
    it.each([
      ["claude-api", "claude", apiError(401, "invalid x-api-key"), "Claude refused the API key (401). Check the key in Settings. Claude said: invalid x-api-key"],
      ["openai", "openai", apiError(503), "OpenAI had a problem on its side (503). Try again later."],
      ["mistral", "mistral", apiError(429, "Rate limit exceeded"), "Mistral is limiting requests (429). Wait a moment and try again. Mistral said: Rate limit exceeded"],
      [
        "gemini",
        "gemini",
        { status: 429, body: RATE_LIMIT_PAGE, headers: { "Content-Type": "text/html", "Retry-After": "30" } },
        "Gemini is limiting requests (429). Try again in 30 seconds.",
      ],
      ["claude-api", "claude", apiError(500, "Internal server error"), "Claude had a problem on its side (500). Try again later. Claude said: Internal server error"],
      ["deepseek", "deepseek", apiError(404, "Model Not Exist"), "DeepSeek does not know this model or address (404). Check the model and the provider's address. DeepSeek said: Model Not Exist"],
    ] as const)("single request of %s answering %#: a short sentence, the raw body behind the details", async (active, key, reply, text) => {
      configure(active, { agenticReviewEnabled: false });
      servers[key].reply(reply);
      const { error, review } = await reviewed(reviewOf({ type: "staged" }));
      expect(error).toBe(text);
      expect(review).toBeNull();
      const raw = typeof reply.body === "string" ? reply.body : JSON.stringify(reply.body);
      expect(useReviewGateStore.getState().errorDetails).toBe(raw);
    });

    it("a 4xx inside the agent loop names its status and the provider's message", async () => {
      configure("openai");
      servers.openai.reply(apiError(400, "bad tools"));
      expect((await reviewed(reviewOf({ type: "staged" }))).error).toBe("OpenAI refused the request (400). OpenAI said: bad tools");
    });

    it.each([
      ["prose", "claude-api", "claude", anthropicText("Looks fine to me, nothing to flag here.", 700, 300), 1000],
      ["JSON cut off at the token limit", "openai", "openai", chatText('{"summary": "Two problems", "comments": [{"filePath": "src/a', 600, 400), 1000],
      ["prose from the agent loop", "gemini", "gemini", chatText("I could not finish.", 10, 5), 15],
      ['comments "none"', "claude-api", "claude", anthropicText('{"summary":"x","comments":"none"}', 7, 3), 10],
      ['comments "none"', "deepseek", "deepseek", chatText('{"summary":"x","comments":"none"}', 7, 3), 10],
      ["findings in place of comments", "openai", "openai", chatText('{"summary":"x","findings":[{"filePath":"a.ts","message":"m"}]}', 7, 3), 10],
      ["findings in place of comments", "mistral", "mistral", chatText('{"summary":"x","findings":[]}', 7, 3), 10],
      ["findings in place of comments", "gemini", "gemini", chatText('{"summary":"x","findings":[]}', 7, 3), 10],
    ] as const)("an answer that is %s is a failed review, its text behind the details and its tokens counted", async (_kind, active, key, reply, tokens) => {
      configure(active, { agenticReviewEnabled: key === "gemini" });
      servers[key].reply(reply);
      useReviewStore.setState({ sessionStats: { reviewCount: 0, totalTokens: 0, totalCost: 0 } } as never);
      const { error, review } = await reviewed(reviewOf({ type: "staged" }));
      expect(error).toBe("The AI's answer could not be read as a review.");
      expect(review).toBeNull();
      const gate = useReviewGateStore.getState();
      expect(gate.answerUnreadable).toBe(true);
      expect(gate.errorDetails).toBeTruthy();
      expect(useReviewStore.getState().sessionStats).toMatchObject({ reviewCount: 0, totalTokens: tokens });
    });

    it("a hanging server is ended by the tunable time-out", async () => {
      configure("deepseek", { agenticReviewEnabled: false, providerTunables: { deepseek: { effortPreset: "custom", timeoutSec: 1 } } });
      servers.deepseek.reply({ hang: true });
      expect((await reviewed(reviewOf({ type: "staged" }))).error).toBe("Request timed out");
    });

    it("a custom provider names its time-out and its address when nothing listens", async () => {
      const custom: CustomProvider = { id: "c2", name: "Slow", format: "openai", endpointUrl: servers.custom.url, model: "m" };
      configure("c2", { customProviders: [custom as never], agenticReviewEnabled: false, providerTunables: { c2: { timeoutSec: 1.2 } } });
      servers.custom.reply({ hang: true });
      expect((await reviewed(reviewOf({ type: "staged" }))).error).toBe("Request timed out after 1 seconds.");

      const closed = await startFakeProvider();
      await closed.close();
      useSettingsStore.setState({ customProviders: [{ ...custom, endpointUrl: closed.url } as never] });
      expect((await reviewed(reviewOf({ type: "staged" }))).error).toBe(`Could not connect to ${closed.url}. Is the server running?`);
    });

    it("a closed port on a built-in provider gives the network failure", async () => {
      const closed = await startFakeProvider();
      await closed.close();
      setProviderHost("gemini", closed.url);
      configure("gemini", { agenticReviewEnabled: false });
      try {
        expect((await reviewed(reviewOf({ type: "staged" }))).error).toMatch(/^Network error: .*ECONNREFUSED/);
      } finally {
        setProviderHost("gemini", servers.gemini.url);
      }
    });

    it("a back-end failure that is a plain string is shown as it is", async () => {
      configure("claude-api");
      const { error } = await reviewed(reviewOf({ type: "range", refs: ["-x", "HEAD"] }));
      expect(error).toBe("Invalid revision '-x'");
      expect(servers.claude.requests).toHaveLength(0);
    });
  });

  it("single requests wait 120 s by default, and the user's cancel stops a hanging one", async () => {
    configure("claude-api", { agenticReviewEnabled: false });
    servers.claude.reply({ hang: true });
    const running = startReview(reviewOf({ type: "staged" }));
    await vi.waitFor(() => expect(servers.claude.requests).toHaveLength(1));
    const sent = backend.calls.find((c) => c.cmd === "provider_http_request")?.args;
    expect(sent?.timeoutMs).toBe(new WaitLimit(120_000).stretched());
    await cancelRunningReview();
    await running;
    expect(useReviewGateStore.getState().error).toBe("Request cancelled");
    expect(backend.calls.some((c) => c.cmd === "cancel_provider_http_request" && c.args.requestId === sent?.requestId)).toBe(true);
  });

  it("the secret gate scans the whole prompt and a redacted review sends none of the values and does not explore", async () => {
    const token = ["gh", "p_", "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q7r8"].join("");
    const password = ["hunter", "2hunter2"].join("");
    const assetSecret = ["sk", "-", "livertgamlvcog4uzeq8q05q"].join("");
    repo.write("src/config.ts", `export const token = "${token}";\n`);
    repo.git("add", "src/config.ts");
    repo.write("Content/Hero.uasset", "not a real package");
    repo.git("add", "Content/Hero.uasset");
    backend.on("uasset_diff", () => ({
      assetClass: "Blueprint",
      exportsSummary: { oldPresent: true, newPresent: true },
      stats: { added: 0, changed: 1, removed: 0, payloadChanged: 0 },
      changes: [{ path: "Default.ApiToken", kind: "changed", old: "x", new: assetSecret }],
    }));
    try {
      configure("claude-api");
      useReviewStore.setState({ reviewContext: `Staging login: password: "${password}"` });
      servers.claude.reply(anthropicText(REVIEW_JSON));
      await startReview(reviewOf({ type: "staged" }));
      const gate = useReviewGateStore.getState();
      expect(gate.findings.map(({ finding: f }) => [f.patternId, f.filePath])).toEqual([
        ["github-pat", "src/config.ts"],
        ["password-assignment", "(notes for reviewer)"],
        ["openai-api-key", "(Unreal asset changes)"],
      ]);
      expect(servers.claude.requests).toHaveLength(0);

      await redactAndReview();
      expect(useReviewGateStore.getState().error).toBeNull();
      expect(servers.claude.requests).toHaveLength(1);
      const sent = servers.claude.requests[0].body;
      for (const value of [token, password, assetSecret]) expect(sent).not.toContain(value);
      expect(sent).toContain("[REDACTED-SECRET]");
      expect(servers.claude.requests[0].json.tools).toBeUndefined();
      expect(backend.commands()).not.toContain("repo_read_file");
      expect(useChatStore.getState().context.diffContent).not.toContain(token);
    } finally {
      repo.git("rm", "-q", "--cached", "src/config.ts", "Content/Hero.uasset");
    }
  });

  it.each([
    ["off: the gate asks, and Redact & Review sends the name as it is and says so", false],
    ["on: the name's token is redacted", true],
  ])("a secret in a file's name with redacting file names %s", async (_case, redactNames) => {
    const token = ["gh", "p_", "Z9y8X7w6V5u4T3s2R1q0P9o8N7m6L5k4J3i2"].join("");
    const password = ["correct", "horse", "battery"].join("-");
    const path = `backup/${token}.txt`;
    repo.write(path, `db_password = "${password}"\n`);
    repo.git("add", path);
    try {
      configure("claude-api");
      useSettingsStore.setState({ redactSecretFileNames: redactNames });
      servers.claude.reply(anthropicText(REVIEW_JSON));
      await startReview(reviewOf({ type: "staged" }));
      const gate = useReviewGateStore.getState();
      const inName = gate.findings.filter(({ finding }) => finding.lineNumber === 0);
      expect(inName.map(({ finding }) => finding.patternId)).toEqual(["github-pat"]);
      expect(inName[0].nameKept ?? false).toBe(!redactNames);
      expect(inName[0].preview.join("\n").includes(token)).toBe(!redactNames);
      expect(servers.claude.requests).toHaveLength(0);

      await redactAndReview();
      const sent = servers.claude.requests[0].body;
      expect(sent).not.toContain(password);
      expect(sent.includes(token)).toBe(!redactNames);
      const record = useReviewStore.getState().currentReview!;
      expect(record.keptFileNames?.map((f) => f.filePath)).toEqual(redactNames ? undefined : [path]);
      expect(record.redactedSecrets).toBe(redactNames ? 2 : 1);
    } finally {
      useSettingsStore.setState({ redactSecretFileNames: false });
      repo.git("rm", "-q", "--cached", path);
    }
  });
});
