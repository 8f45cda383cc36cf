// Storage of the page's persisted stores. Each store's document lives in the
// back-end's settings file of the same name (the primary copy) and is mirrored
// in local storage, which serves as a fallback, as the source of a one-time
// copy into a missing file, and as the copy the early theme applier reads.
//
// A write that fails is reported once, kept in the page (the state and the
// mirror hold it, marked unsaved) and tried again with the next change; a
// restart finds the mark and takes the mirror over the older file. Until the
// write succeeds, closing the window asks first. When the mirror could not be
// kept either (a full disk takes both), the back-end's own mark of the failed
// write tells the next start that a newer text was lost: that mark carries the
// time the mirror took the text, so a mirror that holds it is never called lost. Two windows
// of the program share the files: a write merges what the other window wrote
// since this one last saw the file, and the back-end refuses a write over a
// file that changed meanwhile, so no window's additions are lost.
import type { PersistStorage, StateStorage, StorageValue } from "zustand/middleware";
import { command } from "../lib/commands";
import { warnBeforeClose } from "./closeWarning";
import { moduleState } from "../lib/moduleState";
import { READ_FAILED_LEAD } from "./settingsReadFailure";
import { noteLostText, noteUnreadableFile, noteUnsavedStore, noteStoreSaved, type WrongShape } from "./loadNotices";
import { mergeStoreTexts, type KeyedLists } from "./storeMerge";

export function readLocalMirror(name: string): string | null {
  try {
    return window.localStorage.getItem(name);
  } catch {
    return null;
  }
}

export function writeLocalMirror(name: string, text: string): boolean {
  try {
    window.localStorage.setItem(name, text);
    return true;
  } catch {
    // Local storage unavailable: the settings file still gets the text.
    return false;
  }
}

function removeLocalMirror(name: string): void {
  try {
    window.localStorage.removeItem(name);
  } catch {
    // Nothing to remove when local storage is unavailable.
  }
}

/** What a store asks of its storage beyond plain text. */
export interface SettingsStorageOptions<S> {
  /** The document as web storage may hold it (web storage is not private: no keys). */
  mirrorForm?(document: StorageValue<S>): StorageValue<S>;
  /** The mirror's document with what `mirrorForm` left out taken back from the file's. */
  withFileSecrets?(mirror: StorageValue<S>, file: StorageValue<S> | null): StorageValue<S>;
  /** Lists of the state whose entries two windows may add: merged entry by entry. */
  keyedLists?: KeyedLists;
}

/** What this window holds for one store's file, from its first read to its last write. */
interface StoreFile {
  options?: SettingsStorageOptions<unknown>;
  /** The newest text waiting for the write in flight to end. */
  pending?: string;
  /** When the mirror took this window's newest text; null when it could not take it. */
  mirroredAt?: number | null;
  /** The write in flight; at most one per store. */
  writer?: Promise<void>;
  /** The document has been read; saves before that would overwrite it with defaults. */
  loaded: boolean;
  /** A save was asked for before the document was read. */
  skippedSave: boolean;
  /** The file could not be read nor moved aside: it is never written over. */
  untouchable: boolean;
  /** The text this window last loaded from or wrote to the file: its own changes are measured from it. */
  ownText: string | null;
  /** What the file holds as far as this window knows (undefined: not known yet); a write replaces only that. */
  fileText?: string | null;
  /** The last write failed: the next successful one says so. */
  failed: boolean;
  /**
   * The text the file last took from this window. A store saves on every
   * change of its state, also of the state it does not persist: the same text
   * again needs no write. A failed write forgets it, so the next save writes again.
   */
  written?: string;
}

// The stores' files, by store name.
const settings = moduleState("settings files", () => ({ files: new Map<string, StoreFile>() }));

function storeFile(name: string): StoreFile {
  let file = settings.files.get(name);
  if (!file) {
    file = { loaded: false, skippedSave: false, untouchable: false, ownText: null, failed: false };
    settings.files.set(name, file);
  }
  return file;
}

