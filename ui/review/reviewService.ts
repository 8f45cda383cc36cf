// The single entry for reviews, follow-up questions, connection tests and
// model lists: it decides which provider answers and how.
import { resolveApiKey } from "../ai/apiKeys";
import { claudeCliService } from "../ai/claudeCliService";
import type { ClaudeSendResult } from "../ai/claudeCliTypes";
import { isCustomProviderId, loadCustomProvider } from "../ai/customProviders";
import { CUSTOM_MODEL_MARKER, PROVIDER_INFO, type ModelInfo } from "../ai/modelCatalogue";
import {
  agenticPromptOptions,
  buildAgenticReviewPrompt,
  buildFollowUpPrompt,
  buildRequestReviewPrompt,
  estimateExchangeTokens,
  getFollowUpSystemPrompt,
  getSystemPrompt,
} from "../ai/prompts";
import { getProvider } from "../ai/providerRegistry";
import type { BuiltInProviderKey } from "../ai/providerHosts";
import { cancelAllProviderRequests, TRANSPORT_CANCELLED } from "../ai/providerTransport";
import { readReviewAnswer, UnreadableAnswerError } from "../ai/reviewAnswer";
import { exploreDenyPaths } from "./secret-gate/committedSecrets";
import { CLI_DEFAULT_MAX_TURNS, resolveTunables, tunableTimeoutMs } from "../ai/tunables";
import { useSettingsStore } from "../settings/settingsStore";
import { getProfileInstructions } from "./settings/profiles";
import type { FollowUpContext, FollowUpResult, ReviewRequest, ReviewResult } from "../ai/reviewExchange";
import { WaitLimit } from "../lib/waitLimit";

export const CLI_DEFAULT_MODEL = "claude-sonnet-4-6";
export const CLI_AGENTIC_LIMIT = new WaitLimit(600_000);
export const CLI_ONE_SHOT_LIMIT = new WaitLimit(120_000);
export const CLI_FOLLOW_UP_LIMIT = { withRepo: new WaitLimit(180_000), withoutRepo: new WaitLimit(60_000) };

const BUILT_IN_FOR_ACTIVE: Record<string, BuiltInProviderKey> = {
  "claude-api": "claude",
  openai: "openai",
  gemini: "gemini",
  deepseek: "deepseek",
  mistral: "mistral",
};

/** The text of a failure: a string itself, an error's message, else its JSON form. */
function rejectionText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return JSON.stringify(failure);
}

function cliModel(): string {
  const { providerModels, customModelIds } = useSettingsStore.getState();
  const chosen = providerModels.claude || CLI_DEFAULT_MODEL;
  return chosen === CUSTOM_MODEL_MARKER ? customModelIds.claude || CLI_DEFAULT_MODEL : chosen;
}

function describeCliActivity(tool: string, detail: string): string {
  if (tool === "Read") return `Reading ${detail}`;
  if (tool === "Grep") return `Searching for "${detail}"`;
  if (tool === "Glob") return `Scanning ${detail}`;
  return detail ? `${tool}: ${detail}` : tool;
}

let cliRequests = 0;
function newCliRequestId(): string {
  return typeof crypto !== "undefined" && typeof crypto.randomUUID === "function"
    ? crypto.randomUUID()
    : `claude-${Date.now()}-${++cliRequests}`;
}

/**
 * Runs one Claude Code command under an id; the signal ends its program on the
 * back-end and rejects at once with the cancel text, whatever the command replies later.
 */
function cancellableCli<T>(start: (requestId: string) => Promise<T>, signal: AbortSignal): Promise<T> {
  if (signal.aborted) return Promise.reject(new Error(TRANSPORT_CANCELLED));
  const requestId = newCliRequestId();
  const work = start(requestId);
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => {
      reject(new Error(TRANSPORT_CANCELLED));
      claudeCliService.cancelRequest(requestId).catch(() => {
        // The run has already ended.
      });
    };
    signal.addEventListener("abort", onAbort, { once: true });
    work.then(resolve, reject).finally(() => signal.removeEventListener("abort", onAbort));
  });
}

async function builtInProviderFor(key: BuiltInProviderKey) {
  const provider = getProvider(key);
  if (!provider) throw new Error(`Provider "${key}" is not available.`);
  const apiKey = await resolveApiKey(key);
  if (!apiKey) throw new Error(`No API key configured for ${PROVIDER_INFO[key].displayName}. Please add it in Settings.`);
  return { provider, apiKey };
}

const running = new Set<AbortController>();

