import type { ThemeColorKey } from "../themes";

/** The groups of the custom-colour editor, with their fixed labels. */
export const colorGroups: readonly { label: string; colors: readonly { key: ThemeColorKey; label: string }[] }[] = [
  {
    label: "Surfaces",
    colors: [
      { key: "background", label: "Background" },
      { key: "sidebar", label: "Sidebar" },
      { key: "panel", label: "Review Panel" },
      { key: "toolbar", label: "Toolbar" },
    ],
  },
  {
    label: "Interactive",
    colors: [
      { key: "accent", label: "Accent (Buttons)" },
      { key: "selection", label: "Selection" },
    ],
  },
  {
    label: "Diff Colors",
    colors: [
      { key: "added", label: "Added / Success" },
      { key: "removed", label: "Removed / Error" },
    ],
  },
  {
    label: "Text",
    colors: [
      { key: "textPrimary", label: "Primary Text" },
      { key: "textSecondary", label: "Secondary Text" },
    ],
  },
];

export const CODE_FONTS = ["JetBrains Mono", "Fira Code", "Cascadia Code", "Source Code Pro", "Consolas", "Monaco"] as const;
