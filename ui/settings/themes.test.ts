import { beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async () => null));
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import { act, render } from "@testing-library/react";
import { createElement } from "react";
import { isValidHexColor, shiftColor } from "./colors";
import { applyCurrentTheme, applyEarlyTheme, useThemeApplier } from "./themeApplier";
import { applyTheme, deriveThemeVariables, generateRandomTheme, getThemeById } from "./themes";
import { defaultSettings, useSettingsStore } from "./settingsStore";
import { setSystemDark, switchSystemScheme } from "./testing/settingsBackend";

const root = document.documentElement;
const variable = (name: string) => root.style.getPropertyValue(name);
const appliedBackground = () => variable("--color-background");

beforeEach(() => {
  root.removeAttribute("style");
  localStorage.clear();
  setSystemDark(true);
});

describe("colour variables", () => {
  it("derives the dark default's colours", () => {
    const v = deriveThemeVariables(getThemeById("quorvane-dark")!.colors, true);
    expect(v).toMatchObject({
      backgroundHover: "#262626",
      backgroundActive: "#2a2a2a",
      border: "#404040",
      borderSubtle: "#303030",
      borderStrong: "#505050",
      sidebarHover: "#2d2d2e",
      accentHover: "#0f89db",
      accentMuted: "rgba(0, 122, 204, 0.15)",
      accentForeground: "#000000",
      shadow: "rgba(0, 0, 0, 0.4)",
      success: "#2ea043",
      warning: "#dcdcaa",
    });
    expect(Object.keys(v)).toHaveLength(33);
  });

  it("derives the light default's colours", () => {
    const v = deriveThemeVariables(getThemeById("quorvane-light")!.colors, false);
    expect(v).toMatchObject({
      backgroundHover: "#fafafa",
      border: "#e0e0e0",
      borderStrong: "#d1d1d1",
      accentHover: "#006bbd",
      shadow: "rgba(0, 0, 0, 0.15)",
    });
  });

  it("writes every variable and skips the triplet of a colour with alpha", () => {
    root.style.setProperty("--color-selection-rgb", "1 2 3");
    applyTheme(getThemeById("github-dark")!);
    expect(root.getAttribute("data-theme")).toBe("dark");
    expect(variable("--color-selection")).toBe("#388bfd26");
    expect(variable("--color-selection-rgb")).toBe("1 2 3");
    expect(variable("--color-text-primary")).toBe("#e6edf3");
    expect(variable("--color-text-primary-rgb")).toBe("230 237 243");
    expect(variable("--color-accent-foreground")).toBe("#000000");
    expect(variable("--color-warning-rgb")).toBe("220 220 170");
  });

  it.each([
    ["#fafafa", 8, "#ffffff"],
    ["#030303", -5, "#000000"],
  ])("shiftColor(%s, %d) is limited to %s", (colour, amount, result) => {
    expect(shiftColor(colour, amount)).toBe(result);
  });

  it.each([
    ["#abc", false],
    ["abcdef", false],
    ["#abcdef0", false],
    ["#AbCdEf", true],
  ])("isValidHexColor(%s) is %s", (text, ok) => expect(isValidHexColor(text)).toBe(ok));

  it("knows only built-in ids", () => {
    expect(getThemeById("custom")).toBeUndefined();
    expect(getThemeById("nope")).toBeUndefined();
  });

  it("generates a light theme from zeros", () => {
    expect(generateRandomTheme(() => 0)).toEqual({
      isDark: false,
      colors: {
        background: "#f3f2f2",
        sidebar: "#f0efef",
        panel: "#eeeded",
        toolbar: "#ebeaea",
        accent: "#26d980",
        selection: "#a8f0cc",
        added: "#2ea043",
        removed: "#f85149",
        textPrimary: "#1a1a1a",
        textSecondary: "#666666",
      },
    });
  });
});

const appearance = (over: Partial<ReturnType<typeof defaultSettings>>) => ({ ...defaultSettings(), ...over });
const white = { ...defaultSettings().customThemeColors, background: "#ffffff" };

