import { hostBridge } from "./bridge";
import { countWhilePending } from "./callsPending";
import type { CommandName } from "./commands";
import { withUnansweredText } from "./unanswered";

/** The look for silent writing gits, which runs because calls are pending and is none itself. */
const UNCOUNTED = new Set(["list_silent_writing_gits"]);

/**
 * The page's single entry into the back-end: a command name and one argument
 * object in, the reply's JSON value out. A failure rejects with the back-end's
 * message string itself; a call the program will never answer rejects with the
 * page's own text saying so, in the interface language. The back-end's commands
 * are called through ./commands, which types them; the host's plug-ins here.
 */
export function invoke<T = unknown>(cmd: CommandName | `plugin:${string}`, args: Record<string, unknown> = {}): Promise<T> {
  const reply = withUnansweredText(cmd, hostBridge().invoke(cmd, args) as Promise<T>);
  return UNCOUNTED.has(cmd) ? reply : countWhilePending(reply);
}
