// DeepSeek and Mistral: plain chat completions with a Bearer key.
import { TEST_CONNECTION_PROMPT } from "../prompts";
import { providerUrl, type BuiltInProviderKey } from "../providerHosts";
import { createBuiltInProvider, readChatCompletion, readDataModels, type Json } from "./builtInProvider";

const bearer = (apiKey: string) => ({ Authorization: `Bearer ${apiKey}` });

function chatCompletionsProvider(key: BuiltInProviderKey, label: string, testModel: string) {
  const url = () => providerUrl(key, "/v1/chat/completions");
  return createBuiltInProvider({
    key,
    label,
    tunablesId: key,
    request: ({ systemPrompt, prompt, maxTokens, tunables, model }, apiKey) => {
      const body: Json = { model, max_tokens: maxTokens };
      if (tunables.temperature !== undefined) body.temperature = tunables.temperature;
      body.messages = [
        { role: "system", content: systemPrompt },
        { role: "user", content: prompt },
      ];
      return { url: url(), headers: bearer(apiKey), body };
    },
    readReply: (reply) => readChatCompletion(reply, `No content in ${label} response`),
    agentAdapter: (apiKey) => ({ kind: "openai", url: url(), headers: bearer(apiKey), maxTokensParam: "max_tokens" }),
    testRequest: (apiKey) => ({
      url: url(),
      headers: bearer(apiKey),
      body: { model: testModel, max_tokens: 10, messages: [{ role: "user", content: TEST_CONNECTION_PROMPT }] },
    }),
    modelList: {
      get url() {
        return providerUrl(key, "/v1/models");
      },
      headers: bearer,
      read: (reply) => readDataModels(reply),
    },
  });
}

export const deepseekProvider = chatCompletionsProvider("deepseek", "DeepSeek", "deepseek-v4-flash");
export const mistralProvider = chatCompletionsProvider("mistral", "Mistral", "mistral-small-latest");
