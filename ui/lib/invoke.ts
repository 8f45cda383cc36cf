import { hostBridge } from "./bridge";
import { withUnansweredText } from "./unanswered";

/**
 * The page's single entry into the back-end: a command name and one argument
 * object in, the reply's JSON value out. A failure rejects with the back-end's
 * message string itself; a call the program will never answer rejects with the
 * page's own text saying so, in the interface language.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return withUnansweredText(cmd, hostBridge().invoke(cmd, args) as Promise<T>);
}
