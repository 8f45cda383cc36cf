// Page-side wrappers of the framework's plug-in commands.
import { invoke } from "./invoke";

/** Schemes that the shell plug-in hands to the system's default handler. */
const EXTERNAL_SCHEMES = ["http:", "https:", "mailto:", "tel:"];

/** Opens an address in its default handler (the system browser for web links). */
export function openUrl(url: string): Promise<void> {
  return invoke<void>("plugin:shell|open", { path: url });
}

/** True when the address is one that may leave the program for the system's handler. */
export function isExternalLink(url: string): boolean {
  try {
    return EXTERNAL_SCHEMES.includes(new URL(url).protocol);
  } catch {
    return false;
  }
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  directory?: boolean;
  multiple?: boolean;
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The native open dialog: the chosen path (or paths with `multiple`), null when cancelled. */
export function openDialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", { ...options });
}

export interface MessageDialogOptions {
  title?: string;
  kind?: "info" | "warning" | "error";
}

/** A native message box. */
export function messageDialog(message: string, options: MessageDialogOptions = {}): Promise<void> {
  return invoke<void>("plugin:dialog|message", { message, ...options });
}

/** The question the window asks before it closes: what would be lost, and its two buttons. */
export interface CloseWarning {
  title: string;
  message: string;
  close: string;
  keep: string;
}

/** Sets what the window asks before it closes; null closes it without asking. */
export function setCloseWarning(warning: CloseWarning | null): Promise<void> {
  return invoke<void>("plugin:window|set_close_warning", warning ? { ...warning } : { message: "" });
}