/** The back-end's failure for a file that exists but cannot be read (not for a bridge that is down). */
const UNREADABLE_FILE = READ_FAILED_LEAD;
/** The back-end's failure for a write whose file another window changed meanwhile. */
const CHANGED_MEANWHILE = "The settings file was changed meanwhile";
/** How often a write merges again with a file that keeps changing before it writes anyway. */
const MERGE_ATTEMPTS = 5;

const failureText = (failure: unknown) =>
  typeof failure === "string" ? failure : failure instanceof Error ? failure.message : String(failure);

/**
 * The local-storage mark of a store whose newest text is only in the mirror:
 * the moment it was set (ms since 1970), after the failed write of that text.
 */
const unsavedMark = (name: string) => `${name}:unsaved`;

function markUnsaved(name: string, unsaved: boolean): void {
  try {
    if (unsaved) window.localStorage.setItem(unsavedMark(name), String(Date.now()));
    else window.localStorage.removeItem(unsavedMark(name));
  } catch {
    // Without local storage nothing survives a restart anyway.
  }
}

/** When the mirror last took a text its file did not; null when it holds none. */
function unsavedMarkTime(name: string): number | null {
  try {
    const mark = window.localStorage.getItem(unsavedMark(name));
    if (mark === null) return null;
    const time = Number(mark);
    return Number.isFinite(time) ? time : 0;
  } catch {
    return null;
  }
}

/**
 * The local-storage mark of when the mirror last took a text (ms since 1970),
 * written with the mirror itself. A failed write carries the time of the text
 * it wrote, so the next start knows whether the mirror holds that text.
 */
const mirroredMark = (name: string) => `${name}:mirrored`;

function mirrorWithTime(name: string, text: string): number | null {
  // Each text its own moment, even two within a millisecond.
  const at = Math.max(Date.now(), (mirroredTime(name) ?? 0) + 1);
  if (!writeLocalMirror(name, text)) return null;
  try {
    window.localStorage.setItem(mirroredMark(name), String(at));
    return at;
  } catch {
    return null;
  }
}

function mirroredTime(name: string): number | null {
  try {
    const mark = window.localStorage.getItem(mirroredMark(name));
    const time = mark === null ? NaN : Number(mark);
    return Number.isFinite(time) ? time : null;
  } catch {
    return null;
  }
}

/** The time of the text the mirror holds, for the write of that text (left out when the mirror could not take it). */
function mirroredAtOf(name: string): number | undefined {
  const file = storeFile(name);
  const at = file.mirroredAt === undefined ? mirroredTime(name) : file.mirroredAt;
  return at ?? undefined;
}

/** When the back-end last failed to write the store with no write after it that succeeded; once. */
async function takeUnsavedWrite(name: string): Promise<number | null> {
  try {
    const at = await command("take_unsaved_settings_write", { storeName: name });
    return typeof at === "number" ? at : null;
  } catch {
    return null;
  }
}

/**
 * Tells the user when the last run's newest text of a store was lost: its write
 * failed and the mirror did not keep it either. The failure carries the time the
 * mirror took that text; a mirror that holds it (or a newer one) lost nothing and
 * is loaded as unsaved, even when the window ended before it could mark it so.
 */
async function noteTextLostAtLastRun(name: string): Promise<void> {
  const failedAt = await takeUnsavedWrite(name);
  if (failedAt === null) return;
  const mirroredAt = mirroredTime(name);
  if (mirroredAt === null || mirroredAt < failedAt) return noteLostText(name);
  if (unsavedMarkTime(name) === null) markUnsaved(name, true);
}

function writeSettingsFile(storeName: string, content: string): Promise<unknown> {
  return command("write_settings_file", { storeName, content, mirroredAt: mirroredAtOf(storeName) });
}

/** Notes what the file holds now, as loaded or as written by this window. */
function noteFileText(name: string, text: string | null): void {
  const file = storeFile(name);
  file.ownText = text;
  file.fileText = text;
}

/**
 * Writes a store's text over the file this window last saw; when another
 * window wrote meanwhile, its changes are merged in first.
 */
