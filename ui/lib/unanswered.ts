import i18next from "i18next";
import bridgeProtocol from "../../src/framework/bridge_protocol.json";

// What the host's bridge fails a call with when the program will never answer
// it (the call was lost on its way, or the program stopped answering), followed
// by the command's name.
const NO_ANSWER = bridgeProtocol.noAnswer;

/** The call's outcome, with the bridge's "never answered" failure in the interface language. */
export function withUnansweredText<T>(cmd: string, reply: Promise<T>): Promise<T> {
  return reply.catch((failure: unknown) => {
    if (failure === NO_ANSWER + cmd) throw i18next.t("errors.noAnswer", { command: cmd });
    throw failure;
  });
}
