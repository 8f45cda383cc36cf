import { describe, expect, it } from "vitest";
import { builtInThemes } from "./themes";
import { MIN_TOKEN_CONTRAST, TOKEN_CLASSES, contrastRatio, tokenBackgrounds, tokenPalette } from "./tokenPalette";

describe("token palettes", () => {
  it.each(builtInThemes.map((t) => [t.name, t] as const))("%s: every token class reads at 4.5:1 on plain, added and removed lines", (_name, theme) => {
    const palette = tokenPalette(theme.colors);
    const backgrounds = tokenBackgrounds(theme.colors);
    for (const c of TOKEN_CLASSES) {
      for (const background of backgrounds) {
        expect(contrastRatio(palette[c], background), `${c} ${palette[c]} on ${background}`).toBeGreaterThanOrEqual(MIN_TOKEN_CONTRAST);
      }
    }
  });

  it("follows the background, not the dark flag, and keeps the colours apart", () => {
    const light = builtInThemes.find((t) => t.id === "quorvane-light")!;
    const palette = tokenPalette(light.colors);
    expect(contrastRatio(palette.punctuation, "#ffffff")).toBeGreaterThan(4.5);
    expect(new Set(Object.values(palette)).size).toBeGreaterThan(6);
    // A mid-grey background, where no base colour reads, still gets readable tokens.
    const grey = tokenPalette({ ...light.colors, background: "#777777" });
    for (const c of TOKEN_CLASSES) expect(contrastRatio(grey[c], "#777777")).toBeGreaterThanOrEqual(MIN_TOKEN_CONTRAST);
  });
});