async function writeStore(name: string, text: string): Promise<void> {
  const file = storeFile(name);
  if (file.fileText === undefined) {
    await writeSettingsFile(name, text);
    noteFileText(name, text);
    return;
  }
  const base = file.ownText;
  const merged = (theirs: string | null) =>
    theirs === base ? text : mergeStoreTexts(base, theirs, text, file.options?.keyedLists);
  // The file may already hold another window's changes merged in by an earlier write.
  let content = merged(file.fileText);
  for (let attempt = 1; ; attempt++) {
    const replaces = file.fileText ?? "";
    try {
      const mirroredAt = mirroredAtOf(name);
      await command(
        "write_settings_file",
        attempt > MERGE_ATTEMPTS ? { storeName: name, content, mirroredAt } : { storeName: name, content, replaces, mirroredAt },
      );
      // This window's own changes are measured from its own text, not the merged one.
      file.ownText = text;
      file.fileText = content;
      return;
    } catch (failure) {
      if (failureText(failure) !== CHANGED_MEANWHILE || attempt > MERGE_ATTEMPTS) throw failure;
    }
    const theirs = await readChangedFile(name);
    file.fileText = theirs;
    // A file kept aside leaves nothing to merge with: this window's own text is written.
    content = theirs === null && file.ownText === null ? text : merged(theirs);
  }
}

/** Why a text changed in the file cannot be loaded; nothing when it can. */
function unloadableReason(text: string): string | null {
  try {
    const document = parseDocument<unknown>(text);
    return wrongShape(document as unknown as Record<string, unknown>) ? "the file does not hold a settings document" : null;
  } catch (failure) {
    return failureText(failure);
  }
}

/**
 * What a file that changed meanwhile holds now. A file changed into something
 * that cannot be read (a hand edit that broke the JSON) is kept aside with the
 * start's notice before anything is written, so no write replaces it; when it
 * cannot even be moved, nothing is written to it any more and the write fails.
 */
async function readChangedFile(name: string): Promise<string | null> {
  let theirs: string | null;
  let reason: string | null;
  try {
    theirs = await command("read_settings_file", { storeName: name });
    reason = theirs === null ? null : unloadableReason(theirs);
  } catch (failure) {
    reason = failureText(failure);
    if (!reason.startsWith(UNREADABLE_FILE)) throw failure;
    theirs = null;
  }
  if (reason === null) return theirs;
  let keptAs: string | null = null;
  try {
    keptAs = await command("set_aside_settings_file", { storeName: name });
  } catch {
    storeFile(name).untouchable = true;
  }
  noteUnreadableFile({ storeName: name, reason, keptAs, startedFrom: "mirror" });
  if (keptAs === null) throw new Error(reason);
  noteFileText(name, null);
  return null;
}

/** A write failed: said once per run of failures; the mirror keeps the text for the next change or start. */
function noteWriteFailed(name: string, failure: unknown): void {
  markUnsaved(name, true);
  const file = storeFile(name);
  if (file.failed) return;
  file.failed = true;
  warnBeforeClose(true);
  noteUnsavedStore({ storeName: name, reason: failureText(failure) });
}

function noteWriteDone(name: string): void {
  markUnsaved(name, false);
  const file = storeFile(name);
  if (!file.failed) return;
  file.failed = false;
  noteStoreSaved(name);
  warnBeforeClose([...settings.files.values()].some((other) => other.failed));
}

/**
 * Queues a file write. At most one write per store is in flight; texts that
 * arrive meanwhile collapse into the newest, which is written next.
 */
export function queueSettingsWrite(name: string, text: string): Promise<void> {
  const file = storeFile(name);
  if (!file.writer && file.written === text) return Promise.resolve();
  file.pending = text;
  if (file.writer) return file.writer;
  const writer = (async () => {
    try {
      for (let next = file.pending; next !== undefined; next = file.pending) {
        file.pending = undefined;
        try {
          await writeStore(name, next);
          file.written = next;
          noteWriteDone(name);
        } catch (failure) {
          // The page and the mirror keep the text; the next change writes the file again.
          file.written = undefined;
          noteWriteFailed(name, failure);
        }
      }
    } finally {
      file.writer = undefined;
    }
  })();
  file.writer = writer;
  return writer;
}

