import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { escapeBidiControls, showBidiControls } from "./bidiControls";

afterEach(cleanup);

const controls = "\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069";

describe("direction controls from a repository", () => {
  it("are each replaced by a marker naming them, and plain text is left as it is", () => {
    const { container } = render(<div>{showBidiControls(`a${controls}b`)}</div>);
    expect(container.textContent).toBe(
      "aU+061CU+200EU+200FU+202AU+202BU+202CU+202DU+202EU+2066U+2067U+2068U+2069b",
    );
    expect(container.querySelectorAll("[data-bidi-control]")).toHaveLength(12);
    expect(showBidiControls("plain \u05D0 text")).toBe("plain \u05D0 text");
    expect(escapeBidiControls("\u202Egnp.exe")).toBe("<U+202E>gnp.exe");
  });
});

describe("characters that are not seen, from a repository", () => {
  it.each([
    ["zero-width space", "main\u200B", "mainU+200B"],
    ["zero-width joiner and non-joiner", "a\u200Cb\u200Dc", "aU+200CbU+200Dc"],
    ["word joiner and byte order mark", "\uFEFFx\u2060y", "U+FEFFxU+2060y"],
    ["line and paragraph separators", "a\u2028b\u2029c", "aU+2028bU+2029c"],
    ["soft hyphen and a tag character", "a\u00ADb\u{E0041}", "aU+00ADbU+E0041"],
    ["C0 controls, delete and C1 controls", "a\u0000\u001B[31m\n\r\u007F\u0085\u009B", "aU+0000U+001B[31mU+000AU+000DU+007FU+0085U+009B"],
  ])("names each %s", (_what, text, shown) => {
    const { container } = render(<div>{showBidiControls(text)}</div>);
    expect(container.textContent).toBe(shown);
    expect(escapeBidiControls(text)).toBe(shown.replace(/U\+[0-9A-F]{4,5}/g, (name) => `<${name}>`));
  });

  it("leaves a tab, other scripts and emoji as they are", () => {
    for (const text of ["a\tb", "\u05E9\u05DC\u05D5\u05DD", "\u0645\u0631\u062D\u0628\u0627", "\u{1F600} caf\u00E9", "\u00A0non-breaking"])
      expect(showBidiControls(text)).toBe(text);
  });
});

function luminance(hex: string): number {
  const channel = (at: number) => {
    const c = parseInt(hex.slice(at, at + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

describe("the marker of a direction control", () => {
  it("reads at 4.5:1 or better in the light theme, whatever panel it sits on", async () => {
    const { readFileSync } = await import("node:fs");
    const css = readFileSync(`${process.cwd()}/ui/styles.css`, "utf8");
    const rule = /\[data-theme="light"\] \.bidi-control \{([^}]*)\}/.exec(css);
    expect(rule).not.toBeNull();
    const color = /(?:^|\s)color: (#[0-9a-f]{6});/i.exec(rule![1])![1];
    const ground = /background-color: (#[0-9a-f]{6});/i.exec(rule![1])![1];
    const [light, dark] = [luminance(ground), luminance(color)].sort((a, b) => b - a);
    expect((light + 0.05) / (dark + 0.05)).toBeGreaterThanOrEqual(4.5);
  });
});

describe("every default-ignorable code point and blank letter", () => {
  // Unicode's Default_Ignorable_Code_Point list, as the engine's own Unicode data holds it, and the
  // letters that are drawn blank: every one of them, not a sample, is named.
  const DEFAULT_IGNORABLE = /\p{Default_Ignorable_Code_Point}/u;
  const BLANK_LETTERS = [0x2800, 0x1d159];
  const hidden: number[] = [...BLANK_LETTERS];
  for (let cp = 0; cp <= 0x10ffff; cp++) {
    if (cp >= 0xd800 && cp <= 0xdfff) continue;
    if (DEFAULT_IGNORABLE.test(String.fromCodePoint(cp))) hidden.push(cp);
  }

  it("holds the ones a branch list was seen to hide, among thousands", () => {
    for (const cp of [0x034f, 0x115f, 0x1160, 0x3164, 0xffa0, 0xfe0f, 0x180b, 0xe0100]) expect(hidden).toContain(cp);
    expect(hidden.length).toBeGreaterThan(4000);
  });

  it("names each of them", () => {
    const unnamed = hidden.filter((cp) => {
      const c = String.fromCodePoint(cp);
      return escapeBidiControls(`main${c}`) !== `main<U+${cp.toString(16).toUpperCase().padStart(4, "0")}>`;
    });
    expect(unnamed.map((cp) => cp.toString(16))).toEqual([]);
  });

  it("leaves letters and spaces that are seen as they are", () => {
    for (const text of ["main", "v1.0", "ä ö", "\u00A0", "\u3000", "한글", "👍"]) expect(escapeBidiControls(text)).toBe(text);
  });
});
