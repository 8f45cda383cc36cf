// OpenAI's chat completions.
import { TEST_CONNECTION_PROMPT } from "../prompts";
import { providerUrl } from "../providerHosts";
import { createBuiltInProvider, readChatCompletion, readDataModels, type Json } from "./builtInProvider";

const bearer = (apiKey: string) => ({ Authorization: `Bearer ${apiKey}` });
const REASONING_PREFIXES = ["gpt-5", "o1", "o3", "o4"];
export const isReasoningModel = (model: string) => REASONING_PREFIXES.some((prefix) => model.startsWith(prefix));
const LISTED_PREFIXES = ["gpt-5", "gpt-4", "gpt-3.5", "o1", "o3", "o4"];

export const openaiProvider = createBuiltInProvider({
  key: "openai",
  label: "OpenAI",
  tunablesId: "openai",
  request: ({ systemPrompt, prompt, maxTokens, tunables, model }, apiKey) => {
    const body: Json = { model, max_completion_tokens: maxTokens };
    if (isReasoningModel(model)) {
      if (tunables.effort) body.reasoning_effort = tunables.effort;
    } else if (tunables.temperature !== undefined) {
      body.temperature = tunables.temperature;
    }
    body.messages = [
      { role: "system", content: systemPrompt },
      { role: "user", content: prompt },
    ];
    return { url: providerUrl("openai", "/v1/chat/completions"), headers: bearer(apiKey), body };
  },
  readReply: (reply) => readChatCompletion(reply, "No content in OpenAI response"),
  agentAdapter: (apiKey) => ({
    kind: "openai",
    url: providerUrl("openai", "/v1/chat/completions"),
    headers: bearer(apiKey),
    maxTokensParam: "max_completion_tokens",
  }),
  testRequest: (apiKey) => ({
    url: providerUrl("openai", "/v1/chat/completions"),
    headers: bearer(apiKey),
    body: { model: "gpt-4o-mini", max_completion_tokens: 10, messages: [{ role: "user", content: TEST_CONNECTION_PROMPT }] },
  }),
  modelList: {
    get url() {
      return providerUrl("openai", "/v1/models");
    },
    headers: bearer,
    read: (reply) => readDataModels(reply, (id) => LISTED_PREFIXES.some((prefix) => id.startsWith(prefix))),
  },
});
