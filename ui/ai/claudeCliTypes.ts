// The records of the Claude Code commands.

export interface AgenticReviewOptions {
  repoPath: string;
  prompt: string;
  model?: string;
  maxTurns?: number;
  timeoutMs?: number;
  /** Repository files the program may not read (they hold a credential the scan found). */
  denyPaths?: string[];
}

export interface AgenticReviewResult {
  content: string;
  totalCostUsd: number | null;
  inputTokens: number | null;
  outputTokens: number | null;
  numTurns?: number | null;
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

export interface ClaudeUsage {
  inputTokens: number | null;
  outputTokens: number | null;
}

export interface ClaudeSendResult {
  content: string;
  model: string | null;
  usage: ClaudeUsage | null;
}

export type ClaudeStreamEvent =
  | { event: "chunk"; data: { content: string } }
  | { event: "done"; data: Record<string, never> }
  | { event: "error"; data: { message: string } };

export interface ClaudeCliStatus {
  available: boolean;
  version: string | null;
  cliPath: string | null;
  error: string | null;
}

export interface ClaudeAuthStatus {
  authenticated: boolean;
  verified: boolean;
  error: string | null;
}

export interface ClaudeModelInfo {
  id: string;
  name: string;
  description: string | null;
}
