// Reviews through the Claude Code program: the `invoke` mock answers the
// Claude Code commands as the back-end does (progress on the channel first,
// then the reply).
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import type { Channel } from "../lib/channel";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { useReviewStore } from "./reviewStore";
import { UnreadableAnswerError } from "../ai/reviewAnswer";
import { reviewService } from "./reviewService";
import type { ReviewRequest } from "../ai/reviewExchange";
import { WaitLimit } from "../lib/waitLimit";

const DIFF = "diff --git a/a.ts b/a.ts\n--- a/a.ts\n+++ b/a.ts\n@@ -1 +1 @@\n-x\n+y\n";
const JSON_REPLY = '{"summary":"Fine.","comments":[{"filePath":"a.ts","lineStart":1,"severity":"warning","message":"m"}]}';

type Handler = (args: Record<string, unknown>) => unknown;
let handlers: Record<string, Handler>;
const calls: { cmd: string; args: Record<string, unknown> }[] = [];

beforeEach(() => {
  calls.length = 0;
  // The committed files Claude Code explores hold no secret.
  handlers = { get_diff_range: () => "" };
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown> = {}) => {
    if (!cmd.endsWith("_settings_file")) calls.push({ cmd, args });
    return handlers[cmd] ? handlers[cmd](args) : null;
  });
  useSettingsStore.setState({ ...defaultSettings(), activeProvider: "claude-cli" });
  useReviewStore.setState({ reviewActivity: [] });
});

const request = (extra: Partial<ReviewRequest> = {}): ReviewRequest => ({
  diff: DIFF,
  profile: "standard",
  repoPath: "/repo",
  agentic: true,
  filePaths: ["a.ts"],
  onActivity: (text) => useReviewStore.getState().appendReviewActivity(text),
  ...extra,
});

function emit(channel: unknown, messages: unknown[]) {
  messages.forEach((message, index) => (channel as Channel).deliver({ index, message }));
}

describe("Claude Code reviews", () => {
  it("agentic: the prompt joins system and review prompt, progress streams in, cost and tokens come from the reply", async () => {
    handlers.run_agentic_review = (args) => {
      emit(args.onEvent, [
        { event: "activity", data: { tool: "Read", detail: "a.ts" } },
        { event: "activity", data: { tool: "Grep", detail: "useAuth" } },
        { event: "activity", data: { tool: "Glob", detail: "src/**" } },
        { event: "activity", data: { tool: "Bash", detail: "" } },
        { event: "activity", data: { tool: "WebFetch", detail: "x" } },
      ]);
      return { content: JSON_REPLY, totalCostUsd: 0.0421, inputTokens: 1000, outputTokens: 200, numTurns: 3 };
    };
    useSettingsStore.setState({ providerTunables: { "claude-cli": { effortPreset: "custom", maxTurns: 7.6, timeoutSec: 90.4 } } });
    const result = await reviewService.reviewCode(request());
    const options = calls.find((c) => c.cmd === "run_agentic_review")!.args.options as Record<string, unknown>;
    expect(options).toMatchObject({ repoPath: "/repo", model: "claude-sonnet-4-6", maxTurns: 8, timeoutMs: 90000 });
    expect(String(options.prompt)).toMatch(/^You are Quorvane, an AI code review assistant\. .*\n\n---\n\n## Repository Access\n/s);
    expect(String(options.prompt)).toContain("Files changed in this diff:\n- a.ts\n");
    expect(useReviewStore.getState().reviewActivity).toEqual([
      "Reading a.ts",
      'Searching for "useAuth"',
      "Scanning src/**",
      "Bash",
      "WebFetch: x",
    ]);
    expect(result).toMatchObject({ tokensUsed: 1200, estimatedCost: 0.0421, summary: "Fine." });
  });

  it("one-shot when the agent setting is off: JSON output, 120 s; prose is a failed review that keeps its text and estimated tokens", async () => {
    handlers.send_to_claude = () => ({ content: "Not JSON at all", model: "claude-sonnet-4-6", usage: null });
    const failure = await reviewService.reviewCode(request({ agentic: false })).catch((e: unknown) => e);
    const options = calls.find((c) => c.cmd === "send_to_claude")!.args.options as Record<string, unknown>;
    expect(options).toMatchObject({ outputFormat: "json", timeoutMs: new WaitLimit(120_000).stretched(), model: "claude-sonnet-4-6" });
    expect(String(options.systemPrompt)).toMatch(/^You are Quorvane/);
    expect(failure).toBeInstanceOf(UnreadableAnswerError);
    expect(failure).toMatchObject({
      message: "The AI's answer could not be read as a review.",
      rawAnswer: "Not JSON at all",
      tokensUsed: Math.ceil(DIFF.length / 4) + Math.ceil("Not JSON at all".length / 4),
    });
  });

  it("a failure keeps the back-end's text behind the prefix", async () => {
    handlers.run_agentic_review = () => Promise.reject("Review timed out while exploring the repository");
    await expect(reviewService.reviewCode(request())).rejects.toThrow("CLI review failed: Review timed out while exploring the repository");
  });

  it("cancel ends a running agentic review at once and drops later progress", async () => {
    let channel: unknown;
    handlers.run_agentic_review = (args) => {
      channel = args.onEvent;
      return new Promise(() => {});
    };
    const running = reviewService.reviewCode(request());
    await vi.waitFor(() => expect(channel).toBeDefined());
    await reviewService.cancel();
    await expect(running).rejects.toThrow("CLI review failed: Request cancelled");
    emit(channel, [{ event: "activity", data: { tool: "Read", detail: "late.ts" } }]);
    expect(useReviewStore.getState().reviewActivity).toEqual([]);
  });

  it("a redacted review never lets the program explore", async () => {
    handlers.send_to_claude = () => ({ content: JSON_REPLY, model: null, usage: { inputTokens: 5, outputTokens: 5 } });
    await reviewService.reviewCode(request({ redactedValues: ["abcdefgh"] }));
    expect(calls.map((c) => c.cmd)).toEqual(["send_to_claude"]);
    expect((calls[0].args.options as Record<string, unknown>).workingDir).toBeUndefined();
  });

  it("follow-ups explore the repository with 180 s, without one with 60 s", async () => {
    handlers.send_to_claude = () => ({ content: "Answer", model: null, usage: { inputTokens: 3, outputTokens: 4 } });
    const context = { originalDiff: DIFF, initialReviewSummary: "s", conversationHistory: [], newMessage: "q" };
    expect(await reviewService.sendFollowUp({ ...context, repoPath: "/repo" })).toEqual({ content: "Answer", tokensUsed: 7, estimatedCost: 0 });
    await reviewService.sendFollowUp(context);
    expect(calls.map((c) => c.cmd)).toEqual(["get_diff_range", "send_to_claude", "send_to_claude"]);
    const [withRepo, without] = calls.filter((c) => c.cmd === "send_to_claude").map((c) => c.args.options as Record<string, unknown>);
    expect(withRepo).toMatchObject({ outputFormat: "text", timeoutMs: new WaitLimit(180_000).stretched(), workingDir: "/repo", explore: true });
    expect(without.timeoutMs).toBe(new WaitLimit(60_000).stretched());
    expect(without.workingDir).toBeUndefined();
    handlers.send_to_claude = () => Promise.reject("Rate limited");
    await expect(reviewService.sendFollowUp(context)).rejects.toThrow("Follow-up failed: Rate limited");
  });
});
