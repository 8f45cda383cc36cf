// The configured provider hosts: https anywhere, plain http only to this
// machine or a private network, anything else keeps the public host.
import { afterEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { useLoadNotices } from "../settings/loadNotices";
import { setApiKey } from "./apiKeys";
import { loadProviderHosts } from "./providerHostConfig";
import { DEFAULT_PROVIDER_HOSTS, providerUrl, setProviderHost, type BuiltInProviderKey } from "./providerHosts";
import { resetLoadNotices } from "../settings/testing/freshSettings";

afterEach(() => {
  for (const key of Object.keys(DEFAULT_PROVIDER_HOSTS) as BuiltInProviderKey[]) setProviderHost(key, null);
  vi.restoreAllMocks();
});

describe("provider host configuration", () => {
  it("applies usable addresses and ignores the rest", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    invokeMock.mockResolvedValue(
      JSON.stringify({
        claude: "http://127.0.0.1:8123/ignored/path",
        openai: "https://gateway.example.com",
        gemini: "http://gemini.example.com",
        deepseek: 42,
        mistral: "not a url",
      }),
    );
    expect(await loadProviderHosts()).toEqual(["claude", "openai"]);
    expect(invokeMock).toHaveBeenCalledWith("read_settings_file", { storeName: "quorvane-provider-hosts" });
    expect(providerUrl("claude", "/v1/messages")).toBe("http://127.0.0.1:8123/v1/messages");
    expect(providerUrl("openai", "/v1/chat/completions")).toBe("https://gateway.example.com/v1/chat/completions");
    expect(providerUrl("gemini", "/x")).toBe("https://generativelanguage.googleapis.com/x");
    expect(providerUrl("mistral", "/x")).toBe("https://api.mistral.ai/x");
  });

  it.each([[null], ["{ not json"], ["[]"]])("keeps the public hosts for the file %j", async (text) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    invokeMock.mockResolvedValue(text);
    expect(await loadProviderHosts()).toEqual([]);
    expect(providerUrl("claude", "")).toBe("https://api.anthropic.com");
  });
});

describe("a configuration the back-end refused", () => {
  it("is told in the start's notice with where it was kept, only when it was set aside", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const file = "/home/u/.config/app/quorvane-provider-hosts.json";
    for (const [failure, notices] of [
      [
        `Failed to read settings file: ${file}: other users can change the file; it was set aside as ${file}.unreadable-20261218T005000Z`,
        [
          {
            storeName: "quorvane-provider-hosts",
            reason: `Failed to read settings file: ${file}: other users can change the file`,
            keptAs: `${file}.unreadable-20261218T005000Z`,
            startedFrom: "defaults",
          },
        ],
      ],
      [new Error(`Failed to read settings file: ${file}: the file belongs to another user; it was set aside as ${file}.unreadable-1`), 1],
      ["The program is not answering", []],
      [`Failed to read settings file: ${file}: the file is not valid UTF-8`, []],
    ] as const) {
      resetLoadNotices();
      invokeMock.mockRejectedValueOnce(failure);
      expect(await loadProviderHosts()).toEqual([]);
      const shown = useLoadNotices.getState().unreadable;
      if (typeof notices === "number") expect(shown.map((n) => n.keptAs)).toEqual([`${file}.unreadable-1`]);
      else expect(shown).toEqual(notices);
      expect(providerUrl("claude", "")).toBe("https://api.anthropic.com");
    }
  });
});

describe("the host a stored key is for", () => {
  it("is the provider's configured host, or a custom provider's endpoint, so the back-end sends it nowhere else", async () => {
    invokeMock.mockResolvedValueOnce(JSON.stringify({ claude: "http://127.0.0.1:8123" }));
    await loadProviderHosts();
    invokeMock.mockResolvedValue(null);
    await setApiKey("claude", "sk-a");
    await setApiKey("openai", "sk-b");
    await setApiKey("custom:gw", "sk-c", "https://Gateway.example.com:443/v1/chat");
    await setApiKey("custom:gone", "sk-d");
    const stored = invokeMock.mock.calls.filter(([cmd]) => cmd === "set_api_key").map(([, args]) => args);
    expect(stored).toEqual([
      { provider: "claude", key: "sk-a", host: "http://127.0.0.1:8123" },
      { provider: "openai", key: "sk-b", host: "https://api.openai.com" },
      { provider: "custom:gw", key: "sk-c", host: "https://gateway.example.com" },
      { provider: "custom:gone", key: "sk-d" },
    ]);
  });
});
