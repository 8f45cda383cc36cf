// The repo-aware review of API providers: the page offers the model three
// read-only tools, runs each call through the back-end and feeds the result
// back until the model answers or the turn budget is spent.
import { useSettingsStore } from "../settings/settingsStore";
import type { ReviewRequest, ReviewResult } from "./reviewExchange";
import { AGENT_TOOLS, describeToolActivity, executeAgentTool, parseToolArguments } from "./agentTools";
import { agenticPromptOptions, buildAgenticReviewPrompt, getAgenticSystemPrompt } from "./prompts";
import { providerRequest, replyJson, isSuccessStatus } from "./providerTransport";
import { providerUrl } from "./providerHosts";
import { providerHttpError } from "./providerErrors";
import { readReviewAnswer } from "./reviewAnswer";
import { API_DEFAULT_MAX_TURNS, REVIEW_MAX_TOKENS, resolveTunables, tunableTimeoutMs } from "./tunables";
import { WaitLimit } from "../lib/waitLimit";

export const AGENT_HTTP_LIMIT = new WaitLimit(120_000);
export const EXPLORATION_LIMIT_MESSAGE =
  "You have reached the exploration limit. Provide your final review now in the required JSON format, based on what you have seen.";
export const NO_FINAL_ANSWER = "Agentic review did not produce a final answer";

export type AgentAdapter =
  | { kind: "anthropic"; apiKey: string }
  | { kind: "openai"; url: string; headers: Record<string, string>; maxTokensParam: "max_completion_tokens" | "max_tokens" };

export interface AgentLoopInput {
  model: string;
  systemPrompt: string;
  userPrompt: string;
  maxTokens: number;
  maxTurns: number;
  timeoutMs?: number;
  repoPath: string;
  onActivity?: (text: string) => void;
  providerLabel: string;
  redactedValues?: readonly string[];
  signal?: AbortSignal;
}

export interface AgentLoopResult {
  content: string;
  inputTokens: number;
  outputTokens: number;
}

export interface AgenticReviewArgs {
  request: ReviewRequest;
  model: string;
  providerLabel: string;
  tunablesId: string;
  adapter: AgentAdapter;
  estimateCost: (inputTokens: number, outputTokens: number) => number;
}

type Json = Record<string, unknown>;
const asObject = (value: unknown): Json => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Json) : {});
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** POSTs JSON through the transport; a non-2xx reply fails with a sentence for its status, the body kept. */
export async function postJsonWithTimeout(
  url: string,
  headers: Record<string, string>,
  body: unknown,
  providerLabel: string,
  timeoutMs: number = AGENT_HTTP_LIMIT.stretched(),
  signal?: AbortSignal,
): Promise<Json> {
  const reply = await providerRequest({
    url,
    method: "POST",
    headers: { "Content-Type": "application/json", ...headers },
    body: JSON.stringify(body),
    timeoutMs,
    signal,
  });
  if (!isSuccessStatus(reply.status)) throw providerHttpError(providerLabel, reply);
  return asObject(replyJson(reply));
}

function throwIfCancelled(signal?: AbortSignal): void {
  if (signal?.aborted) throw new Error("Request cancelled");
}

async function runTool(input: AgentLoopInput, name: string, args: Json): Promise<string> {
  throwIfCancelled(input.signal);
  input.onActivity?.(describeToolActivity(name, args));
  return executeAgentTool(input.repoPath, name, args, input.redactedValues);
}

export async function runOpenAiStyleLoop(
  input: AgentLoopInput,
  adapter: Extract<AgentAdapter, { kind: "openai" }>,
): Promise<AgentLoopResult> {
  const tools = AGENT_TOOLS.map((tool) => ({ type: "function", function: { name: tool.name, description: tool.description, parameters: tool.parameters } }));
  const messages: unknown[] = [
    { role: "system", content: input.systemPrompt },
    { role: "user", content: input.userPrompt },
  ];
  let inputTokens = 0;
  let outputTokens = 0;
  for (let turn = 0; turn <= input.maxTurns; turn += 1) {
    const last = turn === input.maxTurns;
    if (last) messages.push({ role: "user", content: EXPLORATION_LIMIT_MESSAGE });
    throwIfCancelled(input.signal);
    const reply = await postJsonWithTimeout(
      adapter.url,
      adapter.headers,
      { model: input.model, [adapter.maxTokensParam]: input.maxTokens, messages, tools, tool_choice: last ? "none" : "auto" },
      input.providerLabel,
      input.timeoutMs,
      input.signal,
    );
    const usage = asObject(reply.usage);
    inputTokens += count(usage.prompt_tokens);
    outputTokens += count(usage.completion_tokens);
    const choices = Array.isArray(reply.choices) ? reply.choices : [];
    const message = asObject(asObject(choices[0]).message);
    const calls = Array.isArray(message.tool_calls) ? message.tool_calls : [];
    if (!last && calls.length > 0) {
      messages.push(message);
      for (const rawCall of calls) {
        const call = asObject(rawCall);
        const fn = asObject(call.function);
        const name = typeof fn.name === "string" ? fn.name : "";
        const content = await runTool(input, name, parseToolArguments(fn.arguments));
        messages.push({ role: "tool", tool_call_id: call.id, name, content });
      }
      continue;
    }
    return { content: typeof message.content === "string" ? message.content : "", inputTokens, outputTokens };
  }
  throw new Error(NO_FINAL_ANSWER);
}

