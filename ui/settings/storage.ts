// Storage of the page's persisted stores. Each store's document lives in the
// back-end's settings file of the same name (the primary copy) and is mirrored
// in local storage, which serves as a fallback, as the source of a one-time
// copy into a missing file, and as the copy the early theme applier reads.
import type { PersistStorage, StateStorage, StorageValue } from "zustand/middleware";
import { invoke } from "../lib/invoke";
import { noteUnreadableFile } from "./loadNotices";

export function readLocalMirror(name: string): string | null {
  try {
    return window.localStorage.getItem(name);
  } catch {
    return null;
  }
}

export function writeLocalMirror(name: string, text: string): void {
  try {
    window.localStorage.setItem(name, text);
  } catch {
    // Local storage unavailable: the settings file still gets the text.
  }
}

function removeLocalMirror(name: string): void {
  try {
    window.localStorage.removeItem(name);
  } catch {
    // Nothing to remove when local storage is unavailable.
  }
}

const pendingTexts = new Map<string, string>();
const runningWriters = new Map<string, Promise<void>>();
/** Stores whose document has been read; saves before that would overwrite it with defaults. */
const loadedStores = new Set<string>();
/** Stores that asked for a save before their document was read. */
const skippedSaves = new Set<string>();
/** Stores whose file could not be read nor moved aside: it is never written over. */
const untouchableFiles = new Set<string>();

/** The back-end's failure for a file that exists but cannot be read (not for a bridge that is down). */
const UNREADABLE_FILE = "Failed to read settings file";

function writeSettingsFile(storeName: string, content: string): Promise<unknown> {
  return invoke("write_settings_file", { storeName, content });
}

/**
 * Queues a file write. At most one write per store is in flight; texts that
 * arrive meanwhile collapse into the newest, which is written next.
 */
export function queueSettingsWrite(name: string, text: string): Promise<void> {
  pendingTexts.set(name, text);
  const running = runningWriters.get(name);
  if (running) return running;
  const writer = (async () => {
    try {
      for (let next = pendingTexts.get(name); next !== undefined; next = pendingTexts.get(name)) {
        pendingTexts.delete(name);
        try {
          await writeSettingsFile(name, next);
        } catch {
          // The mirror holds the text; the next save writes the file again.
        }
      }
    } finally {
      runningWriters.delete(name);
    }
  })();
  runningWriters.set(name, writer);
  return writer;
}

export const settingsFileAdapter: StateStorage<Promise<void>> & {
  getItem(name: string): Promise<string | null>;
} = {
  async getItem(name) {
    try {
      const text = await invoke<string | null>("read_settings_file", { storeName: name });
      if (typeof text === "string") return text;
      const mirror = readLocalMirror(name);
      if (mirror === null) return null;
      try {
        await writeSettingsFile(name, mirror);
      } catch {
        // The copy is tried again by the next save.
      }
      return mirror;
    } catch {
      return readLocalMirror(name);
    } finally {
      loadedStores.add(name);
    }
  },
  async setItem(name, text) {
    if (!loadedStores.has(name)) {
      skippedSaves.add(name);
      return;
    }
    writeLocalMirror(name, text);
    if (!untouchableFiles.has(name)) await queueSettingsWrite(name, text);
  },
  async removeItem(name) {
    removeLocalMirror(name);
    if (!untouchableFiles.has(name)) await queueSettingsWrite(name, "");
  },
};

/**
 * True (once) when a store asked to be saved before its document was read.
 * The store saves its loaded state then, so the change is not lost.
 */
export function takeSkippedSave(name: string): boolean {
  return skippedSaves.delete(name);
}

/** A stored document: JSON text of an object. Anything else cannot be loaded. */
function parseDocument<S>(text: string): StorageValue<S> {
  const value: unknown = JSON.parse(text);
  if (typeof value !== "object" || value === null || Array.isArray(value)) {
    throw new Error("the file does not hold a settings document");
  }
  return value as StorageValue<S>;
}

function mirrorDocument<S>(name: string): { text: string; document: StorageValue<S> } | null {
  const text = readLocalMirror(name);
  if (text === null) return null;
  try {
    return { text, document: parseDocument<S>(text) };
  } catch {
    return null;
  }
}

/**
 * A settings file that exists but cannot be read is never written over: it is
 * moved aside unchanged (or, when even that fails, left alone and no longer
 * written), the user is told once, and the store starts from the mirror or
 * its defaults.
 */
async function loadInsteadOfUnreadable<S>(name: string, reason: string): Promise<StorageValue<S> | null> {
  let keptAs: string | null = null;
  try {
    keptAs = await invoke<string>("set_aside_settings_file", { storeName: name });
  } catch {
    untouchableFiles.add(name);
  }
  const mirror = mirrorDocument<S>(name);
  noteUnreadableFile({ storeName: name, reason, keptAs, startedFrom: mirror ? "mirror" : "defaults" });
  if (mirror && keptAs !== null) {
    try {
      await writeSettingsFile(name, mirror.text);
    } catch {
      // The copy is tried again by the next save.
    }
  }
  return mirror?.document ?? null;
}

async function loadDocument<S>(name: string): Promise<StorageValue<S> | null> {
  let text: string | null;
  try {
    text = await invoke<string | null>("read_settings_file", { storeName: name });
  } catch (failure) {
    const reason = typeof failure === "string" ? failure : failure instanceof Error ? failure.message : "";
    if (reason.startsWith(UNREADABLE_FILE)) return loadInsteadOfUnreadable<S>(name, reason);
    // The back-end cannot be reached: the mirror stands in, nothing is copied.
    return mirrorDocument<S>(name)?.document ?? null;
  }
  if (typeof text !== "string") {
    const mirror = mirrorDocument<S>(name);
    if (!mirror) return null;
    try {
      await writeSettingsFile(name, mirror.text);
    } catch {
      // The copy is tried again by the next save.
    }
    return mirror.document;
  }
  try {
    return parseDocument<S>(text);
  } catch (failure) {
    return loadInsteadOfUnreadable<S>(name, failure instanceof Error ? failure.message : String(failure));
  }
}

/** The JSON storage both stores are given. */
export function createSettingsStorage<S>(): PersistStorage<S, Promise<void>> {
  return {
    async getItem(name) {
      try {
        return await loadDocument<S>(name);
      } finally {
        loadedStores.add(name);
      }
    },
    setItem: (name, value) => settingsFileAdapter.setItem(name, JSON.stringify(value)),
    removeItem: (name) => settingsFileAdapter.removeItem(name),
  };
}

/** Forgets which stores have loaded; for tests that start a store afresh. */
export function resetSettingsStorageForTests(): void {
  pendingTexts.clear();
  runningWriters.clear();
  loadedStores.clear();
  skippedSaves.clear();
  untouchableFiles.clear();
}

/**
 * Resolves once every queued settings-file write has been handed to the
 * back-end, including writes queued while waiting. Callers about to end the
 * process (an update install) wait for it so that no change is lost.
 */
export async function flushSettingsWrites(): Promise<void> {
  while (runningWriters.size > 0) await Promise.all([...runningWriters.values()]);
}