export const reviewService = {
  async reviewCode(request: ReviewRequest): Promise<ReviewResult> {
    const controller = new AbortController();
    running.add(controller);
    const redacted = (request.redactedValues?.length ?? 0) > 0;
    const prepared: ReviewRequest = {
      ...request,
      profileInstructions: getProfileInstructions(request.profile),
      // A redacted review never explores the repository: the files still hold the values.
      agentic: redacted ? false : request.agentic,
      signal: controller.signal,
    };
    try {
      const active = useSettingsStore.getState().activeProvider;
      if (isCustomProviderId(active)) return await (await loadCustomProvider(active)).reviewCode(prepared, "");
      if (active === "claude-cli") return await reviewService.reviewCodeWithCli(prepared);
      const key = BUILT_IN_FOR_ACTIVE[active] ?? (active as BuiltInProviderKey);
      const { provider, apiKey } = await builtInProviderFor(key);
      return await provider.reviewCode(prepared, apiKey);
    } finally {
      running.delete(controller);
    }
  },

  async reviewCodeWithCli(request: ReviewRequest): Promise<ReviewResult> {
    const signal = request.signal ?? new AbortController().signal;
    try {
      const instructions = request.profileInstructions || getProfileInstructions(request.profile);
      const { language } = useSettingsStore.getState();
      const qaRequested = !!request.includeQAReport;
      const model = cliModel();
      const tunables = resolveTunables("claude-cli");
      const timeoutMs = tunableTimeoutMs(tunables);
      let content: string;
      let tokens: number;
      let cost = 0;
      if (request.repoPath && request.agentic !== false) {
        const prompt =
          getSystemPrompt(language, qaRequested) +
          "\n\n---\n\n" +
          buildAgenticReviewPrompt(request.diff, instructions, agenticPromptOptions(request, language));
        const repoPath = request.repoPath;
        const denyPaths = await exploreDenyPaths(repoPath);
        const result = await cancellableCli(
          (requestId) =>
            claudeCliService.runAgenticReview(
              {
                repoPath,
                prompt,
                model,
                maxTurns: tunables.maxTurns ?? CLI_DEFAULT_MAX_TURNS,
                timeoutMs: timeoutMs ?? CLI_AGENTIC_LIMIT.stretched(),
                denyPaths,
              },
              (tool, detail) => {
                if (!signal.aborted) request.onActivity?.(describeCliActivity(tool, detail));
              },
              requestId,
            ),
          signal,
        );
        content = result.content;
        tokens = (result.inputTokens ?? 0) + (result.outputTokens ?? 0);
        cost = result.totalCostUsd ?? 0;
      } else {
        const options = {
          prompt: buildRequestReviewPrompt(request, instructions, language),
          systemPrompt: getSystemPrompt(language, qaRequested),
          outputFormat: "json",
          timeoutMs: timeoutMs ?? CLI_ONE_SHOT_LIMIT.stretched(),
          model,
        };
        const reply: ClaudeSendResult = await cancellableCli((requestId) => claudeCliService.send(options, requestId), signal);
        content = reply.content;
        tokens = (reply.usage?.inputTokens ?? 0) + (reply.usage?.outputTokens ?? 0);
      }
      const tokensUsed = tokens > 0 ? tokens : estimateExchangeTokens(request.diff, content);
      return readReviewAnswer(content, qaRequested, tokensUsed, cost);
    } catch (failure) {
      // An answer that came but could not be read keeps its text and cost.
      if (failure instanceof UnreadableAnswerError) throw failure;
      throw new Error(`CLI review failed: ${rejectionText(failure)}`);
    }
  },

  async sendFollowUp(context: FollowUpContext): Promise<FollowUpResult> {
    const active = useSettingsStore.getState().activeProvider;
    if (!active) throw new Error("No AI provider configured. Please configure a provider in Settings.");
    if (isCustomProviderId(active)) return (await loadCustomProvider(active)).sendFollowUp(context, "");
    if (active === "claude-cli") return reviewService.sendFollowUpWithCli(context);
    const key = BUILT_IN_FOR_ACTIVE[active] ?? (active as BuiltInProviderKey);
    const { provider, apiKey } = await builtInProviderFor(key);
    return provider.sendFollowUp(context, apiKey);
  },

  async sendFollowUpWithCli(context: FollowUpContext): Promise<FollowUpResult> {
    const { language } = useSettingsStore.getState();
    const timeoutMs =
      tunableTimeoutMs(resolveTunables("claude-cli")) ??
      (context.repoPath ? CLI_FOLLOW_UP_LIMIT.withRepo : CLI_FOLLOW_UP_LIMIT.withoutRepo).stretched();
    try {
      const denyPaths = context.repoPath ? await exploreDenyPaths(context.repoPath) : [];
      const reply = await claudeCliService.send({
        prompt: buildFollowUpPrompt(context, language),
        systemPrompt: getFollowUpSystemPrompt(language),
        outputFormat: "text",
        timeoutMs,
        model: cliModel(),
        ...(context.repoPath ? { workingDir: context.repoPath, explore: true, denyPaths } : {}),
      });
      return {
        content: reply.content,
        tokensUsed: (reply.usage?.inputTokens ?? 0) + (reply.usage?.outputTokens ?? 0),
        estimatedCost: 0,
      };
    } catch (failure) {
      throw new Error(`Follow-up failed: ${rejectionText(failure)}`);
    }
  },

  async testConnection(providerKey: string, apiKey: string): Promise<boolean> {
    const provider = getProvider(providerKey);
    if (!provider?.testConnection) throw new Error(`Provider "${providerKey}" is not yet implemented.`);
    return provider.testConnection(apiKey);
  },

  async fetchModels(providerKey: string): Promise<ModelInfo[]> {
    const provider = getProvider(providerKey);
    if (!provider?.fetchModels) throw new Error("Model fetching not supported for this provider");
    const apiKey = await resolveApiKey(providerKey);
    if (!apiKey) throw new Error("API key required to fetch models");
    return provider.fetchModels(apiKey);
  },

  /** Stops the running review: its request is cancelled and it fails with "Request cancelled". */
  async cancel(): Promise<void> {
    for (const controller of running) controller.abort();
    await cancelAllProviderRequests();
  },

  get isRunning(): boolean {
    return running.size > 0;
  },
};
