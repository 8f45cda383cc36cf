import { hostBridge } from "./bridge";

/**
 * The page's single entry into the back-end: a command name and one argument
 * object in, the reply's JSON value out. A failure rejects with the back-end's
 * message string itself.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return hostBridge().invoke(cmd, args) as Promise<T>;
}

