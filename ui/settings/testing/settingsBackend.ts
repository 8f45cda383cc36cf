// Test helper: a back-end whose settings files live in memory, reached only
// through the mocked `invoke`.
import type { Mock } from "vitest";

export interface SettingsBackend {
  files: Record<string, string | null>;
  /** Files set aside, by the name they were kept as. */
  kept: Record<string, string>;
  writes: { storeName: string; content: string }[];
  documents(name: string): { state: Record<string, unknown>; version: number }[];
}

export function settingsBackend(invokeMock: Mock, files: Record<string, string | null> = {}): SettingsBackend {
  const writes: { storeName: string; content: string }[] = [];
  const kept: Record<string, string> = {};
  invokeMock.mockImplementation(async (cmd: string, args: { storeName: string; content: string }) => {
    if (cmd === "read_settings_file") return files[args.storeName] ?? null;
    if (cmd === "set_aside_settings_file") {
      const text = files[args.storeName];
      if (text === null || text === undefined) throw "Failed to keep the unreadable settings file: there is no such file";
      const keptAs = `/config/${args.storeName}.json.unreadable-20261216T010500Z`;
      kept[keptAs] = text;
      delete files[args.storeName];
      return keptAs;
    }
    if (cmd === "write_settings_file") {
      writes.push({ storeName: args.storeName, content: args.content });
      files[args.storeName] = args.content;
      return null;
    }
    throw `unexpected command ${cmd}`;
  });
  return {
    files,
    kept,
    writes,
    documents: (name) => writes.filter((w) => w.storeName === name).map((w) => JSON.parse(w.content)),
  };
}

const scheme = { dark: false, listeners: new Set<() => void>() };

/** Lets a test choose the system colour scheme; listeners of earlier queries are kept. */
export function setSystemDark(dark: boolean): void {
  scheme.dark = dark;
  Object.defineProperty(window, "matchMedia", {
    configurable: true,
    value: (media: string) => ({
      get matches() {
        return scheme.dark;
      },
      media,
      addEventListener: (_: string, cb: () => void) => scheme.listeners.add(cb),
      removeEventListener: (_: string, cb: () => void) => scheme.listeners.delete(cb),
    }),
  });
}

/** Switches the system scheme and tells the listeners, as the web view would. */
export function switchSystemScheme(dark: boolean): void {
  scheme.dark = dark;
  scheme.listeners.forEach((cb) => cb());
}
