// User-defined providers: an OpenAI-compatible service, a local model server
// speaking the same protocol, or any endpoint described by a body template
// and a response path.
import type { CustomProvider as SettingsCustomProvider } from "../settings/aiReviewDefaults";
import { useSettingsStore } from "../settings/settingsStore";
import type { FollowUpContext, FollowUpResult, ParsedReview, ReviewRequest, ReviewResult } from "./reviewExchange";
import { runAgenticApiReview } from "./agentLoop";
import { customProviderKeyId, getApiKey, setApiKey } from "./apiKeys";
import { isPlainHttpAllowed } from "./addressPolicy";
import { buildFollowUpPrompt, buildRequestReviewPrompt, getFollowUpSystemPrompt, getSystemPrompt } from "./prompts";
import type { AiProvider } from "./providers/providerTypes";
import {
  isNetworkFailure,
  isSuccessStatus,
  isTimeoutFailure,
  providerRequest,
  replyJson,
  type HttpMethod,
  type ProviderHttpReply,
} from "./providerTransport";
import { providerHttpError } from "./providerErrors";
import { readReviewAnswer } from "./reviewAnswer";
import { resolveTunables, tunableTimeoutMs } from "./tunables";
import { WaitLimit } from "../lib/waitLimit";

export type CustomFormat = "openai" | "local" | "raw";

export interface CustomHeader {
  key: string;
  value: string;
}

export interface CustomProvider {
  id: string;
  name: string;
  format: CustomFormat;
  endpointUrl: string;
  apiKey?: string;
  model: string;
  httpMethod?: "POST" | "PUT";
  customHeaders?: CustomHeader[];
  requestBodyTemplate?: string;
  responsePath?: string;
  isConfigured?: boolean;
  /** The header values are kept in the credential store, not in the settings file. */
  headersInKeychain?: boolean;
}

export const CUSTOM_FORMATS: Readonly<Record<CustomFormat, string>> = {
  openai: "OpenAI compatible",
  local: "Local AI",
  raw: "Raw HTTP",
};

export const DEFAULT_RAW_BODY_TEMPLATE = `{
  "model": "{{MODEL}}",
  "messages": [
    {"role": "system", "content": "{{SYSTEM_PROMPT}}"},
    {"role": "user", "content": "{{USER_PROMPT}}"}
  ],
  "max_tokens": 4096
}`;
export const DEFAULT_RESPONSE_PATH = "choices[0].message.content";
export const DEFAULT_CUSTOM_HEADER: CustomHeader = { key: "Authorization", value: "Bearer your-api-key" };
export const CUSTOM_DEFAULT_LIMIT = new WaitLimit(60_000);
const DEFAULT_INSTRUCTIONS = "Standard code review. Look for bugs, security issues, and code quality problems.";

/** The credential-store id that holds a raw provider's header values. */
export const customHeadersKeyId = (id: string) => `${customProviderKeyId(id)}:headers`;

export const isCustomProviderId = (id: string | null | undefined): id is string =>
  !!id && !["claude-cli", "claude-api", "openai", "gemini", "deepseek", "mistral"].includes(id);

interface CallResult {
  content: string;
  tokensUsed: number;
}

/** The chat-completions address of an endpoint. */
export function chatCompletionsUrl(endpointUrl: string): string {
  const base = endpointUrl.endsWith("/") ? endpointUrl.slice(0, -1) : endpointUrl;
  return base.endsWith("/chat/completions") ? base : `${base}/chat/completions`;
}

function timeoutMsOf(provider: CustomProvider): number {
  return tunableTimeoutMs(resolveTunables(provider.id)) ?? CUSTOM_DEFAULT_LIMIT.stretched();
}

const BEARER_OVER_HTTP = "Plain http is only allowed to loopback and private addresses";