describe("applying the stored choice", () => {
  it.each([
    { name: "system light, nord chosen", over: { colorMode: "system", activeThemeId: "nord" }, dark: false, bg: "#ffffff" },
    { name: "system dark, nord chosen", over: { colorMode: "system", activeThemeId: "nord" }, dark: true, bg: "#2e3440" },
    { name: "system dark, light custom theme", over: { colorMode: "system", activeThemeId: "custom", customThemeColors: white }, dark: true, bg: "#1e1e1e" },
    { name: "dark mode, unknown theme id: custom colours", over: { activeThemeId: "gone", customThemeColors: white }, dark: true, bg: "#ffffff" },
  ] as const)("$name", ({ over, dark, bg }) => {
    setSystemDark(dark);
    applyCurrentTheme(appearance(over as never));
    expect(appliedBackground()).toBe(bg);
  });

  it("sets the gradient and font sizes", () => {
    applyCurrentTheme(appearance({ enableGradient: true, fontSize: "large", codeFont: "Hack" }));
    expect(variable("--sidebar-background")).toBe("linear-gradient(180deg, #252526, #1f1f20)");
    expect(variable("--font-size-ui")).toBe("16px");
    expect(variable("--font-size-code")).toBe("15px");
    expect(variable("--font-code")).toBe("'Hack', 'Fira Code', monospace");
  });
});

describe("early theme, before the first render", () => {
  const store = (value: unknown) =>
    localStorage.setItem("quorvane-settings", typeof value === "string" ? value : JSON.stringify(value));
  it.each([
    { name: "no stored copy", entry: undefined, dark: true, bg: "#1e1e1e" },
    { name: "not JSON", entry: "{oops", dark: true, bg: "#1e1e1e" },
    { name: "system dark ignores the stored dark theme", entry: { state: { colorMode: "system", activeThemeId: "nord" } }, dark: true, bg: "#1e1e1e" },
    { name: "system light", entry: { state: { colorMode: "system" } }, dark: false, bg: "#ffffff" },
    { name: "unknown id in dark mode", entry: { state: { colorMode: "dark", activeThemeId: "gone", customThemeColors: white } }, dark: true, bg: "#1e1e1e" },
    { name: "custom colours", entry: { state: { activeThemeId: "custom", customThemeColors: white } }, dark: true, bg: "#ffffff" },
    { name: "bare settings object without state", entry: { activeThemeId: "dracula" }, dark: true, bg: "#282a36" },
  ])("$name", ({ entry, dark, bg }) => {
    if (entry !== undefined) store(entry);
    setSystemDark(dark);
    applyEarlyTheme();
    expect(appliedBackground()).toBe(bg);
    expect(variable("--font-size-ui")).toBe("14px");
  });

  it("applies stored fonts and gradient", () => {
    store({ state: { activeThemeId: "quorvane-dark", enableGradient: true, fontSize: "tiny", codeFont: "Hack" } });
    applyEarlyTheme();
    expect(variable("--sidebar-background")).toBe("linear-gradient(180deg, #252526, #1f1f20)");
    expect(variable("--font-size-code")).toBe("13px");
    expect(variable("--font-code")).toBe("'Hack', 'Fira Code', monospace");
  });
});

describe("theme applier hook", () => {
  function Probe() {
    useThemeApplier();
    return null;
  }

  it("follows store changes and, in system mode, the system scheme", async () => {
    useSettingsStore.setState({ colorMode: "system", activeThemeId: "nord" });
    setSystemDark(true);
    const view = render(createElement(Probe));
    expect(appliedBackground()).toBe("#2e3440");
    act(() => switchSystemScheme(false));
    expect(appliedBackground()).toBe("#ffffff");
    act(() => {
      useSettingsStore.setState({ colorMode: "dark" });
    });
    expect(appliedBackground()).toBe("#2e3440");
    act(() => switchSystemScheme(true));
    act(() => {
      useSettingsStore.getState().setActiveTheme("dracula");
    });
    expect(appliedBackground()).toBe("#282a36");
    view.unmount();
  });
});
