// The appearance page: colour mode, preset and custom themes, theme import
// and export, the sidebar gradient and the fonts.
import { Check, Download, Monitor, Moon, Shuffle, Sun, Upload, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useModalLayer } from "../../controls/modalLayers";
import { useSettingsStore } from "../settingsStore";
import { customTheme } from "../themeApplier";
import {
  applyTheme,
  builtInThemes,
  getThemeById,
  SYSTEM_DARK_QUERY,
  systemPrefersDark,
  themeColorKeys,
  type ThemeColors,
} from "../themes";
import { ColorField } from "./ColorField";
import { CODE_FONTS, colorGroups } from "./colorGroups";
import { PageTitle, SelectField, SettingsCard } from "./SettingsCard";
import { ThemePreview } from "./ThemePreview";
import { holdDialogFocus } from "../../controls/dialogFocus";

const IMPORT_PLACEHOLDER = "#1e1e1e,#252526,#2d2d2d,#323233,#007acc,#094771,#2ea043,#f85149,#eeeeee,#a0a0a0";

/** The scheme the page shows themes for: the mode itself, or in "system" mode the live system scheme. */
function useShownSchemeDark(colorMode: string): boolean {
  const [systemDark, setSystemDark] = useState(systemPrefersDark);
  useEffect(() => {
    if (colorMode !== "system") return;
    setSystemDark(systemPrefersDark());
    let query: MediaQueryList;
    try {
      query = window.matchMedia(SYSTEM_DARK_QUERY);
    } catch {
      return;
    }
    const onChange = () => setSystemDark(systemPrefersDark());
    query.addEventListener("change", onChange);
    return () => query.removeEventListener("change", onChange);
  }, [colorMode]);
  return colorMode === "dark" || (colorMode === "system" && systemDark);
}

const applyCustom = (colors: ThemeColors) => applyTheme(customTheme(colors));

