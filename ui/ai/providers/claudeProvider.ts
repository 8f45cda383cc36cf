// Anthropic's Messages API.
import { getSelectedModel } from "../modelCatalogue";
import { TEST_CONNECTION_PROMPT } from "../prompts";
import { providerUrl } from "../providerHosts";
import { asList, asObject, count, createBuiltInProvider, type Json } from "./builtInProvider";

const ANTHROPIC_VERSION = "2023-06-01";
const headers = (apiKey: string) => ({ "x-api-key": apiKey, "anthropic-version": ANTHROPIC_VERSION });

export const claudeProvider = createBuiltInProvider({
  key: "claude",
  label: "Claude",
  tunablesId: "claude-api",
  request: ({ systemPrompt, prompt, maxTokens, tunables, model }, apiKey) => {
    const body: Json = { model, max_tokens: maxTokens };
    if (tunables.thinking !== false) body.thinking = { type: "adaptive" };
    if (tunables.effort) body.output_config = { effort: tunables.effort };
    body.system = systemPrompt;
    body.messages = [{ role: "user", content: prompt }];
    return { url: providerUrl("claude", "/v1/messages"), headers: headers(apiKey), body };
  },
  readReply: (reply) => {
    const text = asList(reply.content)
      .map(asObject)
      .find((item) => item.type === "text");
    if (!text || typeof text.text !== "string") throw new Error("No text content in Claude response");
    const usage = asObject(reply.usage);
    const inputTokens = count(usage.input_tokens);
    const outputTokens = count(usage.output_tokens);
    return { text: text.text, inputTokens, outputTokens, totalTokens: inputTokens + outputTokens };
  },
  agentAdapter: (apiKey) => ({ kind: "anthropic", apiKey }),
  testRequest: (apiKey) => ({
    url: providerUrl("claude", "/v1/messages"),
    headers: headers(apiKey),
    body: { model: getSelectedModel("claude"), max_tokens: 10, messages: [{ role: "user", content: TEST_CONNECTION_PROMPT }] },
  }),
  modelList: {
    get url() {
      return providerUrl("claude", "/v1/models");
    },
    headers,
    read: (reply) =>
      asList(reply.data)
        .map(asObject)
        .filter((entry) => typeof entry.id === "string" && entry.id.startsWith("claude-"))
        .map((entry) => ({
          id: entry.id as string,
          name: typeof entry.display_name === "string" && entry.display_name ? entry.display_name : (entry.id as string),
        })),
  },
});
