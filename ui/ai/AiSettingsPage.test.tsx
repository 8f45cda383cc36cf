// The AI settings page with the back-end answered at the invoke boundary: keys
// go to the credential store only, and Claude Code's badge follows the real
// sign-in state.
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { AiSettingsPage } from "./AiSettingsPage";
import { resetKeychainCopies } from "../settings/testing/freshSettings";

const KEY = "sk-ant-api03-page-test-0123456789";
let keychain: Map<string, string>;
let settingsWrites: string[];
let auth: { authenticated: boolean; verified: boolean; error: null };

beforeEach(() => {
  keychain = new Map();
  settingsWrites = [];
  auth = { authenticated: false, verified: false, error: null };
  window.localStorage.clear();
  resetKeychainCopies();
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd: string, args: Record<string, any> = {}) => {
    switch (cmd) {
      case "set_api_key":
        keychain.set(args.provider, args.key);
        return null;
      case "get_api_key":
        return keychain.get(args.provider) ?? null;
      case "delete_api_key":
        keychain.delete(args.provider);
        return null;
      case "write_settings_file":
        settingsWrites.push(String(args.content));
        return null;
      case "check_claude_cli":
        return { available: true, version: "2.0.0", cliPath: "/usr/bin/claude", error: null };
      case "check_claude_auth_status":
        return auth;
      default:
        return null;
    }
  });
  useSettingsStore.setState({ ...defaultSettings(), activeProvider: "claude-api", aiProviders: [] });
});
afterEach(cleanup);

describe("AI settings page", () => {
  it("stores a typed key, trimmed, in the credential store and in no settings document or web storage", async () => {
    render(<AiSettingsPage />);
    expect((await screen.findByTestId("provider-status")).textContent).toContain("No API key");
    fireEvent.change(screen.getByTestId("api-key-input"), { target: { value: `  ${KEY}  ` } });
    fireEvent.click(screen.getByTestId("api-key-save"));
    await waitFor(() => expect(screen.getByTestId("provider-status").textContent).toContain("Key saved"));
    expect(keychain.get("claude")).toBe(KEY);
    expect(screen.getByTestId("api-key-field").textContent).toContain("(stored securely in your OS keychain)");
    expect((screen.getByTestId("api-key-input") as HTMLInputElement).value).not.toContain(KEY);
    // Let the settings store write itself out, then look everywhere it could have gone.
    await new Promise((r) => setTimeout(r, 50));
    const stored = [...settingsWrites, ...Object.keys(window.localStorage).map((k) => window.localStorage.getItem(k) ?? "")].join("\n");
    expect(stored).not.toContain(KEY);

    fireEvent.click(screen.getByTestId("api-key-remove"));
    await waitFor(() => expect(keychain.has("claude")).toBe(false));
  });

  it("without a keyring keeps the key in the settings file and says so, with the keyring's refusal", async () => {
    const writes: string[] = [];
    invokeMock.mockImplementation(async (cmd: string, args: { content?: string }) => {
      if (cmd === "write_settings_file") writes.push(args.content ?? "");
      if (cmd === "set_api_key" || cmd === "delete_api_key") throw "OS keychain unavailable: no secret service";
      return null;
    });
    render(<AiSettingsPage />);
    fireEvent.change(await screen.findByTestId("api-key-input"), { target: { value: KEY } });
    fireEvent.click(screen.getByTestId("api-key-save"));
    expect((await screen.findByTestId("api-key-file-note")).textContent).toContain("OS keychain unavailable: no secret service");
    expect(screen.getByTestId("api-key-field").textContent).toContain("Stored in settings file (keychain unavailable)");
    expect(useSettingsStore.getState()).toMatchObject({ secretsMigrated: false, secretsMigrationFailed: true });
    await waitFor(() => expect(writes.at(-1)).toContain(KEY));

    // Removing it needs no keyring: the file's copy goes.
    fireEvent.click(screen.getByTestId("api-key-remove"));
    await waitFor(() => expect(writes.at(-1)).not.toContain(KEY));
    expect(useSettingsStore.getState().aiProviders).toEqual([]);
  });

  it("reports Claude Code as connected only when signed in, not merely installed", async () => {
    useSettingsStore.setState({ activeProvider: "claude-cli" });
    render(<AiSettingsPage />);
    await waitFor(() => expect(screen.getByTestId("provider-status").textContent).toBe("Not signed in"));
    cleanup();
    auth = { authenticated: true, verified: true, error: null };
    render(<AiSettingsPage />);
    await waitFor(() => expect(screen.getByTestId("provider-status").textContent).toBe("Connected"));
  });
});