export const settingsFileAdapter: StateStorage<Promise<void>> & {
  getItem(name: string): Promise<string | null>;
} = {
  async getItem(name) {
    try {
      const text = await command("read_settings_file", { storeName: name });
      if (typeof text === "string") {
        noteFileText(name, text);
        return text;
      }
      noteFileText(name, null);
      const mirror = readLocalMirror(name);
      if (mirror === null) return null;
      await copyIntoFile(name, mirror);
      return mirror;
    } catch {
      return readLocalMirror(name);
    } finally {
      storeFile(name).loaded = true;
    }
  },
  async setItem(name, text) {
    const file = storeFile(name);
    if (!file.loaded) {
      file.skippedSave = true;
      return;
    }
    file.mirroredAt = mirrorWithTime(name, mirrorText(name, text));
    if (!file.untouchable) await queueSettingsWrite(name, text);
  },
  async removeItem(name) {
    removeLocalMirror(name);
    storeFile(name).mirroredAt = null;
    if (!storeFile(name).untouchable) await queueSettingsWrite(name, "");
  },
};

/**
 * True (once) when a store asked to be saved before its document was read.
 * The store saves its loaded state then, so the change is not lost.
 */
export function takeSkippedSave(name: string): boolean {
  const file = settings.files.get(name);
  if (!file?.skippedSave) return false;
  file.skippedSave = false;
  return true;
}

/** Writes a text the file lacks (the one-time copy of the mirror); a failure leaves it to the next save. */
async function copyIntoFile(name: string, text: string): Promise<void> {
  try {
    await writeStore(name, text);
    markUnsaved(name, false);
  } catch {
    // The copy is tried again by the next save.
  }
}

/** The text the mirror gets for a store's text: its web-storage form. */
function mirrorText(name: string, text: string): string {
  const form = settings.files.get(name)?.options?.mirrorForm;
  if (!form) return text;
  try {
    return JSON.stringify(form(JSON.parse(text) as StorageValue<unknown>));
  } catch {
    return text;
  }
}

/** Rewrites a mirror an older run left with what web storage must not hold. */
function cleanMirror(name: string): void {
  const text = readLocalMirror(name);
  if (text === null) return;
  const clean = mirrorText(name, text);
  if (clean !== text) writeLocalMirror(name, clean);
}

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** A stored document: JSON text of an object. Anything else cannot be loaded. */
function parseDocument<S>(text: string): StorageValue<S> {
  const value: unknown = JSON.parse(text);
  if (!isPlainObject(value)) throw new Error("the file does not hold a settings document");
  return value as StorageValue<S>;
}

/**
 * A document of the wrong shape: no `state` at all (a hand edit that left out
 * the wrapper) or a `state` that is not an object. Nothing when it is right.
 */
function wrongShape(document: Record<string, unknown>): WrongShape | null {
  if (!("state" in document)) return "unwrapped";
  return isPlainObject(document.state) ? null : "stateNotObject";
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
    keptAs = await command("set_aside_settings_file", { storeName: name });
  } catch {
    storeFile(name).untouchable = true;
  }
  const mirror = mirrorDocument<S>(name);
  noteUnreadableFile({ storeName: name, reason, keptAs, startedFrom: mirror ? "mirror" : "defaults" });
  if (keptAs !== null) noteFileText(name, null);
  if (mirror && keptAs !== null) await copyIntoFile(name, mirror.text);
  return mirror?.document ?? null;
}

/**
 * A document without its wrapper is kept aside like an unreadable one, and
 * what it holds is used as the state (each field is checked by its store); a
 * `state` that is not an object is kept aside and the store starts afresh.
 */
