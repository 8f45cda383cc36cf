// Custom providers on the AI settings page with the back-end answered at the
// invoke boundary: keys and header values go to the credential store only,
// the dialog checks its fields in order, and deleting the active provider
// falls back to Claude Code.
import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { SettingsModal } from "../settings/dialog/SettingsModal";
import { AiSettingsPage } from "./AiSettingsPage";
import type { CustomProvider } from "./customProviders";

const KEY = "sk-custom-page-test-0123456789";
const HEADER_SECRET = "Bearer raw-header-secret-9876";
let keychain: Map<string, string>;
let settingsWrites: string[];
let refuseKeys: string | null;
let unreadableStore: string | null;

beforeEach(() => {
  keychain = new Map();
  settingsWrites = [];
  refuseKeys = null;
  unreadableStore = null;
  window.localStorage.clear();
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd: string, args: Record<string, any> = {}) => {
    switch (cmd) {
      case "set_api_key":
        if (refuseKeys) throw refuseKeys;
        keychain.set(args.provider, args.key);
        return null;
      case "get_api_key":
        if (unreadableStore) throw unreadableStore;
        return keychain.get(args.provider) ?? null;
      case "delete_api_key":
        keychain.delete(args.provider);
        return null;
      case "write_settings_file":
        settingsWrites.push(String(args.content));
        return null;
      case "check_claude_cli":
        return { available: false, version: null, cliPath: null, error: null };
      default:
        return null;
    }
  });
  useSettingsStore.setState({ ...defaultSettings(), activeProvider: "claude-cli" });
});
afterEach(cleanup);

