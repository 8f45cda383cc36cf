// Calls whose reply can run to megabytes (the diff of a whole change): the
// host hands such a reply over a part at a time, so neither its arrival nor
// its reading holds the page for long. A short reply arrives whole, as with
// invoke, and so does every reply where the host's bridge cannot part them.
import type { HostBridge } from "./bridge";
import type { CommandName } from "./commands";
import { invoke } from "./invoke";
import { withUnansweredText } from "./unanswered";

/** The host's bridge when it reads replies in parts. */
function partingBridge(): (HostBridge & Required<Pick<HostBridge, "invokeInParts">>) | undefined {
  const bridge = typeof window !== "undefined" ? window.__QUORVANE_IPC__ : undefined;
  return bridge?.invokeInParts ? (bridge as HostBridge & Required<Pick<HostBridge, "invokeInParts">>) : undefined;
}

/** The reply's value; a string reply is joined from its parts and never read as JSON whole. */
export function invokeInParts<T = unknown>(cmd: CommandName, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = partingBridge();
  if (!bridge) return invoke<T>(cmd, args);
  return withUnansweredText(cmd, bridge.invokeInParts(cmd, args, false) as Promise<T>);
}

/**
 * The reply's JSON text, unread: for a long reply that is no string, which the
 * caller reads off the main thread (a Web Worker) rather than in one page task.
 */
export function invokeJsonText(cmd: CommandName, args: Record<string, unknown> = {}): Promise<string> {
  const bridge = partingBridge();
  if (!bridge) return invoke(cmd, args).then((value) => JSON.stringify(value));
  return withUnansweredText(cmd, bridge.invokeInParts(cmd, args, true) as Promise<string>);
}