export function AppearanceSettings() {
  const { t } = useTranslation();
  const s = useSettingsStore();
  const dark = useShownSchemeDark(s.colorMode);
  const [subTab, setSubTab] = useState<"presets" | "custom">("presets");
  const [importText, setImportText] = useState("");
  const [importOpen, setImportOpen] = useState(false);
  const [importError, setImportError] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const activeBuiltIn = s.activeThemeId === "custom" ? undefined : getThemeById(s.activeThemeId);
  const modeLabel = dark ? t("settingsAppearance.dark") : t("settingsAppearance.light");

  const exportTheme = async () => {
    const text = s.exportTheme();
    try {
      await navigator.clipboard.writeText(text);
      setCopied(true);
      clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => setCopied(false), 2000);
    } catch {
      setImportText(text);
      setImportOpen(true);
    }
  };

  const closeImport = () => {
    setImportText("");
    setImportError(null);
    setImportOpen(false);
  };
  useModalLayer(importOpen, closeImport);

  const runImport = () => {
    setImportError(null);
    if (!s.importTheme(importText.trim())) {
      setImportError("Invalid theme string. Must be 10 comma-separated hex colors.");
      return;
    }
    closeImport();
    applyCustom(useSettingsStore.getState().customThemeColors);
    setSubTab("custom");
  };

  const modes = [
    { mode: "light", icon: <Sun size={14} />, key: "settingsAppearance.light" },
    { mode: "dark", icon: <Moon size={14} />, key: "settingsAppearance.dark" },
    { mode: "system", icon: <Monitor size={14} />, key: "settingsAppearance.system" },
  ] as const;

  return (
    <div data-testid="appearance-settings">
      <PageTitle>{t("settings.appearance")}</PageTitle>

      <SettingsCard icon={<Sun size={16} />} title={t("settingsAppearance.colorMode")}>
        <div className="flex gap-2">
          {modes.map(({ mode, icon, key }) => (
            <button
              key={mode}
              type="button"
              data-color-mode={mode}
              aria-pressed={s.colorMode === mode}
              onClick={() => s.setColorMode(mode)}
              className={`btn btn-sm ${
                s.colorMode === mode ? "bg-accent text-[var(--color-accent-foreground)]" : "btn-secondary"
              }`}
            >
              {icon}
              {t(key)}
            </button>
          ))}
        </div>
        <p className="mt-2 text-xs text-text-subtle">
          {s.colorMode === "system"
            ? t("settingsAppearance.followingSystem", { mode: modeLabel })
            : t("settingsAppearance.showingThemes", { mode: modeLabel.toLowerCase() })}
        </p>
      </SettingsCard>

      <div className="mb-3 flex gap-1 border-b border-border">
        {(
          [
            ["presets", "settingsAppearance.themes"],
            ["custom", "settingsAppearance.custom"],
          ] as const
        ).map(([id, key]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={subTab === id}
            data-appearance-tab={id}
            onClick={() => setSubTab(id)}
            className={`-mb-px border-b-2 px-3 py-1.5 text-sm ${
              subTab === id ? "border-accent text-text" : "border-transparent text-text-muted hover:text-text"
            }`}
          >
            {t(key)}
          </button>
        ))}
      </div>

      {subTab === "presets" ? (
        <div className="mb-4 grid grid-cols-2 gap-3 md:grid-cols-3 lg:grid-cols-4" data-testid="theme-presets">
          {builtInThemes
            .filter((theme) => theme.isDark === dark)
            .map((theme) => {
              const active = theme.id === s.activeThemeId;
              return (
                <button
                  key={theme.id}
                  type="button"
                  data-theme-id={theme.id}
                  aria-pressed={active}
                  onClick={() => {
                    s.setActiveTheme(theme.id);
                    applyTheme(theme);
                  }}
                  className={`relative rounded-lg border p-1.5 text-start ${
                    active ? "border-accent ring-2 ring-accent/25" : "border-border hover:border-border-strong"
                  }`}
                >
                  <ThemePreview theme={theme} />
                  <span className="mt-1.5 block truncate px-0.5 text-xs text-text">{theme.name}</span>
                  {active && (
                    <span className="absolute end-2 top-2 rounded-full bg-accent p-0.5 text-white">
                      <Check size={10} />
                    </span>
                  )}
                </button>
              );
            })}
        </div>
      ) : (
        <div className="card mb-4 p-4" data-testid="theme-custom">
          <div className="mb-3 flex items-center justify-between gap-2">
            <p className="text-sm text-text">
              {t("settingsAppearance.customizing", {
                name: activeBuiltIn?.name ?? t("settingsAppearance.customTheme"),
              })}
            </p>
            {activeBuiltIn && (
              <button
                type="button"
                className="btn btn-xs btn-secondary"
                onClick={() => {
                  for (const key of themeColorKeys) s.updateCustomColor(key, activeBuiltIn.colors[key]);
                  applyTheme(activeBuiltIn);
                }}
              >
                {t("settingsAppearance.resetToPreset")}
              </button>
            )}
          </div>
          <div className="grid grid-cols-1 gap-x-6 md:grid-cols-2">
            {colorGroups.map((group) => (
              <div key={group.label} className="mb-3">
                <h4 className="mb-1 text-xs font-semibold uppercase tracking-wide text-text-subtle">{group.label}</h4>
                {group.colors.map((color) => (
                  <ColorField
                    key={color.key}
                    label={color.label}
                    value={s.customThemeColors[color.key]}
                    onChange={(value) => {
                      s.updateCustomColor(color.key, value);
                      applyCustom({ ...useSettingsStore.getState().customThemeColors, [color.key]: value });
                    }}
                  />
                ))}
              </div>
            ))}
          </div>
          <div className="mt-2 flex flex-wrap gap-2">
            <button type="button" className="btn btn-sm btn-secondary" onClick={() => void exportTheme()}>
              {copied ? <Check size={14} /> : <Upload size={14} />}
              {copied ? t("export.copied") : t("settingsAppearance.export")}
            </button>
            <button type="button" className="btn btn-sm btn-secondary" onClick={() => setImportOpen(true)}>
              <Download size={14} />
              {t("settingsAppearance.import")}
            </button>
            <button
              type="button"
              className="btn btn-sm btn-secondary"
              onClick={() => {
                s.randomizeTheme();
                applyCustom(useSettingsStore.getState().customThemeColors);
                setSubTab("custom");
              }}
            >
              <Shuffle size={14} />
              {t("settingsAppearance.surpriseMe")}
            </button>
          </div>
        </div>
      )}

      <label className="card mb-4 flex items-start gap-3 p-4">
        <input
          type="checkbox"
          className="mt-1"
          checked={s.enableGradient}
          onChange={(event) => s.setEnableGradient(event.target.checked)}
        />
        <span>
          <span className="block text-sm text-text">{t("settingsAppearance.sidebarGradient")}</span>
          <span className="block text-xs text-text-subtle">{t("settingsAppearance.sidebarGradientDesc")}</span>
        </span>
      </label>

      <SettingsCard icon={<span className="font-mono text-xs">Aa</span>} title={t("settingsAppearance.fontSettings")}>
        <div className="grid grid-cols-2 gap-4">
          <label className="block">
            <span className="mb-1.5 block text-xs text-text-muted">{t("settingsAppearance.fontSize")}</span>
            <SelectField value={s.fontSize} onChange={(event) => s.setFontSize(event.target.value)}>
              <option value="small">{t("settingsAppearance.small")}</option>
              <option value="medium">{t("settingsAppearance.medium")}</option>
              <option value="large">{t("settingsAppearance.large")}</option>
            </SelectField>
          </label>
          <label className="block">
            <span className="mb-1.5 block text-xs text-text-muted">{t("settingsAppearance.codeFont")}</span>
            <SelectField value={s.codeFont} onChange={(event) => s.setCodeFont(event.target.value)}>
              {CODE_FONTS.map((font) => (
                <option key={font} value={font}>
                  {font}
                </option>
              ))}
            </SelectField>
          </label>
        </div>
      </SettingsCard>

      {importOpen && (
        <div className="fixed inset-0 z-[60] flex items-center justify-center bg-black/60 p-4">
          <div ref={holdDialogFocus} role="dialog" aria-modal="true" className="w-full max-w-md rounded-lg border border-border bg-panel p-5 shadow-modal">
            <div className="mb-3 flex items-center justify-between">
              <h3 className="text-base font-semibold text-text">{t("settingsAppearance.importTheme")}</h3>
              <button type="button" aria-label={t("dialogs.close")} onClick={closeImport} className="text-text-muted">
                <X size={16} />
              </button>
            </div>
            <p className="mb-2 text-sm text-text-muted">{t("settingsAppearance.pasteThemeString")}</p>
            <textarea
              className="input h-24 font-mono text-xs"
              value={importText}
              placeholder={IMPORT_PLACEHOLDER}
              onChange={(event) => setImportText(event.target.value)}
            />
            {importError && <p className="mt-2 text-xs text-error">{importError}</p>}
            <div className="mt-4 flex justify-end gap-2">
              <button type="button" className="btn btn-md btn-ghost" onClick={closeImport}>
                {t("dialogs.cancel")}
              </button>
              <button type="button" className="btn btn-md btn-primary" disabled={importText.trim() === ""} onClick={runImport}>
                {t("settingsAppearance.import")}
              </button>
            </div>
          </div>
        </div>
      )}
    </div>
  );
}