async function loadInsteadOfWrongShape<S>(
  name: string,
  document: Record<string, unknown>,
  shape: WrongShape,
): Promise<StorageValue<S> | null> {
  let keptAs: string | null = null;
  try {
    keptAs = await command("set_aside_settings_file", { storeName: name });
    noteFileText(name, null);
  } catch {
    storeFile(name).untouchable = true;
  }
  // Saved in the right shape as soon as the store has loaded, so a restart finds what was used.
  if (keptAs !== null) storeFile(name).skippedSave = true;
  if (shape === "unwrapped") {
    noteUnreadableFile({ storeName: name, reason: "", keptAs, startedFrom: "fields", shape });
    return { state: document } as unknown as StorageValue<S>;
  }
  const mirror = mirrorDocument<S>(name);
  const usable = mirror && !wrongShape(mirror.document as unknown as Record<string, unknown>) ? mirror : null;
  noteUnreadableFile({ storeName: name, reason: "", keptAs, startedFrom: usable ? "mirror" : "defaults", shape });
  if (usable && keptAs !== null) await copyIntoFile(name, usable.text);
  return usable?.document ?? null;
}

/**
 * The mirror of a store whose last write failed is newer than the file: it is
 * loaded (with the keys the file holds) and written to the file.
 */
async function loadUnsavedMirror<S>(name: string, fileText: string | null): Promise<StorageValue<S> | null> {
  const mirror = mirrorDocument<S>(name);
  if (!mirror || wrongShape(mirror.document as unknown as Record<string, unknown>)) return null;
  let file: StorageValue<S> | null = null;
  try {
    file = fileText === null ? null : parseDocument<S>(fileText);
  } catch {
    file = null;
  }
  const restore = settings.files.get(name)?.options?.withFileSecrets as SettingsStorageOptions<S>["withFileSecrets"];
  const document = restore ? restore(mirror.document, file) : mirror.document;
  await copyIntoFile(name, JSON.stringify(document));
  return document;
}

async function loadDocument<S>(name: string): Promise<StorageValue<S> | null> {
  cleanMirror(name);
  let text: string | null;
  try {
    text = await command("read_settings_file", { storeName: name });
  } catch (failure) {
    const reason = failureText(failure);
    if (reason.startsWith(UNREADABLE_FILE)) return loadInsteadOfUnreadable<S>(name, reason);
    // The back-end cannot be reached: the mirror stands in, nothing is copied.
    return mirrorDocument<S>(name)?.document ?? null;
  }
  noteFileText(name, typeof text === "string" ? text : null);
  await noteTextLostAtLastRun(name);
  if (unsavedMarkTime(name) !== null) {
    const unsaved = await loadUnsavedMirror<S>(name, typeof text === "string" ? text : null);
    if (unsaved) return unsaved;
  }
  if (typeof text !== "string") {
    const mirror = mirrorDocument<S>(name);
    if (!mirror) return null;
    await copyIntoFile(name, mirror.text);
    return mirror.document;
  }
  let document: StorageValue<S>;
  try {
    document = parseDocument<S>(text);
  } catch (failure) {
    return loadInsteadOfUnreadable<S>(name, failureText(failure));
  }
  const shape = wrongShape(document as unknown as Record<string, unknown>);
  return shape ? loadInsteadOfWrongShape<S>(name, document as unknown as Record<string, unknown>, shape) : document;
}

/** The JSON storage the persisted stores are given. */
export function createSettingsStorage<S>(options: SettingsStorageOptions<S> = {}): PersistStorage<S, Promise<void>> {
  return {
    async getItem(name) {
      storeFile(name).options = options as SettingsStorageOptions<unknown>;
      try {
        return await loadDocument<S>(name);
      } finally {
        storeFile(name).loaded = true;
      }
    },
    setItem: (name, value) => settingsFileAdapter.setItem(name, JSON.stringify(value)),
    removeItem: (name) => settingsFileAdapter.removeItem(name),
  };
}

/**
 * Resolves once every queued settings-file write has been handed to the
 * back-end, including writes queued while waiting. Callers about to end the
 * process (an update install) wait for it so that no change is lost.
 */
export async function flushSettingsWrites(): Promise<void> {
  for (;;) {
    const running = [...settings.files.values()].flatMap((file) => (file.writer ? [file.writer] : []));
    if (running.length === 0) return;
    await Promise.all(running);
  }
}
