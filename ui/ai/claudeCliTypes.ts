// The records of the Claude Code commands: the options the page sends and the events
// a run streams; the replies are the back-end's records.
export type {
  AgenticReviewResult,
  ClaudeAuthStatus,
  ClaudeCliStatus,
  ClaudeModelInfo,
  ClaudeSendResult,
  ClaudeUsage,
} from "../lib/records.generated";

export interface AgenticReviewOptions {
  repoPath: string;
  prompt: string;
  model?: string;
  maxTurns?: number;
  timeoutMs?: number;
  /** Repository files the program may not read (they hold a credential the scan found). */
  denyPaths?: string[];
}

export interface AgenticReviewEvent {
  event: "activity";
  data: { tool: string; detail: string };
}

export interface ClaudeSendOptions {
  prompt: string;
  systemPrompt?: string;
  model?: string;
  timeoutMs?: number;
  outputFormat?: string;
  workingDir?: string;
  explore?: boolean;
  /** With `explore`: repository files the program may not read. */
  denyPaths?: string[];
}

export type ClaudeStreamEvent =
  | { event: "chunk"; data: { content: string } }
  | { event: "done"; data: Record<string, never> }
  | { event: "error"; data: { message: string } };
