// A page that shows the shared controls and two settings, opened with
// "?demo=controls" in the page address; used for screenshots and window tests.
import { Copy, GitBranch, RotateCcw, Trash2 } from "lucide-react";
import { useState } from "react";
import { languages } from "../i18n/languages";
import { builtInThemes } from "../settings/themes";
import { useSettingsStore } from "../settings/settingsStore";
import { ConfirmDialog, type ConfirmVariant } from "../controls/ConfirmDialog";
import { ContextMenu, type ContextMenuItem } from "../controls/ContextMenu";
import { MarkdownView } from "../controls/MarkdownView";
import { closeOwn } from "../controls/closeOwn";

const sample = [
  "## Review summary",
  "",
  "The change is **mostly sound**; one issue needs a fix before merging.",
  "",
  "- [x] Inputs are validated",
  "- [ ] Errors reach the user",
  "",
  "| File | Issues |",
  "|---|---|",
  "| `src/app.ts` | 1 |",
  "",
  "> Raw HTML such as <b>this</b> stays text.",
  "",
  "```ts",
  "export function add(a: number, b: number): number {",
  "  return a + b;",
  "}",
  "```",
  "",
  "See [the docs](https://example.com/docs).",
].join("\n");

export function ControlsDemo() {
  const [menuAt, setMenuAt] = useState<{ x: number; y: number } | null>(null);
  const [dialog, setDialog] = useState<ConfirmVariant | null>(null);
  const activeThemeId = useSettingsStore((s) => s.activeThemeId);
  const setActiveTheme = useSettingsStore((s) => s.setActiveTheme);
  const language = useSettingsStore((s) => s.language);
  const setLanguage = useSettingsStore((s) => s.setLanguage);

  const items: ContextMenuItem[] = [
    { label: "Checkout Commit...", icon: <GitBranch size={16} />, onClick: () => {} },
    { label: "Copy Commit Hash", icon: <Copy size={16} />, shortcut: "Ctrl+C", onClick: () => {} },
    { type: "separator" },
    {
      type: "submenu",
      label: "Reset to Here",
      icon: <RotateCcw size={16} />,
      items: [
        { label: "Soft (keep changes staged)", onClick: () => {} },
        { label: "Mixed (keep changes unstaged)", onClick: () => {} },
        { type: "separator" },
        { label: "Hard (discard all changes)", danger: true, onClick: () => {} },
      ],
    },
    { label: "Not available", disabled: true, onClick: () => {} },
    { label: "Delete Branch", icon: <Trash2 size={16} />, danger: true, onClick: () => {} },
  ];

  return (
    <div className="flex h-full flex-col gap-4 overflow-auto p-6" data-testid="controls-demo">
      <div className="flex flex-wrap items-center gap-3">
        <button
          type="button"
          className="btn btn-md btn-secondary"
          data-testid="demo-open-menu"
          onClick={(event) => {
            const box = event.currentTarget.getBoundingClientRect();
            setMenuAt({ x: box.left, y: box.bottom + 4 });
          }}
          onContextMenu={(event) => {
            event.preventDefault();
            event.stopPropagation();
            setMenuAt({ x: event.clientX, y: event.clientY });
          }}
        >
          Context menu
        </button>
        {(["standard", "danger", "critical"] as const).map((variant) => (
          <button
            key={variant}
            type="button"
            className="btn btn-md btn-secondary"
            data-testid={`demo-open-${variant}`}
            onClick={() => setDialog(variant)}
          >
            {variant} dialog
          </button>
        ))}
        <select
          className="input w-auto appearance-none"
          data-testid="demo-theme"
          value={activeThemeId}
          onChange={(event) => setActiveTheme(event.target.value)}
        >
          {builtInThemes.map((t) => (
            <option key={t.id} value={t.id}>
              {t.name}
            </option>
          ))}
        </select>
        <select
          className="input w-auto appearance-none"
          data-testid="demo-language"
          value={language}
          onChange={(event) => setLanguage(event.target.value)}
        >
          {languages.map((l) => (
            <option key={l.code} value={l.code}>
              {l.nativeName} ({l.name})
            </option>
          ))}
        </select>
      </div>
      <div className="card max-w-3xl p-4" data-testid="demo-markdown">
        <MarkdownView content={sample} />
      </div>
      {menuAt && <ContextMenu items={items} position={menuAt} onClose={closeOwn(setMenuAt, menuAt)} />}
      <ConfirmDialog
        isOpen={dialog !== null}
        variant={dialog ?? "standard"}
        title={dialog === "critical" ? "Reset to Commit" : "Delete Profile"}
        message={
          dialog === "critical"
            ? "All changes will be permanently discarded. This cannot be undone!"
            : "This review profile will be removed."
        }
        confirmationWord="reset"
        onClose={closeOwn(setDialog, dialog)}
        onConfirm={() => {}}
      />
    </div>
  );
}