/** Refuses to send credentials in the clear anywhere but this machine or the private network. */
function checkAddress(url: string): void {
  if (/^http:\/\//i.test(url) && !isPlainHttpAllowed(url)) throw new Error(BEARER_OVER_HTTP);
}

async function send(provider: CustomProvider, url: string, method: HttpMethod, headers: Record<string, string>, body: string, signal?: AbortSignal): Promise<ProviderHttpReply> {
  checkAddress(url);
  const timeoutMs = timeoutMsOf(provider);
  try {
    return await providerRequest({ url, method, headers, body, timeoutMs, signal });
  } catch (failure) {
    if (isTimeoutFailure(failure)) throw new Error(`Request timed out after ${Math.round(timeoutMs / 1000)} seconds.`);
    if (isNetworkFailure(failure)) throw new Error(`Could not connect to ${provider.endpointUrl}. Is the server running?`);
    throw failure;
  }
}

export async function callOpenAiCompatible(
  provider: CustomProvider,
  systemPrompt: string,
  userPrompt: string,
  maxTokens: number,
  signal?: AbortSignal,
): Promise<CallResult> {
  const url = chatCompletionsUrl(provider.endpointUrl);
  const headers: Record<string, string> = { "Content-Type": "application/json" };
  if (provider.apiKey) headers.Authorization = `Bearer ${provider.apiKey}`;
  const body: Record<string, unknown> = {
    model: provider.model,
    messages: [
      { role: "system", content: systemPrompt },
      { role: "user", content: userPrompt },
    ],
    max_tokens: maxTokens,
  };
  const { temperature } = resolveTunables(provider.id);
  if (temperature !== undefined) body.temperature = temperature;
  const reply = await send(provider, url, "POST", headers, JSON.stringify(body), signal);
  if (!isSuccessStatus(reply.status)) throw providerHttpError(provider.name, reply);
  const json = asRecord(replyJson(reply));
  const message = asRecord(asRecord(Array.isArray(json.choices) ? json.choices[0] : undefined).message);
  const usage = asRecord(json.usage);
  return {
    content: typeof message.content === "string" ? message.content : "",
    tokensUsed: typeof usage.total_tokens === "number" ? usage.total_tokens : 0,
  };
}

const asRecord = (value: unknown): Record<string, unknown> =>
  value !== null && typeof value === "object" ? (value as Record<string, unknown>) : {};

/** A text's contents as a JSON string would hold them, without the quotes. */
const jsonEscaped = (text: string) => JSON.stringify(text).slice(1, -1);

export async function callRawHttp(provider: CustomProvider, systemPrompt: string, userPrompt: string, signal?: AbortSignal): Promise<CallResult> {
  if (!provider.requestBodyTemplate) throw new Error("Request body template is required for Raw HTTP format.");
  if (!provider.responsePath) throw new Error("Response path is required for Raw HTTP format.");
  const body = provider.requestBodyTemplate
    .split("{{MODEL}}")
    .join(jsonEscaped(provider.model))
    .split("{{SYSTEM_PROMPT}}")
    .join(jsonEscaped(systemPrompt))
    .split("{{USER_PROMPT}}")
    .join(jsonEscaped(userPrompt));
  const headers: Record<string, string> = { "Content-Type": "application/json" };
  for (const header of provider.customHeaders ?? []) {
    const key = header.key.trim();
    if (!key) continue;
    for (const existing of Object.keys(headers)) if (existing.toLowerCase() === key.toLowerCase()) delete headers[existing];
    headers[key] = header.value;
  }
  const reply = await send(provider, provider.endpointUrl, provider.httpMethod ?? "POST", headers, body, signal);
  if (!isSuccessStatus(reply.status)) throw providerHttpError(provider.name, reply);
  const content = extractByPath(replyJson(reply), provider.responsePath);
  if (content === undefined) {
    throw new Error(`Could not extract response at path '${provider.responsePath}'. Check your response path configuration.`);
  }
  return { content, tokensUsed: 0 };
}

/** The value at a path such as "data.choices[0].text", as text; only the value's own fields count. */
export function extractByPath(value: unknown, path: string): string | undefined {
  let current: unknown = value;
  for (const part of path.replace(/\[(\d+)\]/g, ".$1").split(".")) {
    if (current === null || typeof current !== "object" || !Object.prototype.hasOwnProperty.call(current, part)) return undefined;
    current = (current as Record<string, unknown>)[part];
  }
  if (typeof current === "string") return current;
  if (current === null || current === undefined) return undefined;
  return typeof current === "object" ? JSON.stringify(current) : String(current);
}

export function createCustomProvider(record: CustomProvider): AiProvider {
  const call = (systemPrompt: string, userPrompt: string, maxTokens: number, signal?: AbortSignal) =>
    record.format === "raw"
      ? callRawHttp(record, systemPrompt, userPrompt, signal)
      : callOpenAiCompatible(record, systemPrompt, userPrompt, maxTokens, signal);

  return {
    name: record.id,
    displayName: record.name,
    estimateCost: () => 0,

    async reviewCode(request: ReviewRequest): Promise<ReviewResult> {
      if (record.format !== "raw") {
        const url = chatCompletionsUrl(record.endpointUrl);
        checkAddress(url);
        const agentic = await runAgenticApiReview({
          request,
          model: record.model,
          providerLabel: record.name,
          tunablesId: record.id,
          adapter: {
            kind: "openai",
            url,
            headers: record.apiKey ? { Authorization: `Bearer ${record.apiKey}` } : {},
            maxTokensParam: "max_tokens",
          },
          estimateCost: () => 0,
        });
        if (agentic) return agentic;
      }
      const { language } = useSettingsStore.getState();
      const qaRequested = !!request.includeQAReport;
      const prompt = buildRequestReviewPrompt(request, request.profileInstructions || DEFAULT_INSTRUCTIONS, language);
      const reply = await call(getSystemPrompt(language, qaRequested), prompt, resolveTunables(record.id).maxOutputTokens ?? 4096, request.signal);
      return readReviewAnswer(reply.content, qaRequested, reply.tokensUsed, 0);
    },

    async sendFollowUp(context: FollowUpContext): Promise<FollowUpResult> {
      const { language } = useSettingsStore.getState();
      const reply = await call(
        getFollowUpSystemPrompt(language),
        buildFollowUpPrompt(context, language),
        resolveTunables(record.id).maxOutputTokens ?? 2048,
      );
      return { content: reply.content, tokensUsed: reply.tokensUsed, estimatedCost: 0 };
    },
  };
}

function findCustomProvider(id: string): CustomProvider | undefined {
  return (useSettingsStore.getState().customProviders as unknown as CustomProvider[]).find((p) => p.id === id);
}

async function readStoredHeaderValues(id: string): Promise<Record<string, string>> {
  try {
    const stored = await getApiKey(customHeadersKeyId(id));
    const parsed: unknown = stored ? JSON.parse(stored) : {};
    return parsed !== null && typeof parsed === "object" ? (parsed as Record<string, string>) : {};
  } catch {
    return {};
  }
}

/** The provider object of a custom provider, with its key and header values from the credential store. */
export async function loadCustomProvider(id: string): Promise<AiProvider> {
  const found = findCustomProvider(id);
  if (!found) throw new Error("Custom provider not found. It may have been deleted.");
  let record: CustomProvider = { ...found };
  const updates: Partial<CustomProvider> = {};
  if (!record.apiKey) {
    try {
      const key = await getApiKey(customProviderKeyId(id));
      if (key) record.apiKey = updates.apiKey = key;
    } catch {
      // No key: the request goes without one.
    }
  }
  if (record.headersInKeychain && record.customHeaders?.some((h) => !h.value)) {
    const values = await readStoredHeaderValues(id);
    const customHeaders = record.customHeaders.map((h) =>
      h.value || !Object.prototype.hasOwnProperty.call(values, h.key) ? h : { ...h, value: values[h.key] },
    );
    record = { ...record, customHeaders };
    updates.customHeaders = customHeaders;
  }
  if (Object.keys(updates).length > 0) {
    useSettingsStore.getState().updateCustomProvider(id, updates as Partial<SettingsCustomProvider>);
  }
  return createCustomProvider(record);
}

/**
 * Saves a provider from the dialog: its key and its raw-format header values
 * go to the credential store, so the settings file holds neither.
 */
export async function saveCustomProvider(record: CustomProvider): Promise<void> {
  const saved: CustomProvider = { ...record, isConfigured: true };
  if (saved.apiKey) await setApiKey(customProviderKeyId(saved.id), saved.apiKey, saved.endpointUrl);
  const headerValues = Object.fromEntries((saved.customHeaders ?? []).filter((h) => h.key.trim() && h.value).map((h) => [h.key.trim(), h.value]));
  if (Object.keys(headerValues).length > 0) {
    await setApiKey(customHeadersKeyId(saved.id), JSON.stringify(headerValues), saved.endpointUrl);
    saved.customHeaders = (saved.customHeaders ?? []).map((h) => ({ ...h, key: h.key.trim() }));
    saved.headersInKeychain = true;
  } else {
    delete saved.headersInKeychain;
  }
  const store = useSettingsStore.getState();
  const stored = saved as unknown as SettingsCustomProvider;
  if (store.customProviders.some((p) => p.id === saved.id)) store.updateCustomProvider(saved.id, stored);
  else store.addCustomProvider(stored);
}
