// What the five built-in providers share: the review (agent loop first, then
// one request), the follow-up, the connection test, the model list and cost.
import { useSettingsStore } from "../../settings/settingsStore";
import type { FollowUpContext, FollowUpResult, ReviewRequest, ReviewResult } from "../reviewExchange";
import { runAgenticApiReview, type AgentAdapter } from "../agentLoop";
import { costOf, getSelectedModel, modelPricing, PROVIDER_INFO, type ModelInfo } from "../modelCatalogue";
import { buildFollowUpPrompt, buildRequestReviewPrompt, getFollowUpSystemPrompt, getSystemPrompt } from "../prompts";
import type { BuiltInProviderKey } from "../providerHosts";
import { providerHttpError } from "../providerErrors";
import { isSuccessStatus, providerRequest, replyJson } from "../providerTransport";
import { readReviewAnswer } from "../reviewAnswer";
import { FOLLOW_UP_MAX_TOKENS, resolveTunables, REVIEW_MAX_TOKENS, tunableTimeoutMs, type ResolvedTunables } from "../tunables";
import type { AiProvider } from "./providerTypes";
import { WaitLimit } from "../../lib/waitLimit";

/** A single request waits at most this long unless the provider's tunables say otherwise. */
export const SINGLE_REQUEST_LIMIT = new WaitLimit(120_000);
export const MODEL_LIST_LIMIT = new WaitLimit(10_000);

export type Json = Record<string, unknown>;
export const asObject = (value: unknown): Json =>
  value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Json) : {};
export const asList = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
export const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** One single request as a provider builds it. */
export interface ChatExchange {
  systemPrompt: string;
  prompt: string;
  maxTokens: number;
  tunables: ResolvedTunables;
  model: string;
}

/** The reply of a single request, read by the provider. */
export interface ChatReply {
  text: string;
  inputTokens: number;
  outputTokens: number;
  totalTokens: number;
}

export interface BuiltInSpec {
  key: BuiltInProviderKey;
  label: string;
  tunablesId: string;
  /** The request of one exchange: address, headers and body. */
  request(exchange: ChatExchange, apiKey: string): { url: string; headers: Record<string, string>; body: unknown };
  /** The text and counts of a 2xx reply; throws its "No content" text when there is none. */
  readReply(reply: Json): ChatReply;
  agentAdapter(apiKey: string): AgentAdapter;
  testRequest(apiKey: string): { url: string; headers: Record<string, string>; body: unknown };
  modelList: { url: string; headers(apiKey: string): Record<string, string>; read(reply: Json): ModelInfo[] };
}


async function exchange(spec: BuiltInSpec, chat: ChatExchange, apiKey: string, signal?: AbortSignal): Promise<ChatReply> {
  const { url, headers, body } = spec.request(chat, apiKey);
  const reply = await providerRequest({
    url,
    method: "POST",
    headers: { "Content-Type": "application/json", ...headers },
    body: JSON.stringify(body),
    timeoutMs: tunableTimeoutMs(chat.tunables) ?? SINGLE_REQUEST_LIMIT.stretched(),
    signal,
  });
  if (!isSuccessStatus(reply.status)) throw providerHttpError(spec.label, reply);
  return spec.readReply(asObject(replyJson(reply)));
}

export function createBuiltInProvider(spec: BuiltInSpec): AiProvider {
  const estimateCost = (inputTokens: number, outputTokens: number) =>
    costOf(modelPricing(spec.key, getSelectedModel(spec.key)), inputTokens, outputTokens);

  return {
    name: spec.key,
    displayName: PROVIDER_INFO[spec.key].displayName,
    estimateCost,

    async reviewCode(request: ReviewRequest, apiKey: string): Promise<ReviewResult> {
      const model = getSelectedModel(spec.key);
      const agentic = await runAgenticApiReview({
        request,
        model,
        providerLabel: spec.label,
        tunablesId: spec.tunablesId,
        adapter: spec.agentAdapter(apiKey),
        estimateCost,
      });
      if (agentic) return agentic;
      const { language } = useSettingsStore.getState();
      const qaRequested = !!request.includeQAReport;
      const tunables = resolveTunables(spec.tunablesId);
      const prompt = buildRequestReviewPrompt(request, request.profileInstructions ?? "", language);
      const reply = await exchange(
        spec,
        { systemPrompt: getSystemPrompt(language, qaRequested), prompt, maxTokens: tunables.maxOutputTokens ?? REVIEW_MAX_TOKENS, tunables, model },
        apiKey,
        request.signal,
      );
      return readReviewAnswer(reply.text, qaRequested, reply.totalTokens, estimateCost(reply.inputTokens, reply.outputTokens));
    },

    async sendFollowUp(context: FollowUpContext, apiKey: string): Promise<FollowUpResult> {
      const { language } = useSettingsStore.getState();
      const tunables = resolveTunables(spec.tunablesId);
      const reply = await exchange(
        spec,
        {
          systemPrompt: getFollowUpSystemPrompt(language),
          prompt: buildFollowUpPrompt(context, language),
          maxTokens: tunables.maxOutputTokens ?? FOLLOW_UP_MAX_TOKENS,
          tunables,
          model: getSelectedModel(spec.key),
        },
        apiKey,
      );
      return { content: reply.text, tokensUsed: reply.totalTokens, estimatedCost: estimateCost(reply.inputTokens, reply.outputTokens) };
    },

    async testConnection(apiKey: string): Promise<boolean> {
      try {
        const { url, headers, body } = spec.testRequest(apiKey);
        const reply = await providerRequest({
          url,
          method: "POST",
          headers: { "Content-Type": "application/json", ...headers },
          body: JSON.stringify(body),
          timeoutMs: SINGLE_REQUEST_LIMIT.stretched(),
        });
        return isSuccessStatus(reply.status);
      } catch {
        return false;
      }
    },

    async fetchModels(apiKey: string): Promise<ModelInfo[]> {
      const reply = await providerRequest({
        url: spec.modelList.url,
        method: "GET",
        headers: spec.modelList.headers(apiKey),
        timeoutMs: MODEL_LIST_LIMIT.stretched(),
      });
      if (!isSuccessStatus(reply.status)) throw new Error(`API error: ${reply.status}`);
      return spec.modelList.read(asObject(replyJson(reply))).sort((a, b) => a.name.localeCompare(b.name));
    },
  };
}

/** The text and counts of a chat-completions reply (OpenAI, DeepSeek, Mistral). */
export function readChatCompletion(reply: Json, noContent: string): ChatReply {
  const message = asObject(asObject(asList(reply.choices)[0]).message);
  if (typeof message.content !== "string") throw new Error(noContent);
  const usage = asObject(reply.usage);
  return {
    text: message.content,
    inputTokens: count(usage.prompt_tokens),
    outputTokens: count(usage.completion_tokens),
    totalTokens: count(usage.total_tokens),
  };
}

/** Every `data` entry as {id, name = id}, optionally filtered by id. */
export function readDataModels(reply: Json, keep: (id: string) => boolean = () => true): ModelInfo[] {
  return asList(reply.data)
    .map(asObject)
    .filter((entry) => typeof entry.id === "string" && keep(entry.id))
    .map((entry) => ({ id: entry.id as string, name: entry.id as string }));
}
