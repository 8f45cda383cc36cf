import { describe, expect, it } from "vitest";
import i18n from "../i18n";
import { shownFailure } from "./shownFailure";

const t = i18n.t.bind(i18n);

describe("a failure shown to the user", () => {
  it("names the operation git stopped on conflicts in, from the state git reports, and the stash only when none is in progress", () => {
    const text = "CONFLICT: CONFLICT (content): Merge conflict in a.txt";
    const none = { merge_in_progress: false, rebase_in_progress: false, cherry_pick_in_progress: false, revert_in_progress: false, is_detached_head: false };
    const cases = [
      [{ ...none, merge_in_progress: true }, "errors.mergeStoppedOnConflicts"],
      [{ ...none, rebase_in_progress: true, is_detached_head: true }, "errors.rebaseStoppedOnConflicts"],
      [{ ...none, cherry_pick_in_progress: true }, "errors.cherryPickStoppedOnConflicts"],
      [{ ...none, revert_in_progress: true }, "errors.revertStoppedOnConflicts"],
      [none, "errors.stoppedOnConflicts"],
      [null, "errors.stoppedOnConflicts"],
    ] as const;
    for (const [state, key] of cases) expect(shownFailure(text, t, state).summary).toBe(t(key));
    expect(t("errors.mergeStoppedOnConflicts")).not.toMatch(/stash/i);
  });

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
    // The files a refusal keeps come as a list, worded here one a line.
    const kept = 'Nothing was restored: untracked files stand where a.txt was, and restoring it would delete them. They are kept:\n{"files":[{"path":"a.txt","untracked":["a.txt/inside.txt"]}],"more":0}\nMove them elsewhere first to restore it.';
    expect(shownFailure(kept, t)).toEqual({
      summary: "Nothing was restored: untracked files stand where a.txt was, and restoring it would delete them. They are kept:\na.txt/inside.txt (where a.txt was)\nMove them elsewhere first to restore it.",
      details: null,
    });
  });

  it("says the repository check's refusals in the interface language, naming the place each leads to", async () => {
    const refusals = [
      "The repository's work tree is set to '/home/u/.config/\u202Eapp' (core.worktree), not to this folder",
      "This folder's .git leads to '/srv/other/.git', the git folder of another folder",
      "The git folder '/r/.git/worktrees/w' takes its history from '/srv/other', a repository it is not part of",
      "This folder's .git file does not name a git folder",
    ];
    for (const text of refusals) expect(shownFailure(text, t)).toEqual({ summary: text.replace("\u202E", "<U+202E>"), details: null });
    try {
      await i18n.changeLanguage("de");
      expect(shownFailure(refusals[1], t).summary).toBe(
        "Das .git dieses Ordners führt zu '/srv/other/.git', dem git-Ordner eines anderen Ordners",
      );
      await i18n.changeLanguage("he");
      expect(shownFailure(refusals[1], t).summary).toContain("\u2068/srv/other/.git\u2069");
    } finally {
      await i18n.changeLanguage("en");
    }
    // Wrapped in other words, a refusal is shown as it came.
    const wrapped = "Cannot open: This folder's .git file does not name a git folder";
    expect(shownFailure(wrapped, t).summary).toBe(wrapped);
  });

  it("says what Stage All and Discard All left in submodules in the interface language, naming them", async () => {
    // As the back-end writes them (the window tests read them from real submodules).
    const cases = [
      ["Everything else was staged. These submodules hold changes inside them, where staging here does not reach: libs/clean, libs/core. Open each submodule to stage them there.",
        "Alles andere wurde gestagt."],
      ["Everything else was discarded. These submodules hold changes inside them or another commit checked out, where discarding here does not reach: libs/core. Open each submodule to discard them there.",
        "Alles andere wurde verworfen."],
      ["The submodule libs/core holds its changes inside it, where staging or discarding here does not reach. Open the submodule to stage or discard them there.",
        "libs/core ist ein Submodul"],
    ] as const;
    try {
      await i18n.changeLanguage("de");
      for (const [text, german] of cases) {
        const shown = shownFailure(text, t).summary;
        expect(shown).toContain(german);
        expect(shown).toContain("libs/core");
        expect(shown).not.toContain("Everything else");
      }
    } finally {
      await i18n.changeLanguage("en");
    }
  });
});