const providers = () => useSettingsStore.getState().customProviders as unknown as CustomProvider[];
const dialog = () => screen.getByTestId("custom-provider-dialog");
const fill = (field: string, value: string) => fireEvent.change(within(dialog()).getByTestId(`cp-${field}`), { target: { value } });
const save = () => fireEvent.click(within(dialog()).getByTestId("cp-save"));
/** The key and first header value the edit dialog holds in the frame it first appears in. */
const firstShownEditDialog = () =>
  new Promise<{ key: string; header: string | undefined }>((resolve) => {
    const observer = new MutationObserver(() => {
      const shown = document.querySelector('[data-testid="custom-provider-dialog"]');
      if (!shown?.textContent?.includes("Edit Custom Provider")) return;
      observer.disconnect();
      const value = (id: string) => (shown.querySelector(`[data-testid="${id}"]`) as HTMLInputElement | null)?.value;
      resolve({ key: value("cp-key") ?? "", header: value("cp-header-value") });
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  });
/** Everything saved once the settings document holds `name`: the settings file writes and web storage. */
const savedEverywhere = async (name: string) => {
  await waitFor(() => expect(settingsWrites.join("\n")).toContain(name));
  return [...settingsWrites, ...Object.keys(window.localStorage).map((k) => window.localStorage.getItem(k) ?? "")].join("\n");
};

describe("custom providers", () => {
  it("adds a local server without a key, activates it and shows its effort in its box", async () => {
    render(<AiSettingsPage />);
    expect(screen.queryByTestId("custom-providers")).toBeNull();
    fireEvent.click(screen.getByTestId("add-custom-provider"));
    expect(dialog().textContent).toContain("Add Custom Provider");
    fireEvent.click(within(dialog()).getByTestId("cp-format-local"));
    expect(dialog().textContent).toContain("Most local AI servers don't require an API key");
    fill("name", "  My Ollama ");
    fill("url", " http://127.0.0.1:11434/v1 ");
    fill("model", "llama3.1:70b");
    save();
    await waitFor(() => expect(screen.queryByTestId("custom-provider-dialog")).toBeNull());

    const [record] = providers();
    expect(record).toMatchObject({ name: "My Ollama", format: "local", endpointUrl: "http://127.0.0.1:11434/v1", model: "llama3.1:70b", isConfigured: true });
    expect(record.apiKey).toBeUndefined();
    expect(record.requestBodyTemplate).toBeUndefined();
    expect(keychain.size).toBe(0);
    const box = screen.getByTestId(`custom-provider-${record.id}`);
    expect(box.textContent).toContain("Local");
    expect(within(box).getByTestId("custom-provider-state").textContent).toBe("Configured");

    fireEvent.click(within(box).getByTestId("custom-provider-activate"));
    expect(useSettingsStore.getState().activeProvider).toBe(record.id);
    expect(within(box).getByTestId("custom-provider-state").textContent).toBe("Active");
    expect(within(box).getByTestId("effort-description").textContent).toBe("Up to 4K output tokens. This is the default.");
    expect(screen.queryByTestId("active-provider-card")).toBeNull();
    expect(screen.getByTestId("provider-row-claude-cli")).toBeTruthy();
  });

  it.each([
    [{}, "Provider name is required."],
    [{ name: "Gateway" }, "Endpoint URL is required."],
    [{ name: "Gateway", url: "ftp://gateway.example.com" }, "Endpoint URL must start with http:// or https://"],
    [{ name: "Gateway", url: "https://gateway.example.com/v1" }, "Model is required."],
    [{ name: "Gateway", url: "https://gateway.example.com/v1", model: "m", format: "raw", template: " " }, "Request body template is required."],
    [{ name: "Gateway", url: "https://gateway.example.com/v1", model: "m", format: "raw", "response-path": "" }, "Response path is required."],
  ] as [Record<string, string>, string][])("refuses %j with %s and saves nothing", async (fields, message) => {
    render(<AiSettingsPage />);
    fireEvent.click(screen.getByTestId("add-custom-provider"));
    if (fields.format) fireEvent.click(within(dialog()).getByTestId(`cp-format-${fields.format}`));
    for (const [field, value] of Object.entries(fields)) if (field !== "format") fill(field, value);
    save();
    expect((await within(dialog()).findByTestId("cp-error")).textContent).toBe(message);
    expect(providers()).toEqual([]);
  });

  it("keeps a raw provider's key and header values in the credential store, and refills them for editing", async () => {
    render(<AiSettingsPage />);
    fireEvent.click(screen.getByTestId("add-custom-provider"));
    fireEvent.click(within(dialog()).getByTestId("cp-format-raw"));
    expect(dialog().textContent).toContain("Request URL *");
    expect((within(dialog()).getByTestId("cp-template") as HTMLTextAreaElement).value).toContain('"content": "{{USER_PROMPT}}"');
    expect((within(dialog()).getByTestId("cp-response-path") as HTMLInputElement).value).toBe("choices[0].message.content");
    fill("name", "Company endpoint");
    fill("url", "https://llm.example.com/v1/chat");
    fill("key", `  ${KEY}  `);
    fill("model", "my-custom-model");
    fireEvent.change(within(dialog()).getByTestId("cp-header-value"), { target: { value: HEADER_SECRET } });
    fireEvent.click(within(dialog()).getByTestId("cp-add-header"));
    fireEvent.change(within(dialog()).getAllByTestId("cp-header-value")[1], { target: { value: "dropped: blank key" } });
    fireEvent.change(within(dialog()).getByTestId("cp-method"), { target: { value: "PUT" } });
    save();
    await waitFor(() => expect(providers()).toHaveLength(1));

    const [record] = providers();
    expect(record).toMatchObject({ format: "raw", httpMethod: "PUT", responsePath: "choices[0].message.content" });
    expect(record.customHeaders?.map((h) => h.key)).toEqual(["Authorization"]);
    expect(keychain.get(`custom:${record.id}`)).toBe(KEY);
    expect(JSON.parse(keychain.get(`custom:${record.id}:headers`)!)).toEqual({ Authorization: HEADER_SECRET });
    const saved = await savedEverywhere("Company endpoint");
    expect(saved).not.toContain(KEY);
    expect(saved).not.toContain(HEADER_SECRET);

    // After a restart the record in memory holds neither; the edit dialog reads them back.
    useSettingsStore.getState().updateCustomProvider(record.id, { apiKey: undefined, customHeaders: [{ key: "Authorization", value: "" }] });
    const shown = firstShownEditDialog();
    fireEvent.click(screen.getByTestId("custom-provider-edit"));
    // From its first frame on, not only once it settles: the draft typed in the add dialog
    // (the untrimmed key) must never show under the edit title.
    expect(await shown).toEqual({ key: KEY, header: HEADER_SECRET });
    expect((within(dialog()).getByTestId("cp-key") as HTMLInputElement).value).toBe(KEY);
    expect(within(dialog()).getByTestId("cp-save").textContent).toBe("Save Changes");
    fill("key", "");
    save();
    await waitFor(() => expect(keychain.has(`custom:${record.id}`)).toBe(false));
    expect(providers()).toHaveLength(1);
    expect(providers()[0].id).toBe(record.id);
    expect(providers()[0].apiKey).toBeUndefined();
  });

  it("keeps the dialog open with the credential store's refusal and adds nothing", async () => {
    refuseKeys = "OS keychain unavailable: no secret service";
    render(<AiSettingsPage />);
    fireEvent.click(screen.getByTestId("add-custom-provider"));
    fill("name", "Gateway");
    fill("url", "https://gateway.example.com/openai/v1");
    fill("key", KEY);
    fill("model", "llama-3.1-70b-versatile");
    save();
    expect((await within(dialog()).findByTestId("cp-error")).textContent).toBe("OS keychain unavailable: no secret service");
    expect(providers()).toEqual([]);
  });

  it("opens no edit dialog when the stored key cannot be read, so saving cannot delete it", async () => {
    keychain.set("custom:p1", KEY);
    unreadableStore = "OS keychain unavailable: no secret service";
    useSettingsStore.setState({
      customProviders: [{ id: "p1", name: "Gateway", format: "openai", endpointUrl: "https://gateway.example.com/v1", model: "m", isConfigured: true }],
    });
    render(<AiSettingsPage />);
    fireEvent.click(screen.getByTestId("custom-provider-edit"));
    expect((await screen.findByTestId("custom-provider-edit-error")).textContent).toBe(
      "Couldn't read the stored key of Gateway: OS keychain unavailable: no secret service",
    );
    expect(screen.queryByTestId("custom-provider-dialog")).toBeNull();
    expect(keychain.get("custom:p1")).toBe(KEY);
    expect(invokeMock.mock.calls.some(([cmd]) => cmd === "delete_api_key")).toBe(false);
  });

  it("deletes the active provider only after Confirm, with its key, and makes Claude Code active", async () => {
    keychain.set("custom:p1", KEY);
    useSettingsStore.setState({
      activeProvider: "p1",
      customProviders: [{ id: "p1", name: "Gateway", format: "openai", endpointUrl: "https://gateway.example.com/v1", model: "m", isConfigured: true }],
    });
    render(<AiSettingsPage />);
    const box = screen.getByTestId("custom-provider-p1");
    expect(box.textContent).toContain("OpenAI");
    fireEvent.click(within(box).getByTestId("custom-provider-delete"));
    fireEvent.click(within(box).getByText("Cancel"));
    expect(providers()).toHaveLength(1);
    fireEvent.click(within(box).getByTestId("custom-provider-delete"));
    fireEvent.click(within(box).getByTestId("custom-provider-confirm-delete"));
    await waitFor(() => expect(providers()).toEqual([]));
    expect(keychain.has("custom:p1")).toBe(false);
    expect(useSettingsStore.getState().activeProvider).toBe("claude-cli");
    expect(screen.queryByTestId("custom-providers")).toBeNull();
  });

  it("closes only the provider dialog on Escape, leaving the settings dialog open", () => {
    const onClose = vi.fn();
    render(<SettingsModal isOpen onClose={onClose} initialTab="ai" />);
    fireEvent.click(screen.getByTestId("add-custom-provider"));
    fireEvent.keyDown(within(dialog()).getByTestId("cp-name"), { key: "Escape" });
    expect(screen.queryByTestId("custom-provider-dialog")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
