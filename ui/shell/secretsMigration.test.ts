import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { useSettingsStore } from "../settings/settingsStore";
import { migrateSecretsToKeychain } from "./secretsMigration";

type Call = { provider: string; key: string };
let stored: Call[];
let failFor: Set<string>;
let duringCall: ((call: Call) => void) | undefined;
const keyCalls = () => invokeMock.mock.calls.filter(([cmd]) => cmd === "set_api_key");

beforeEach(() => {
  stored = [];
  failFor = new Set();
  duringCall = undefined;
  vi.spyOn(console, "error").mockImplementation(() => {});
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd: string, args: Call) => {
    if (cmd !== "set_api_key") return null;
    duringCall?.(args);
    if (failFor.has(args.provider)) throw "OS keychain unavailable: no secret service";
    stored.push({ provider: args.provider, key: args.key });
    return null;
  });
  useSettingsStore.setState({
    secretsMigrated: false,
    secretsMigrationFailed: false,
    aiProviders: [],
    customProviders: [],
  });
});

const state = () => useSettingsStore.getState();

describe("moving keys into the credential store", () => {
  it("with every key blank makes no call and marks the move done", async () => {
    useSettingsStore.setState({
      aiProviders: [
        { provider: "openai", apiKey: "  ", isConfigured: false },
        { provider: "gemini", isConfigured: false },
      ],
    });
    await migrateSecretsToKeychain();
    expect(keyCalls()).toEqual([]);
    expect(state()).toMatchObject({ secretsMigrated: true, secretsMigrationFailed: false });
  });

  it("stores built-in keys in list order, then custom ones under custom:<id>", async () => {
    useSettingsStore.setState({
      aiProviders: [
        { provider: "openai", apiKey: "sk-1", isConfigured: true },
        { provider: "mistral", apiKey: "m-2", isConfigured: true },
      ],
      customProviders: [{ id: "local", name: "Local", apiKey: "c-3" }],
    });
    await migrateSecretsToKeychain();
    expect(stored).toEqual([
      { provider: "openai", key: "sk-1" },
      { provider: "mistral", key: "m-2" },
      { provider: "custom:local", key: "c-3" },
    ]);
    expect(state().secretsMigrated).toBe(true);
  });

  it("a failed second key keeps the move open; the next start stores both again; after success nothing is sent", async () => {
    useSettingsStore.setState({
      aiProviders: [
        { provider: "openai", apiKey: "sk-1", isConfigured: true },
        { provider: "gemini", apiKey: "g-2", isConfigured: true },
      ],
    });
    failFor.add("gemini");
    await migrateSecretsToKeychain();
    expect(stored).toEqual([{ provider: "openai", key: "sk-1" }]);
    expect(state()).toMatchObject({ secretsMigrated: false, secretsMigrationFailed: true });
    expect(console.error).toHaveBeenCalledWith(
      'Keychain migration failed for provider "gemini" — keeping local copy, will retry next launch',
      "OS keychain unavailable: no secret service",
    );

    failFor.clear();
    stored = [];
    await migrateSecretsToKeychain();
    expect(stored.map((c) => c.provider)).toEqual(["openai", "gemini"]);
    expect(state()).toMatchObject({ secretsMigrated: true, secretsMigrationFailed: false });

    invokeMock.mockClear();
    await migrateSecretsToKeychain();
    expect(keyCalls()).toEqual([]);
  });

  it("a key changed during its own store call is stored again with the new value", async () => {
    useSettingsStore.setState({ aiProviders: [{ provider: "openai", apiKey: "old", isConfigured: true }] });
    duringCall = (call) => {
      if (call.key === "old") useSettingsStore.getState().setAIProvider({ provider: "openai", apiKey: "new", isConfigured: true });
    };
    await migrateSecretsToKeychain();
    expect(stored).toEqual([
      { provider: "openai", key: "old" },
      { provider: "openai", key: "new" },
    ]);
  });

  it("never keeps a key it was given in the saved settings", async () => {
    useSettingsStore.setState({ aiProviders: [{ provider: "openai", apiKey: "sk-secret", isConfigured: true }] });
    failFor.add("openai");
    await migrateSecretsToKeychain();
    expect(state().aiProviders[0].apiKey).toBe("sk-secret");
  });
});
