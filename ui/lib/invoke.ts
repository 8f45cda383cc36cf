import { hostBridge } from "./bridge";

/**
 * The page's single entry into the back-end: a command name and one argument
 * object in, the reply's JSON value out. A failure rejects with the back-end's
 * message string itself.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return hostBridge().invoke(cmd, args) as Promise<T>;
}

/** The text to show for a failure: back-end messages are strings, page errors carry a message. */
export function errorText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}
