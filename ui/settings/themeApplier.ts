// Brings the appearance settings to the document: once before the first
// render from the local-storage copy, then from the settings store for the
// life of the page (and, in "system" mode, on every system scheme change).
import { useCallback, useEffect } from "react";
import { darkenColor, isDarkColor } from "./colors";
import {
  applyTheme,
  defaultDarkTheme,
  defaultLightTheme,
  getThemeById,
  SYSTEM_DARK_QUERY,
  systemPrefersDark,
  type Theme,
  type ThemeColors,
} from "./themes";
import { defaultSettings, SETTINGS_STORE_NAME, useSettingsStore } from "./settingsStore";
import { readLocalMirror } from "./storage";

export const fontSizes: Record<string, { ui: string; code: string }> = {
  small: { ui: "12px", code: "11px" },
  medium: { ui: "14px", code: "13px" },
  large: { ui: "16px", code: "15px" },
};

export function customTheme(colors: ThemeColors): Theme {
  return { id: "custom", name: "Custom", isDark: isDarkColor(colors.background), colors };
}

function setProperty(name: string, value: string): void {
  document.documentElement.style.setProperty(name, value);
}

export function sidebarBackground(sidebar: string, gradient: boolean): string {
  return gradient ? `linear-gradient(180deg, ${sidebar}, ${darkenColor(sidebar, 15)})` : sidebar;
}

function applyFonts(fontSize: string | undefined, codeFont: string | undefined): void {
  if (fontSize !== undefined) {
    const sizes = fontSizes[fontSize] ?? fontSizes.medium;
    setProperty("--font-size-ui", sizes.ui);
    setProperty("--font-size-code", sizes.code);
  }
  if (codeFont !== undefined) setProperty("--font-code", `'${codeFont}', 'Fira Code', monospace`);
}

function applyWithSidebar(theme: Theme, gradient: boolean): void {
  applyTheme(theme);
  setProperty("--sidebar-background", sidebarBackground(theme.colors.sidebar, gradient));
}

/** The appearance fields the appliers read. */
export interface AppearanceSettings {
  colorMode: string;
  activeThemeId: string;
  customThemeColors: ThemeColors;
  enableGradient: boolean;
  fontSize: string;
  codeFont: string;
}

/** The theme the stored choice names: its built-in theme, else the custom one. */
export function getActiveTheme(settings: Pick<AppearanceSettings, "activeThemeId" | "customThemeColors">): Theme {
  const builtIn = settings.activeThemeId === "custom" ? undefined : getThemeById(settings.activeThemeId);
  return builtIn ?? customTheme(settings.customThemeColors);
}

/** The theme to show for the settings, given whether the system scheme is dark now. */
export function chooseTheme(settings: AppearanceSettings, systemDark: boolean): Theme {
  if (settings.colorMode !== "system") return getActiveTheme(settings);
  const chosen =
    settings.activeThemeId === "custom" ? customTheme(settings.customThemeColors) : getThemeById(settings.activeThemeId);
  if (chosen?.isDark === systemDark) return chosen;
  return systemDark ? defaultDarkTheme : defaultLightTheme;
}

export function applyCurrentTheme(settings: AppearanceSettings = useSettingsStore.getState()): void {
  applyWithSidebar(chooseTheme(settings, systemPrefersDark()), settings.enableGradient);
  applyFonts(settings.fontSize, settings.codeFont);
}

/** Applies the stored appearance before the first render; never fails. */
export function applyEarlyTheme(): void {
  const defaults = defaultSettings();
  applyFonts(defaults.fontSize, defaults.codeFont);
  const entry = readLocalMirror(SETTINGS_STORE_NAME);
  if (entry === null) {
    applyWithSidebar(defaultDarkTheme, false);
    return;
  }
  try {
    const parsed = JSON.parse(entry);
    const fields: Partial<AppearanceSettings> = parsed.state ?? parsed;
    let theme: Theme;
    if (fields.colorMode === "system") {
      theme = systemPrefersDark() ? defaultDarkTheme : defaultLightTheme;
    } else if (fields.activeThemeId === "custom" && fields.customThemeColors) {
      theme = customTheme(fields.customThemeColors);
    } else {
      theme = getThemeById(fields.activeThemeId ?? "") ?? defaultDarkTheme;
    }
    applyWithSidebar(theme, fields.enableGradient === true);
    applyFonts(fields.fontSize, fields.codeFont);
  } catch {
    applyWithSidebar(defaultDarkTheme, false);
  }
}

/** Keeps the document's theme in step with the settings store; call once in the root component. */
export function useThemeApplier(): { getActiveTheme: () => Theme; applyCurrentTheme: () => void } {
  const colorMode = useSettingsStore((s) => s.colorMode);
  const activeThemeId = useSettingsStore((s) => s.activeThemeId);
  const customThemeColors = useSettingsStore((s) => s.customThemeColors);
  const enableGradient = useSettingsStore((s) => s.enableGradient);
  const fontSize = useSettingsStore((s) => s.fontSize);
  const codeFont = useSettingsStore((s) => s.codeFont);

  const apply = useCallback(() => applyCurrentTheme(), []);
  const active = useCallback(() => getActiveTheme(useSettingsStore.getState()), []);

  useEffect(() => {
    applyCurrentTheme({ colorMode, activeThemeId, customThemeColors, enableGradient, fontSize, codeFont });
  }, [colorMode, activeThemeId, customThemeColors, enableGradient, fontSize, codeFont]);

  useEffect(() => {
    if (colorMode !== "system") return;
    let query: MediaQueryList;
    try {
      query = window.matchMedia(SYSTEM_DARK_QUERY);
    } catch {
      return;
    }
    const onChange = () => applyCurrentTheme();
    query.addEventListener("change", onChange);
    return () => query.removeEventListener("change", onChange);
  }, [colorMode]);

  return { getActiveTheme: active, applyCurrentTheme: apply };
}