export async function runAnthropicStyleLoop(input: AgentLoopInput, apiKey: string): Promise<AgentLoopResult> {
  const tools = AGENT_TOOLS.map((tool) => ({ name: tool.name, description: tool.description, input_schema: tool.parameters }));
  const messages: unknown[] = [{ role: "user", content: input.userPrompt }];
  const headers = {
    "x-api-key": apiKey,
    "anthropic-version": "2023-06-01",
    "anthropic-dangerous-direct-browser-access": "true",
  };
  let inputTokens = 0;
  let outputTokens = 0;
  for (let turn = 0; turn <= input.maxTurns; turn += 1) {
    const last = turn === input.maxTurns;
    if (last) messages.push({ role: "user", content: EXPLORATION_LIMIT_MESSAGE });
    throwIfCancelled(input.signal);
    const reply = await postJsonWithTimeout(
      providerUrl("claude", "/v1/messages"),
      headers,
      {
        model: input.model,
        max_tokens: input.maxTokens,
        system: input.systemPrompt,
        messages,
        tools,
        tool_choice: { type: last ? "none" : "auto" },
      },
      "Claude",
      input.timeoutMs,
      input.signal,
    );
    const usage = asObject(reply.usage);
    inputTokens += count(usage.input_tokens);
    outputTokens += count(usage.output_tokens);
    const content = Array.isArray(reply.content) ? reply.content.map(asObject) : [];
    const toolUses = content.filter((item) => item.type === "tool_use");
    if (!last && reply.stop_reason === "tool_use" && toolUses.length > 0) {
      messages.push({ role: "assistant", content: reply.content });
      const results: unknown[] = [];
      for (const use of toolUses) {
        const name = typeof use.name === "string" ? use.name : "";
        const result = await runTool(input, name, asObject(use.input));
        results.push({ type: "tool_result", tool_use_id: typeof use.id === "string" ? use.id : "", content: result });
      }
      messages.push({ role: "user", content: results });
      continue;
    }
    const text = content.filter((item) => item.type === "text").map((item) => (typeof item.text === "string" ? item.text : ""));
    return { content: text.join("\n"), inputTokens, outputTokens };
  }
  throw new Error(NO_FINAL_ANSWER);
}

/** The repo-aware review, or undefined when it does not apply (no repository, or the setting is off). */
export async function runAgenticApiReview(args: AgenticReviewArgs): Promise<ReviewResult | undefined> {
  const { request } = args;
  if (!request.repoPath || request.agentic === false) return undefined;
  const language = useSettingsStore.getState().language;
  const userPrompt = buildAgenticReviewPrompt(request.diff, request.profileInstructions ?? "", agenticPromptOptions(request, language));
  const tunables = resolveTunables(args.tunablesId);
  const input: AgentLoopInput = {
    model: args.model,
    systemPrompt: getAgenticSystemPrompt(language),
    userPrompt,
    maxTokens: tunables.maxOutputTokens ?? REVIEW_MAX_TOKENS,
    maxTurns: tunables.maxTurns ?? API_DEFAULT_MAX_TURNS,
    timeoutMs: tunableTimeoutMs(tunables),
    repoPath: request.repoPath,
    onActivity: request.onActivity,
    providerLabel: args.providerLabel,
    redactedValues: request.redactedValues,
    signal: request.signal,
  };
  const loop =
    args.adapter.kind === "anthropic" ? await runAnthropicStyleLoop(input, args.adapter.apiKey) : await runOpenAiStyleLoop(input, args.adapter);
  return readReviewAnswer(
    loop.content,
    !!request.includeQAReport,
    loop.inputTokens + loop.outputTokens,
    args.estimateCost(loop.inputTokens, loop.outputTokens),
  );
}
