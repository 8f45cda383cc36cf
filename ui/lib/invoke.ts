import i18next from "i18next";
import { hostBridge } from "./bridge";

// What the host's bridge fails a call with when the program will never answer
// it (the call was lost on its way, or the program stopped answering), followed
// by the command's name.
const NO_ANSWER = "The program did not answer the call ";

/**
 * The page's single entry into the back-end: a command name and one argument
 * object in, the reply's JSON value out. A failure rejects with the back-end's
 * message string itself; a call the program will never answer rejects with the
 * page's own text saying so, in the interface language.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return (hostBridge().invoke(cmd, args) as Promise<T>).catch((failure: unknown) => {
    if (failure === NO_ANSWER + cmd) throw i18next.t("errors.noAnswer", { command: cmd });
    throw failure;
  });
}
