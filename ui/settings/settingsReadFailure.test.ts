import { describe, expect, it } from "vitest";
import kinds from "../../src/git/failure_kinds.json";
import i18n from "../i18n";
import { languages } from "../i18n/languages";
import { settingsReadFailure, settingsReadFailureText, type SettingsFileReasonKind } from "./settingsReadFailure";

const t = i18n.t.bind(i18n);
const entries = Object.entries(kinds.settingsFileReasons) as [SettingsFileReasonKind, string][];

// Characters a settings folder's name may hold, the failure's own separators among them.
const ALPHABET = ["a", "Z", "0", " ", ":", ": ", ";", "'", "\n", "/", ".", "{", "}", "(", ")", "$", "é", "文", "\u202e"];

/** The `n`th of many shapes of text: its characters are the digits of a large multiple of `n` in the alphabet's base. */
function textShape(n: number): string {
  let text = "/";
  for (let rest = (n + 1) * 2654435761; rest >= 1 && text.length < 24; rest = Math.floor(rest / ALPHABET.length))
    text += ALPHABET[rest % ALPHABET.length];
  return text;
}

const fill = (template: string, values: Record<string, string>) => template.replace(/\{(\w+)\}/g, (_, name: string) => values[name]);

/** The back-end's failure for `kind`, as settings_files.cpp writes it. */
function backEndFailure(template: string, path: string | null, values: Record<string, string>): string {
  return `Failed to read settings file: ${path === null ? "" : `${path}: `}${fill(template, values)}`;
}

describe("a settings file's read failure", () => {
  it("gives back every reason's kind, its file and its places, whatever the path holds", () => {
    for (const [kind, template] of entries) {
      for (let round = 0; round < 200; round++) {
        const path = round % 7 === 0 ? null : textShape(round);
        const values: Record<string, string> = {};
        for (const [, name] of template.matchAll(/\{(\w+)\}/g)) values[name] = textShape(round * 31 + 7);
        expect(settingsReadFailure(backEndFailure(template, path, values))).toEqual({ path, kind, values });
      }
    }
  });

  it("takes no other failure for one of its reasons", () => {
    for (const [, template] of entries) {
      const text = backEndFailure(template, "/c/s.json", { place: "8 MiB" });
      if (!template.endsWith("}")) expect(settingsReadFailure(`${text} and more`)).toBeNull();
      expect(settingsReadFailure(`Failed to write settings file: /c/s.json: ${fill(template, { place: "x" })}`)).toBeNull();
    }
    expect(settingsReadFailure("The program is not answering")).toBeNull();
  });

  it("reads in English as the back-end wrote it, and in every other language with no English reason left", async () => {
    try {
      for (const { code } of languages) {
        await i18n.changeLanguage(code);
        for (const [kind, template] of entries) {
          const path = textShape(code.length * 97 + kind.length);
          const text = backEndFailure(template, path, { place: "8 MiB" });
          const shown = settingsReadFailureText(t, text);
          if (code === "en") {
            expect(shown, kind).toBe(text);
          } else {
            const english = fill(template, { place: "" }).replace(/[()]/g, "").trim();
            expect(shown, `${code}: ${kind}`).not.toContain(english);
            expect(shown, `${code}: ${kind}`).not.toContain("Failed to read settings file");
            expect(shown, `${code}: ${kind}`).toContain(path);
            if (template.includes("{place}")) expect(shown, `${code}: ${kind}`).toContain("8 MiB");
          }
        }
      }
    } finally {
      await i18n.changeLanguage("en");
    }
  });

  it("keeps a failure none of the reasons match as it came", () => {
    const text = "Failed to read settings file: /c/s.json: Unexpected token } in JSON";
    expect(settingsReadFailureText(t, text)).toBe(text);
  });
});
