// The built-in themes, the derivation of the page's colour variables from a
// theme's ten base colours, and the writer of those variables.
import {
  darkenColor,
  getContrastTextColor,
  hexToRgba,
  hexToRgbTriplet,
  hslToHex,
  isValidHexColor,
  lightenColor,
  shiftColor,
} from "./colors";
import { applyTokenPalette } from "./tokenPalette";

export const themeColorKeys = [
  "background",
  "sidebar",
  "panel",
  "toolbar",
  "accent",
  "selection",
  "added",
  "removed",
  "textPrimary",
  "textSecondary",
] as const;

export type ThemeColorKey = (typeof themeColorKeys)[number];
export type ThemeColors = Record<ThemeColorKey, string>;

export interface Theme {
  id: string;
  name: string;
  isDark: boolean;
  colors: ThemeColors;
}

function theme(id: string, name: string, isDark: boolean, values: string): Theme {
  const list = values.split(" ");
  const colors = Object.fromEntries(themeColorKeys.map((key, i) => [key, list[i]])) as ThemeColors;
  return { id, name, isDark, colors };
}

export const builtInThemes: readonly Theme[] = [
  theme("quorvane-dark", "Quorvane Dark", true, "#1e1e1e #252526 #2d2d2d #323233 #007acc #094771 #2ea043 #f85149 #eeeeee #a0a0a0"),
  theme("nord", "Nord", true, "#2e3440 #3b4252 #434c5e #4c566a #88c0d0 #4c566a #a3be8c #bf616a #eceff4 #d8dee9"),
  theme("dracula", "Dracula", true, "#282a36 #21222c #343746 #44475a #bd93f9 #44475a #50fa7b #ff5555 #f8f8f2 #6272a4"),
  theme("monokai", "Monokai", true, "#272822 #1e1f1c #3e3d32 #49483e #f92672 #49483e #a6e22e #f92672 #f8f8f2 #75715e"),
  theme("github-dark", "GitHub Dark", true, "#0d1117 #161b22 #21262d #30363d #58a6ff #388bfd26 #3fb950 #f85149 #e6edf3 #8b949e"),
  theme("one-dark", "One Dark", true, "#282c34 #21252b #2c323c #3b4048 #61afef #3e4451 #98c379 #e06c75 #abb2bf #5c6370"),
  theme("quorvane-light", "Quorvane Light", false, "#ffffff #f3f3f3 #f9f9f9 #e8e8e8 #007acc #add6ff #28a745 #d73a49 #1f1f1f #6e6e6e"),
  theme("github-light", "GitHub Light", false, "#ffffff #f6f8fa #f6f8fa #d0d7de #0969da #ddf4ff #1a7f37 #cf222e #1f2328 #656d76"),
  theme("high-contrast", "High Contrast", true, "#000000 #0a0a0a #111111 #1a1a1a #00ffff #264f78 #00ff00 #ff0000 #ffffff #cccccc"),
  theme("midnight", "Midnight", true, "#0a0a12 #0f0f1a #141422 #1a1a2e #6366f1 #312e81 #34d399 #f87171 #e0e7ff #94a3b8"),
  theme("obsidian-gold", "Obsidian Gold", true, "#0d0c0a #15120d #1e1a12 #262117 #d4af37 #453816 #5bb56b #d65f63 #f3e9cf #b3a583"),
  theme("emerald-noir", "Emerald Noir", true, "#0a0d0b #0e1411 #131c17 #18241d #34d39e #123a2b #4ecb7a #d95f63 #e7f3ec #8fb3a1"),
  theme("royal-amethyst", "Royal Amethyst", true, "#0c0a10 #110e18 #171320 #1f1a2b #b18cff #2e2450 #5bb56b #d65f63 #ece8f5 #a99fc4"),
  theme("champagne", "Champagne", false, "#faf7f0 #f2ede1 #f6f1e7 #e8e0cf #b8912f #ece0c0 #2f8f4e #c0392b #2a2620 #7a705c"),
];

export const SYSTEM_DARK_QUERY = "(prefers-color-scheme: dark)";

/** Whether the system colour scheme is dark now; false where it cannot be asked. */
export function systemPrefersDark(): boolean {
  try {
    return window.matchMedia(SYSTEM_DARK_QUERY).matches;
  } catch {
    return false;
  }
}

export function getThemeById(id: string): Theme | undefined {
  return builtInThemes.find((t) => t.id === id);
}

export const defaultDarkTheme: Theme = getThemeById("quorvane-dark")!;
export const defaultLightTheme: Theme = getThemeById("quorvane-light")!;

