import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import i18n from "../i18n";
import { MODEL_CATALOGUE } from "../ai/modelCatalogue";
import { useRepoStore } from "../git/repoStore";
import { useSettingsStore } from "../settings/settingsStore";
import { providerStatus, type ProviderStatusInput } from "./providerStatus";
import { StatusBar } from "./StatusBar";

afterEach(cleanup);

const base: ProviderStatusInput = {
  activeProvider: "claude-cli",
  aiProviders: [],
  providerModels: { claude: "claude-sonnet-4-6", openai: "gpt-4o", mistral: "typed-by-me" },
  customProviders: [],
  cliAuthenticated: false,
  cliChecking: false,
  catalogue: MODEL_CATALOGUE,
};
const t = i18n.t.bind(i18n);

describe("provider state", () => {
  const cases: { name: string; input: Partial<ProviderStatusInput>; label: string; connected: boolean }[] = [
    { name: "none chosen", input: { activeProvider: "" }, label: "Not configured", connected: false },
    { name: "CLI being checked", input: { cliChecking: true }, label: "Claude CLI (checking...)", connected: false },
    { name: "CLI not signed in", input: {}, label: "Claude CLI (not signed in)", connected: false },
    { name: "CLI signed in", input: { cliAuthenticated: true }, label: "Claude CLI (Claude Sonnet 4.6)", connected: true },
    { name: "CLI not installed", input: { cliAvailable: false }, label: "Claude CLI (not installed)", connected: false },
    { name: "Claude API without key", input: { activeProvider: "claude-api" }, label: "Claude API (no key)", connected: false },
    {
      name: "Claude API configured",
      input: { activeProvider: "claude-api", aiProviders: [{ provider: "claude", isConfigured: true }] },
      label: "Claude API (Claude Sonnet 4.6)",
      connected: true,
    },
    {
      name: "openai with an in-memory key",
      input: { activeProvider: "openai", aiProviders: [{ provider: "openai", apiKey: "sk", isConfigured: false }] },
      label: "Openai (GPT-4o)",
      connected: true,
    },
    { name: "mistral without key", input: { activeProvider: "mistral" }, label: "Mistral (no key)", connected: false },
    {
      name: "a model outside the catalogue",
      input: { activeProvider: "mistral", aiProviders: [{ provider: "mistral", isConfigured: true }] },
      label: "Mistral",
      connected: true,
    },
    {
      name: "a custom provider follows its own flag, whatever keys exist",
      input: {
        activeProvider: "c1",
        customProviders: [{ id: "c1", name: "Local LLM", isConfigured: false }],
        aiProviders: [{ provider: "c1", isConfigured: true }],
      },
      label: "Local LLM",
      connected: false,
    },
  ];
  it.each(cases)("$name", ({ input, label, connected }) => {
    expect(providerStatus({ ...base, ...input }, t)).toEqual({ label, connected });
  });
});

describe("status bar", () => {
  it("without a repository shows no branch and no repository; with one its branch, dirt and name", () => {
    useSettingsStore.setState({ activeProvider: "" });
    render(<StatusBar onOpenSettings={() => {}} />);
    expect(screen.getByTestId("status-branch").textContent).toBe("No branch");
    expect(screen.getByTestId("status-repo").textContent).toBe("No repository open");
    expect(screen.getByTestId("status-provider").getAttribute("title")).toBe("AI: Not configured");
    expect(screen.getByTestId("status-provider-dot").getAttribute("title")).toBe("Not configured");
    act(() => {
      useRepoStore.setState({
        currentRepo: { id: "/r", name: "game", path: "/r", currentBranch: "dev", isDirty: true, lastOpened: new Date(), parentRepoId: null, submodulePath: null },
        isLoading: true,
      });
    });
    expect(screen.getByTestId("status-branch").textContent).toBe("dev");
    expect(screen.getByTestId("status-dirty").getAttribute("title")).toBe("Uncommitted changes");
    expect(screen.getByTestId("status-sync").textContent).toBe("Syncing...");
    expect(screen.getByTestId("status-repo").textContent).toBe("game");
  });
});

describe("the status bar's repository text", () => {
  it("names the characters hidden in the branch and the repository's name", () => {
    useSettingsStore.setState({ activeProvider: "" });
    act(() => {
      useRepoStore.setState({
        currentRepo: { id: "/r", name: "game\u202Egpj.exe", path: "/r", currentBranch: "main\u200B", isDirty: false, lastOpened: new Date(), parentRepoId: null, submodulePath: null },
        isLoading: false,
      });
    });
    render(<StatusBar onOpenSettings={() => {}} />);
    expect(screen.getByTestId("status-branch").textContent).toBe("mainU+200B");
    expect(screen.getByTestId("status-repo").textContent).toBe("gameU+202Egpj.exe");
  });
});
