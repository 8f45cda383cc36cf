// The page's road to the Claude Code commands, and the sorting of their
// failures into a code with a short message and a hint.
import { Channel } from "../lib/channel";
import { command, type CommandArgs } from "../lib/commands";
import type {
  AgenticReviewOptions,
  AgenticReviewResult,
  ClaudeAuthStatus,
  ClaudeSendOptions,
} from "./claudeCliTypes";
import { WaitLimit } from "../lib/waitLimit";

export type ClaudeCliErrorCode = "NOT_INSTALLED" | "NOT_AUTHENTICATED" | "RATE_LIMITED" | "TIMEOUT" | "NETWORK" | "UNKNOWN";

export interface ClaudeCliError {
  code: ClaudeCliErrorCode;
  message: string;
  action?: string;
}

const ERROR_ROWS: { code: ClaudeCliErrorCode; needles: string[]; message: string; action?: string }[] = [
  {
    code: "NOT_INSTALLED",
    needles: ["not installed", "not found"],
    message: "Claude Code CLI is not installed.",
    action: "Install with: npm install -g @anthropic-ai/claude-code",
  },
  {
    code: "NOT_AUTHENTICATED",
    needles: ["authenticate", "log in", "unauthorized", "not logged in"],
    message: "Please authenticate Claude Code first.",
    action: "Click 'Authenticate' to sign in",
  },
  { code: "RATE_LIMITED", needles: ["rate limit", "429"], message: "Rate limited. Please wait before trying again." },
  {
    code: "TIMEOUT",
    needles: ["timeout"],
    message: "Request timed out.",
    action: "Try a smaller prompt or increase timeout in settings",
  },
  { code: "NETWORK", needles: ["network", "connection"], message: "Network error. Check your internet connection." },
];

function errorTextOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (error !== null && typeof error === "object" && "message" in error) return String((error as { message: unknown }).message);
  return error === undefined || error === null ? "" : String(error);
}

export function mapClaudeCliError(error: unknown): ClaudeCliError {
  const text = errorTextOf(error);
  const lower = text.toLowerCase();
  for (const row of ERROR_ROWS) {
    if (row.needles.some((needle) => lower.includes(needle))) {
      return row.action ? { code: row.code, message: row.message, action: row.action } : { code: row.code, message: row.message };
    }
  }
  return { code: "UNKNOWN", message: text || "An unknown error occurred" };
}

type StreamMessage = { event?: string; data?: Record<string, unknown> };

/** How long a short prompt that checks Claude Code answers waits for its reply. */
export const CLI_CHECK_LIMIT = new WaitLimit(30_000);

export const claudeCliService = {
  checkCli: () => command("check_claude_cli"),
  checkAuthStatus: () => command("check_claude_auth_status"),
  listModels: () => command("list_claude_models"),

  async verifyAuth(): Promise<ClaudeAuthStatus> {
    try {
      await command("send_to_claude", {
        options: { prompt: "Reply with exactly: OK", timeoutMs: CLI_CHECK_LIMIT.stretched(), outputFormat: "text" },
      });
      return { authenticated: true, verified: true, error: null };
    } catch (failure) {
      const mapped = mapClaudeCliError(failure);
      return {
        authenticated: mapped.code !== "NOT_AUTHENTICATED" && mapped.code !== "NOT_INSTALLED",
        verified: false,
        error: mapped.message,
      };
    }
  },

  /** With a `requestId`, `cancelRequest` of that id ends the program. */
  send: (options: ClaudeSendOptions, requestId?: string) =>
    command("send_to_claude", requestId === undefined ? { options } : { options, requestId }),

  runAgenticReview(
    options: AgenticReviewOptions,
    onActivity?: (tool: string, detail: string) => void,
    requestId?: string,
  ): Promise<AgenticReviewResult> {
    const onEvent = new Channel<StreamMessage>((message) => {
      if (message?.event === "activity" && onActivity) {
        onActivity(String(message.data?.tool ?? ""), String(message.data?.detail ?? ""));
      }
    });
    const args: CommandArgs<"run_agentic_review"> = { options, onEvent };
    if (requestId !== undefined) args.requestId = requestId;
    return command("run_agentic_review", args);
  },

  /** Ends the program of a running agentic review or one-shot request (with everything it started). */
  cancelRequest: (requestId: string) => command("cancel_claude_request", { requestId }),

  sendStreaming(
    options: ClaudeSendOptions,
    onChunk: (content: string) => void,
    onDone?: () => void,
    onError?: (message: string) => void,
    requestId?: string,
  ): Promise<null> {
    const onEvent = new Channel<StreamMessage>((message) => {
      if (message?.event === "chunk") onChunk(String(message.data?.content ?? ""));
      else if (message?.event === "done") onDone?.();
      else if (message?.event === "error") onError?.(String(message.data?.message ?? ""));
    });
    const args: CommandArgs<"send_to_claude_streaming"> = { options, onEvent };
    if (requestId !== undefined) args.requestId = requestId;
    return command("send_to_claude_streaming", args);
  },

  /** Ends a running stream's program; the stream's call then settles with null. */
  cancelStreaming: (requestId: string) => command("cancel_claude_stream", { requestId }),

  openAuth: () => command("open_claude_auth"),
  mapError: mapClaudeCliError,
};
