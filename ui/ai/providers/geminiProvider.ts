// Google's Gemini generateContent API (its OpenAI-compatible endpoint serves the agent loop).
import { TEST_CONNECTION_PROMPT } from "../prompts";
import { providerUrl } from "../providerHosts";
import { asList, asObject, count, createBuiltInProvider, type Json } from "./builtInProvider";

const apiKeyHeader = (apiKey: string) => ({ "x-goog-api-key": apiKey });
const generateUrl = (model: string) => providerUrl("gemini", `/v1beta/models/${encodeURIComponent(model)}:generateContent`);

export const geminiProvider = createBuiltInProvider({
  key: "gemini",
  label: "Gemini",
  tunablesId: "gemini",
  request: ({ systemPrompt, prompt, maxTokens, tunables, model }, apiKey) => {
    const generationConfig: Json = { maxOutputTokens: maxTokens, temperature: tunables.temperature ?? 0.2 };
    if (tunables.thinkingBudget !== undefined) generationConfig.thinkingConfig = { thinkingBudget: tunables.thinkingBudget };
    return {
      url: generateUrl(model),
      headers: apiKeyHeader(apiKey),
      body: { contents: [{ parts: [{ text: `${systemPrompt}\n\n${prompt}` }] }], generationConfig },
    };
  },
  readReply: (reply) => {
    const part = asObject(asList(asObject(asObject(asList(reply.candidates)[0]).content).parts)[0]);
    if (typeof part.text !== "string") throw new Error("No content in Gemini response");
    const usage = asObject(reply.usageMetadata);
    return {
      text: part.text,
      inputTokens: count(usage.promptTokenCount),
      outputTokens: count(usage.candidatesTokenCount),
      totalTokens: count(usage.totalTokenCount),
    };
  },
  agentAdapter: (apiKey) => ({
    kind: "openai",
    url: providerUrl("gemini", "/v1beta/openai/chat/completions"),
    headers: { Authorization: `Bearer ${apiKey}` },
    maxTokensParam: "max_tokens",
  }),
  testRequest: (apiKey) => ({
    url: generateUrl("gemini-2.0-flash"),
    headers: apiKeyHeader(apiKey),
    body: { contents: [{ parts: [{ text: TEST_CONNECTION_PROMPT }] }], generationConfig: { maxOutputTokens: 10 } },
  }),
  modelList: {
    get url() {
      return providerUrl("gemini", "/v1beta/models");
    },
    headers: apiKeyHeader,
    read: (reply) =>
      asList(reply.models)
        .map(asObject)
        .filter((entry) => asList(entry.supportedGenerationMethods).includes("generateContent") && typeof entry.name === "string")
        .map((entry) => {
          const id = (entry.name as string).replace(/^models\//, "");
          const model: { id: string; name: string; description?: string } = {
            id,
            name: typeof entry.displayName === "string" && entry.displayName ? entry.displayName : id,
          };
          if (typeof entry.description === "string") model.description = entry.description;
          return model;
        }),
  },
});
