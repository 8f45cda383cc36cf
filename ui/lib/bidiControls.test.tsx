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
