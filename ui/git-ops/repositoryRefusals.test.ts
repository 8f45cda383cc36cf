// A refusal that keeps files in the way names each of them in the user's language,
// one a line, whatever step refused: the back-end sends the files as a list, never
// as English.
import { describe, expect, it } from "vitest";
import i18n from "../i18n";
import kinds from "../../src/git/failure_kinds.json";
import { repositoryRefusalText } from "./repositoryRefusals";

const KEPT = ["pullWritesOverKept", "mergeWritesOverKept", "rebaseWritesOverKept", "checkoutWritesOverKept", "stashDeletesKept", "resetDeletesKept", "restoreDeletesKept"] as const;

// As the back-end writes the place: each tracked path with what stands in its way, and how many more.
const place = JSON.stringify({
  files: [{ path: ".env", untracked: [".env"] }, { path: "d/f.txt", untracked: ["d"] }],
  more: 3,
});

describe("a refusal that keeps files in the way", () => {
  it("words each kept file in the language shown, for every step that refuses so", async () => {
    for (const language of ["en", "de", "ja"]) {
      await i18n.changeLanguage(language);
      const t = i18n.getFixedT(language);
      for (const kind of KEPT) {
        const text = kinds.repositoryRefusals[kind].replace("{place}", place).replace("{other}", "a.txt");
        const shown = repositoryRefusalText(text, t)!;
        expect(shown, `${language} ${kind}`).toContain(t("localChanges.inTheWayOwnPath", { untracked: ".env" }));
        expect(shown).toContain(t("localChanges.inTheWayEntry", { untracked: "d", tracked: "d/f.txt" }));
        expect(shown).toContain("\n…");
        expect(shown).not.toContain('"untracked"');
        if (language !== "en") expect(shown).not.toContain("Nothing was");
      }
    }
    await i18n.changeLanguage("en");
  });
});

describe("a refusal whose place is another refusal", () => {
  it("says both in the language shown", () => {
    const t = i18n.getFixedT("de");
    const inner = kinds.repositoryRefusals.workTreeElsewhere.replace("{place}", "/elsewhere");
    const text = kinds.repositoryRefusals.submoduleNotUpdated.replace("{place}", "sub").replace("{other}", inner);
    expect(repositoryRefusalText(text, t)).toBe(
      t("errors.repositoryRefusal.submoduleNotUpdated", {
        place: "sub",
        other: t("errors.repositoryRefusal.workTreeElsewhere", { place: "/elsewhere" }),
      }),
    );
  });
});
