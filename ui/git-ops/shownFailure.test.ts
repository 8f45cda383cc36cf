import { describe, expect, it } from "vitest";
import i18n from "../i18n";
import { shownFailure } from "./shownFailure";

const t = i18n.t.bind(i18n);

describe("a failure shown to the user", () => {
  it.each([
    [
      "an HTTP remote asking for a password",
      "fatal: could not read Username for 'https://example.com': terminal prompts disabled",
      "The remote asked for a user name and password",
    ],
    [
      "a stash pop stopped on conflicts, with git's whole status",
      "CONFLICT: Auto-merging a.txt\nCONFLICT (content): Merge conflict in a.txt\nOn branch main\nUnmerged paths:\n  both modified: a.txt\nThe stash entry is kept in case you need it again.",
      "git stopped on conflicting changes",
    ],
    [
      "a refusal with git's hints",
      "error: Your local changes to the following files would be overwritten by merge:\n\ta.txt\nPlease commit your changes or stash them before you merge.\nAborting",
      "Your local changes to the following files would be overwritten by merge:",
    ],
  ])("is one sentence, git's text behind it: %s", (_, text, summary) => {
    const shown = shownFailure(text, t);
    expect(shown.summary.startsWith(summary)).toBe(true);
    expect(shown.summary).not.toContain("\n");
    expect(shown.details).toBe(text.replace(/^CONFLICT: /, "").trim());
  });

  it("keeps a one-line text, and the program's own worded lists, as they stand", () => {
    expect(shownFailure("Branch 'x' already exists", t)).toEqual({ summary: "Branch 'x' already exists", details: null });
    const kept = "a.txt was not restored: untracked files stand in its place, and restoring it would delete them. They are kept:\na.txt/inside.txt (stands where the tracked a.txt was)";
    expect(shownFailure(kept, t)).toEqual({ summary: kept, details: null });
  });
});
