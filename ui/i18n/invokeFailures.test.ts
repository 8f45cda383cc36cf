import { afterEach, describe, expect, it } from "vitest";
import i18n from ".";
import { invoke } from "../lib/invoke";
import { invokeInParts, invokeJsonText } from "../lib/invokeInParts";

function bridgeRejecting(value: unknown) {
  window.__QUORVANE_IPC__ = {
    invoke: () => Promise.reject(value),
    registerCallback: () => 0,
    unregisterCallback: () => {},
  };
}

describe("invoke", () => {
  afterEach(async () => {
    delete window.__QUORVANE_IPC__;
    await i18n.changeLanguage("en");
  });

  it("turns the bridge's no-answer failure into the page's text in the interface language", async () => {
    bridgeRejecting("The program did not answer the call get_repo_info");
    await expect(invoke("get_repo_info", { path: "/r" })).rejects.toBe(
      'The program did not answer "get_repo_info". Try again.',
    );
    await i18n.changeLanguage("de");
    await expect(invoke("get_repo_info", { path: "/r" })).rejects.toBe(
      'Das Programm hat auf "get_repo_info" nicht geantwortet. Versuchen Sie es erneut.',
    );
  });

  it("says the same of a call whose reply comes in parts, and passes its other failures on unchanged", async () => {
    window.__QUORVANE_IPC__ = {
      invoke: () => Promise.reject("whole"),
      invokeInParts: (cmd: string) =>
        Promise.reject(cmd === "get_branch_diff" ? "The reply is no longer at hand: ask again" : `The program did not answer the call ${cmd}`),
      registerCallback: () => 0,
      unregisterCallback: () => {},
    };
    await expect(invokeInParts("get_local_changes_diff", {})).rejects.toBe('The program did not answer "get_local_changes_diff". Try again.');
    await expect(invokeJsonText("get_diff", {})).rejects.toBe('The program did not answer "get_diff". Try again.');
    await expect(invokeInParts("get_branch_diff", {})).rejects.toBe("The reply is no longer at hand: ask again");
  });

  it("passes every other failure on unchanged, a command's message that merely starts alike included", async () => {
    for (const failure of ["Not a valid git repository", "The program did not answer the call get_commits", { code: 1 }]) {
      bridgeRejecting(failure);
      await expect(invoke("get_repo_info")).rejects.toBe(failure);
    }
  });
});