export type ThemeVariables = ThemeColors & {
  backgroundHover: string;
  backgroundActive: string;
  border: string;
  borderSubtle: string;
  borderStrong: string;
  sidebarHover: string;
  panelHover: string;
  panelActive: string;
  accentHover: string;
  accentMuted: string;
  accentForeground: string;
  addedBg: string;
  removedBg: string;
  textMuted: string;
  textSubtle: string;
  textDisabled: string;
  scrollbar: string;
  scrollbarHover: string;
  shadow: string;
  overlay: string;
  success: string;
  warning: string;
  error: string;
};

export function deriveThemeVariables(colors: ThemeColors, isDark: boolean): ThemeVariables {
  const { background, sidebar, panel, accent, added, removed, textPrimary } = colors;
  const byMode = (dark: string, light: string) => (isDark ? dark : light);
  return {
    ...Object.fromEntries(themeColorKeys.map((key) => [key, colors[key]])) as ThemeColors,
    backgroundHover: byMode(shiftColor(background, 8), shiftColor(background, -5)),
    backgroundActive: byMode(shiftColor(background, 12), shiftColor(background, -8)),
    border: byMode(lightenColor(background, 15), darkenColor(background, 12)),
    borderSubtle: byMode(lightenColor(background, 8), darkenColor(background, 6)),
    borderStrong: byMode(lightenColor(background, 22), darkenColor(background, 18)),
    sidebarHover: byMode(shiftColor(sidebar, 8), shiftColor(sidebar, -5)),
    panelHover: byMode(shiftColor(panel, 8), shiftColor(panel, -5)),
    panelActive: byMode(shiftColor(panel, 12), shiftColor(panel, -8)),
    accentHover: byMode(shiftColor(accent, 15), shiftColor(accent, -15)),
    accentMuted: hexToRgba(accent, 0.15),
    accentForeground: getContrastTextColor(accent),
    addedBg: hexToRgba(added, 0.15),
    removedBg: hexToRgba(removed, 0.15),
    textMuted: hexToRgba(textPrimary, 0.7),
    textSubtle: hexToRgba(textPrimary, 0.5),
    textDisabled: hexToRgba(textPrimary, 0.35),
    scrollbar: hexToRgba(textPrimary, 0.15),
    scrollbarHover: hexToRgba(textPrimary, 0.3),
    shadow: byMode("rgba(0, 0, 0, 0.4)", "rgba(0, 0, 0, 0.15)"),
    overlay: "rgba(0, 0, 0, 0.5)",
    success: added,
    warning: "#dcdcaa",
    error: removed,
  };
}

function kebab(name: string): string {
  return name.replace(/([a-z])([A-Z])/g, "$1-$2").toLowerCase();
}

/** The colours that are also written as "r g b" triplets, with the variable entry they come from. */
const tripletSources: [string, keyof ThemeVariables][] = [
  ["background", "background"],
  ["sidebar", "sidebar"],
  ["panel", "panel"],
  ["toolbar", "toolbar"],
  ["accent", "accent"],
  ["selection", "selection"],
  ["added", "added"],
  ["removed", "removed"],
  ["text-primary", "textPrimary"],
  ["text-secondary", "textSecondary"],
  ["success", "success"],
  ["warning", "warning"],
  ["error", "error"],
];

export function applyTheme(t: Theme): void {
  const root = document.documentElement;
  const variables = deriveThemeVariables(t.colors, t.isDark);
  root.setAttribute("data-theme", t.isDark ? "dark" : "light");
  for (const [name, value] of Object.entries(variables)) {
    root.style.setProperty(`--color-${kebab(name)}`, value);
  }
  for (const [name, source] of tripletSources) {
    const value = variables[source];
    if (isValidHexColor(value)) root.style.setProperty(`--color-${name}-rgb`, hexToRgbTriplet(value));
  }
  applyTokenPalette(root, t.colors);
}

export interface RandomTheme {
  colors: ThemeColors;
  isDark: boolean;
}

export function generateRandomTheme(random: () => number = Math.random): RandomTheme {
  const hue = Math.floor(random() * 360);
  const dark = random() > 0.3;
  const lightness = dark ? 0.1 + random() * 0.08 : 0.95 + random() * 0.05;
  const saturation = 0.05 + random() * 0.1;
  const background = hslToHex(hue, saturation, lightness);
  const accentHue = (hue + 180 + (random() - 0.5) * 60) % 360;
  const accentSaturation = 0.7 + random() * 0.2;
  const accent = hslToHex(accentHue, accentSaturation, 0.5 + random() * 0.1);
  return {
    isDark: dark,
    colors: {
      background,
      sidebar: shiftColor(background, dark ? 5 : -3),
      panel: shiftColor(background, dark ? 10 : -5),
      toolbar: shiftColor(background, dark ? 15 : -8),
      accent,
      selection: dark ? darkenColor(accent, 50) : lightenColor(accent, 60),
      added: "#2ea043",
      removed: "#f85149",
      textPrimary: dark ? "#f0f0f0" : "#1a1a1a",
      textSecondary: dark ? "#a0a0a0" : "#666666",
    },
  };
}
