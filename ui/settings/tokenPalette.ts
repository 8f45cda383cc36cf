// The colours of the syntax highlighter's token classes for a theme: a dark or
// a light base palette, each colour made lighter or darker until it reads at a
// contrast of at least 4.5:1 on the theme's background and on the added and
// removed line backgrounds drawn over it.
import { getLuminance, hexToHsl, hexToRgb, hslToHex, isValidHexColor, rgbToHex } from "./colors";
import type { ThemeColors } from "./themes";

export const TOKEN_CLASSES = ["comment", "keyword", "string", "function", "constant", "punctuation", "attribute", "inserted", "deleted", "changed"] as const;
export type TokenClass = (typeof TOKEN_CLASSES)[number];
export type TokenPalette = Record<TokenClass, string>;

/** The least contrast of a token against any background it is drawn on. */
export const MIN_TOKEN_CONTRAST = 4.5;
/** How much of the added or removed colour lies over the background behind a changed line. */
export const CHANGED_LINE_TINT = 0.15;

const DARK_BASE: TokenPalette = {
  comment: "#8b9bd0",
  keyword: "#bd93f9",
  string: "#ff79c6",
  function: "#50fa7b",
  constant: "#bd93f9",
  punctuation: "#d6d6d0",
  attribute: "#f1fa8c",
  inserted: "#50fa7b",
  deleted: "#ff5555",
  changed: "#ffb86c",
};

const LIGHT_BASE: TokenPalette = {
  comment: "#6a737d",
  keyword: "#8250df",
  string: "#a31515",
  function: "#1a6b3c",
  constant: "#0550ae",
  punctuation: "#3b3b3b",
  attribute: "#795e26",
  inserted: "#116329",
  deleted: "#b31d28",
  changed: "#953800",
};

export function contrastRatio(a: string, b: string): number {
  const [hi, lo] = [getLuminance(a), getLuminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

/** `top` laid over `bottom` at `alpha`. */
export function blend(top: string, bottom: string, alpha: number): string {
  const t = hexToRgb(top);
  const b = hexToRgb(bottom);
  const mix = (x: number, y: number) => Math.round(x * alpha + y * (1 - alpha));
  return rgbToHex(mix(t.r, b.r), mix(t.g, b.g), mix(t.b, b.b));
}

/** The backgrounds a token is drawn on in a theme: plain lines, added lines, removed lines. */
export function tokenBackgrounds(colors: ThemeColors): string[] {
  return [colors.background, blend(colors.added, colors.background, CHANGED_LINE_TINT), blend(colors.removed, colors.background, CHANGED_LINE_TINT)];
}

function worstContrast(color: string, backgrounds: readonly string[]): number {
  return Math.min(...backgrounds.map((b) => contrastRatio(color, b)));
}

/** The colour nearest in lightness to `color` that reads on every background. */
export function readableOn(color: string, backgrounds: readonly string[], towardsLight: boolean): string {
  if (worstContrast(color, backgrounds) >= MIN_TOKEN_CONTRAST) return color;
  const { h, s, l } = hexToHsl(color);
  for (let step = 1; step <= 100; step++) {
    const next = hslToHex(h, s, Math.max(0, Math.min(1, towardsLight ? l + step / 100 : l - step / 100)));
    if (worstContrast(next, backgrounds) >= MIN_TOKEN_CONTRAST) return next;
  }
  return towardsLight ? "#ffffff" : "#000000";
}

export function tokenPalette(colors: ThemeColors): TokenPalette {
  const backgrounds = tokenBackgrounds(colors);
  // The background decides, not the theme's dark flag, so a custom theme whose flag is wrong still reads.
  const darkBackground = getLuminance(colors.background) < 0.18;
  const base = darkBackground ? DARK_BASE : LIGHT_BASE;
  return Object.fromEntries(TOKEN_CLASSES.map((c) => [c, readableOn(base[c], backgrounds, darkBackground)])) as TokenPalette;
}

/** Writes the palette as the page's `--token-<class>` variables. */
export function applyTokenPalette(root: HTMLElement, colors: ThemeColors): void {
  // A custom theme with a colour that cannot be read keeps the highlighter's fallback colours.
  if (![colors.background, colors.added, colors.removed].every(isValidHexColor)) return;
  const palette = tokenPalette(colors);
  for (const c of TOKEN_CLASSES) root.style.setProperty(`--token-${c}`, palette[c]);
}
