import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { isPlainHttpAllowed } from "./addressPolicy";
import { executeAgentTool } from "./agentTools";
import { runOpenAiStyleLoop, EXPLORATION_LIMIT_MESSAGE } from "./agentLoop";
import { callOpenAiCompatible, chatCompletionsUrl, extractByPath } from "./customProviders";
import { costOf, getSelectedModel, modelPricing } from "./modelCatalogue";
import { resolveTunables, tunableTimeoutMs } from "./tunables";

beforeEach(() => {
  invokeMock.mockReset();
  useSettingsStore.setState(defaultSettings());
});

describe("tunables", () => {
  it("an untouched provider is balanced; stored fields survive a preset and return with custom", () => {
    expect(resolveTunables("claude-api")).toEqual({ preset: "balanced", thinking: true });
    useSettingsStore.setState({ providerTunables: { openai: { effortPreset: "thorough", maxTurns: 40 } } });
    expect(resolveTunables("openai")).toMatchObject({ preset: "thorough", maxTurns: 24, timeoutSec: 240 });
    useSettingsStore.setState({ providerTunables: { openai: { effortPreset: "custom", maxTurns: 40 } } });
    expect(resolveTunables("openai")).toEqual({ preset: "custom", maxTurns: 40 });
    expect(resolveTunables("some-custom-id")).toEqual({ preset: "balanced" });
  });

  it("typed values are rounded and clamped where they are resolved", () => {
    useSettingsStore.setState({
      providerTunables: { openai: { maxTurns: -3, maxOutputTokens: 1000.6, timeoutSec: 12.4, temperature: 7, thinkingBudget: -9.2 } },
    });
    expect(resolveTunables("openai")).toEqual({ preset: "custom", maxTurns: 0, maxOutputTokens: 1001, timeoutSec: 12, temperature: 2, thinkingBudget: -1 });
    useSettingsStore.setState({ providerTunables: { openai: { maxTurns: 2.6, timeoutSec: -5 } } });
    const resolved = resolveTunables("openai");
    expect(resolved.maxTurns).toBe(3);
    expect(tunableTimeoutMs(resolved)).toBeUndefined();
  });
});

describe("models and costs", () => {
  it("prices with the catalogue, else the provider's fallback; applies DeepSeek aliases", () => {
    expect(costOf(modelPricing("claude", "claude-sonnet-4-6"), 1234, 567)).toBe(0.0122);
    expect(modelPricing("gemini", getSelectedModel("gemini"))).toEqual({ input: 0.15, output: 0.6 });
    useSettingsStore.setState({ providerModels: { deepseek: "__custom__" }, customModelIds: { deepseek: "deepseek-reasoner" } });
    expect(getSelectedModel("deepseek")).toBe("deepseek-v4-pro");
  });
});

describe("custom providers", () => {
  it("addresses chat completions and reads only the reply's own fields", () => {
    expect(chatCompletionsUrl("http://localhost:11434/v1/")).toBe("http://localhost:11434/v1/chat/completions");
    expect(chatCompletionsUrl("https://x.example/v1/chat/completions")).toBe("https://x.example/v1/chat/completions");
    expect(extractByPath({ data: { choices: [{ text: 42 }] } }, "data.choices[0].text")).toBe("42");
    expect(extractByPath({}, "constructor")).toBeUndefined();
    expect(extractByPath({ a: {} }, "a.toString")).toBeUndefined();
    expect(extractByPath([], "length")).toBe("0");
  });

  it.each([
    ["http://localhost:8080/v1", true],
    ["http://127.0.0.1/v1", true],
    ["http://192.168.1.20:1234", true],
    ["http://10.0.0.5", true],
    ["http://172.20.0.1", true],
    ["http://[::1]:8080", true],
    ["http://172.32.0.1", false],
    ["http://api.example.com/v1", false],
    ["http://8.8.8.8", false],
  ])("plain http to %s allowed: %s", (url, allowed) => {
    expect(isPlainHttpAllowed(url)).toBe(allowed);
  });

  it("refuses to send a key over plain http to a public host", async () => {
    const record = { id: "p", name: "P", format: "openai" as const, endpointUrl: "http://api.example.com/v1", model: "m", apiKey: "k" };
    await expect(callOpenAiCompatible(record, "s", "u", 10)).rejects.toThrow("Plain http is only allowed to loopback and private addresses");
    expect(invokeMock.mock.calls.map((c) => c[0])).not.toContain("provider_http_request");
  });
});

describe("agent tools and loop", () => {
  it("tool results lose the redacted values; failures become texts", async () => {
    invokeMock.mockImplementation(async (cmd: string) => {
      if (cmd === "repo_read_file") return "    1| const key = 'abcdefgh1234';\n";
      throw "Search pattern must not be empty";
    });
    expect(await executeAgentTool("/r", "read_file", { path: "a.ts", offset: 0.5 }, ["abcdefgh1234"])).toBe("    1| const key = '[REDACTED-SECRET]';\n");
    expect(invokeMock.mock.calls.find((c) => c[0] === "repo_read_file")?.[1]).toEqual({ repoPath: "/r", filePath: "a.ts", offset: 1, limit: null });
    expect(await executeAgentTool("/r", "grep_repo", { pattern: " " })).toBe("Error: Search pattern must not be empty");
    expect(await executeAgentTool("/r", "rm_rf", {})).toBe('Error: unknown tool "rm_rf"');
  });

  it("with no turns left it asks once, without tools, after the exploration-limit message", async () => {
    const bodies: Record<string, unknown>[] = [];
    invokeMock.mockImplementation(async (_cmd: string, args: Record<string, unknown>) => {
      bodies.push(JSON.parse(String(args.body)));
      return { status: 200, headers: {}, body: JSON.stringify({ choices: [{ message: { content: "done" } }] }) };
    });
    const result = await runOpenAiStyleLoop(
      { model: "m", systemPrompt: "s", userPrompt: "u", maxTokens: 10, maxTurns: 0, repoPath: "/r", providerLabel: "X" },
      { kind: "openai", url: "https://x.example/v1/chat/completions", headers: {}, maxTokensParam: "max_tokens" },
    );
    expect(result.content).toBe("done");
    expect(bodies).toHaveLength(1);
    expect(bodies[0].tool_choice).toBe("none");
    expect((bodies[0].messages as { content: string }[]).at(-1)?.content).toBe(EXPLORATION_LIMIT_MESSAGE);
  });
});
