import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import type { Channel } from "../lib/channel";
import { claudeCliService, mapClaudeCliError } from "./claudeCliService";
import { useClaudeCli } from "./useClaudeCli";

const NOT_FOUND = "Claude Code CLI not found. Install with: npm install -g @anthropic-ai/claude-code";

describe("mapClaudeCliError", () => {
  it.each([
    [NOT_FOUND, "NOT_INSTALLED", "Claude Code CLI is not installed."],
    ["upstream 404 not found", "NOT_INSTALLED", "Claude Code CLI is not installed."],
    ["Please authenticate Claude Code first.", "NOT_AUTHENTICATED", "Please authenticate Claude Code first."],
    ["HTTP 429", "RATE_LIMITED", "Rate limited. Please wait before trying again."],
    ["Request timed out. Try a smaller prompt or increase timeout in settings.", "TIMEOUT", "Request timed out."],
    ["Request timed out", "UNKNOWN", "Request timed out"],
    ["connection reset", "NETWORK", "Network error. Check your internet connection."],
    ["", "UNKNOWN", "An unknown error occurred"],
  ])("%s", (text, code, message) => {
    expect(mapClaudeCliError(text)).toMatchObject({ code, message });
    expect(mapClaudeCliError(new Error(text)).code).toBe(code);
  });
});

describe("claudeCliService", () => {
  beforeEach(() => {
    invokeMock.mockReset();
  });

  it.each([
    ["Please authenticate Claude Code first. Click 'Authenticate' to sign in.", false, "Please authenticate Claude Code first."],
    ["Rate limited. Please wait a moment before trying again.", true, "Rate limited. Please wait before trying again."],
  ])("verifyAuth after %s", async (failure, authenticated, error) => {
    invokeMock.mockImplementation(async () => {
      throw failure;
    });
    expect(await claudeCliService.verifyAuth()).toEqual({ authenticated, verified: false, error });
  });

  it("streams chunks, then done", async () => {
    invokeMock.mockImplementation(async (...call: unknown[]) => {
      const channel = (call[1] as Record<string, unknown>).onEvent as Channel;
      channel.deliver({ index: 1, message: { event: "done", data: {} } });
      channel.deliver({ index: 0, message: { event: "chunk", data: { content: "Hi" } } });
      return null;
    });
    const seen: string[] = [];
    await claudeCliService.sendStreaming({ prompt: "p" }, (c) => seen.push(c), () => seen.push("done"));
    expect(seen).toEqual(["Hi", "done"]);
  });
});

describe("useClaudeCli", () => {
  beforeEach(() => {
    invokeMock.mockReset();
  });

  it("cancelling a stream ends its program, named by the id the stream was started with", async () => {
    let endStream: (() => void) | undefined;
    invokeMock.mockImplementation(async (cmd: string, args?: Record<string, unknown>) => {
      if (cmd === "send_to_claude_streaming") return new Promise((done) => (endStream = () => done(null)));
      if (cmd === "cancel_claude_stream") {
        endStream?.();
        return null;
      }
      return { available: true, version: "1", cliPath: "claude", error: null, authenticated: true, verified: false, args };
    });
    const { result } = renderHook(() => useClaudeCli());
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    let sending!: Promise<unknown>;
    act(() => {
      sending = result.current.sendPrompt("p", { streaming: true, onChunk: () => undefined });
    });
    await waitFor(() => expect(result.current.isStreaming).toBe(true));
    act(() => result.current.cancelStream());
    await sending;
    const started = invokeMock.mock.calls.find((c) => c[0] === "send_to_claude_streaming")![1] as Record<string, unknown>;
    const cancelled = invokeMock.mock.calls.find((c) => c[0] === "cancel_claude_stream")![1];
    expect(cancelled).toEqual({ requestId: started.requestId });
    expect(result.current.isStreaming).toBe(false);
  });

  it("checks both statuses at once and maps a missing program", async () => {
    invokeMock.mockImplementation(async (cmd: string) =>
      cmd === "check_claude_cli"
        ? { available: false, version: null, cliPath: null, error: NOT_FOUND }
        : { authenticated: false, verified: false, error: NOT_FOUND },
    );
    const { result } = renderHook(() => useClaudeCli());
    expect(result.current.isLoading).toBe(true);
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.error).toEqual({
      code: "NOT_INSTALLED",
      message: "Claude Code CLI is not installed.",
      action: "Install with: npm install -g @anthropic-ai/claude-code",
    });
    expect(result.current.isAuthenticated).toBe(false);
  });

  it("drops chunks after cancelStream", async () => {
    let channel: Channel | undefined;
    invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown> = {}) => {
      if (cmd === "send_to_claude_streaming") {
        channel = args.onEvent as Channel;
        return new Promise(() => {});
      }
      return cmd === "check_claude_cli" ? { available: true, version: "1", cliPath: "/c", error: null } : { authenticated: true, verified: false, error: null };
    });
    const { result } = renderHook(() => useClaudeCli());
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    const chunks: string[] = [];
    act(() => void result.current.sendPrompt("p", { streaming: true, onChunk: (c) => chunks.push(c) }));
    await waitFor(() => expect(channel).toBeDefined());
    act(() => void channel!.deliver({ index: 0, message: { event: "chunk", data: { content: "one" } } }));
    act(() => result.current.cancelStream());
    act(() => void channel!.deliver({ index: 1, message: { event: "chunk", data: { content: "two" } } }));
    expect(chunks).toEqual(["one"]);
    expect(result.current.isStreaming).toBe(false);
  });
});
