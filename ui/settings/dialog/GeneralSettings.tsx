// The general page: interface language, external editor, git and diff
// preferences, and what the terminal button does.
import { Check, Code, GitBranch, Globe, LoaderCircle, SquareTerminal, UserRound, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { languages } from "../../i18n/languages";
import { detectEditors, type Editor } from "../desktopApi";
import { MAX_NETWORK_SILENCE_SECONDS, MIN_NETWORK_SILENCE_SECONDS, useSettingsStore } from "../settingsStore";
import { contextLinesFromText } from "./contextLines";
import { PageTitle, SelectField, SettingsCard } from "./SettingsCard";

function useDetectedEditors(): { editors: Editor[]; detecting: boolean } {
  const [editors, setEditors] = useState<Editor[]>([]);
  const [detecting, setDetecting] = useState(true);
  useEffect(() => {
    let live = true;
    detectEditors()
      .then((found) => {
        if (live && Array.isArray(found)) setEditors(found);
      })
      .catch((failure) => console.error("Failed to detect editors:", failure))
      .finally(() => {
        if (live) setDetecting(false);
      });
    return () => {
      live = false;
    };
  }, []);
  return { editors, detecting };
}

export function GeneralSettings() {
  const { t } = useTranslation();
  const s = useSettingsStore();
  const { editors, detecting } = useDetectedEditors();
  const chosenEditor = editors.find((e) => e.id === s.externalEditor);
  const installedEditors = editors.filter((e) => e.installed);
  // Only editors found on this machine are offered; one chosen earlier stays selectable, marked as not found.
  const offeredEditors = editors.filter((e) => e.installed || e.id === s.externalEditor);

  return (
    <div data-testid="general-settings">
      <PageTitle>{t("settings.general")}</PageTitle>

      <SettingsCard icon={<Globe size={16} />} title={t("settingsGeneral.language")}>
        <label className="mb-1.5 block text-xs text-text-muted" htmlFor="settings-language">
          {t("settingsGeneral.displayLanguage")}
        </label>
        <SelectField
          id="settings-language"
          data-testid="language-select"
                    value={s.language}
          onChange={(event) => s.setLanguage(event.target.value)}
        >
          {languages.map((language) => (
            <option key={language.code} value={language.code}>
              {language.nativeName} ({language.name})
            </option>
          ))}
        </SelectField>
        <p className="mt-1.5 text-xs text-text-subtle">{t("settingsGeneral.languageDescription")}</p>
      </SettingsCard>

      <SettingsCard icon={<Code size={16} />} title={t("settingsGeneral.externalEditor")}>
        <label className="mb-1.5 block text-xs text-text-muted" htmlFor="settings-editor">
          {t("settingsGeneral.preferredEditor")}
        </label>
        <SelectField
          id="settings-editor"
                    value={s.externalEditor}
          onChange={(event) => s.setExternalEditor(event.target.value)}
        >
          <option value="auto">{t("settingsGeneral.autoDetect")}</option>
          {offeredEditors.map((editor) => (
            <option key={editor.id} value={editor.id}>
              {editor.installed ? editor.name : `${editor.name} (${t("settingsGeneral.editorNotFound")})`}
            </option>
          ))}
          <option value="custom">{t("settingsGeneral.customCommand")}</option>
        </SelectField>
        {s.externalEditor === "custom" && (
          <div className="mt-3">
            <label className="mb-1.5 block text-xs text-text-muted" htmlFor="settings-editor-command">
              {t("settingsGeneral.customEditorCommand")}
            </label>
            <input
              id="settings-editor-command"
              className="input font-mono"
              value={s.customEditorCommand}
              placeholder={t("settingsGeneral.customEditorPlaceholder")}
              onChange={(event) => s.setCustomEditorCommand(event.target.value)}
            />
            <p className="mt-1.5 text-xs text-text-subtle">{t("settingsGeneral.customEditorHelp")}</p>
          </div>
        )}
        {chosenEditor && (
          <p
            className={`mt-2 flex items-center gap-1.5 text-xs ${chosenEditor.installed ? "text-diff-added" : "text-diff-removed"}`}
          >
            {chosenEditor.installed ? <Check size={12} /> : <X size={12} />}
            {chosenEditor.installed
              ? t("settingsGeneral.editorDetected", { name: chosenEditor.name, command: chosenEditor.command })
              : t("settingsGeneral.editorNotFoundPath", { name: chosenEditor.name })}
          </p>
        )}
        <div className="mt-3 border-t border-border pt-3">
          <p className="mb-2 flex items-center gap-2 text-xs text-text-muted">
            {t("settingsGeneral.detectedEditors")}
            {detecting && <LoaderCircle size={12} className="animate-spin" />}
          </p>
          <div className="flex flex-wrap gap-1.5" data-testid="detected-editors">
            {installedEditors.map((editor) => (
              <span
                key={editor.id}
                className="flex items-center gap-1 rounded-full bg-diff-added/10 px-2 py-0.5 text-xs text-diff-added"
              >
                <Check size={11} />
                {editor.name}
              </span>
            ))}
            {!detecting && installedEditors.length === 0 && (
              <span className="text-xs text-text-subtle">{t("settingsGeneral.noEditorsDetected")}</span>
            )}
          </div>
        </div>
      </SettingsCard>

      <SettingsCard icon={<GitBranch size={16} />} title={t("settingsGeneral.gitDiffTitle")}>
        <p className="mb-1.5 text-xs text-text-muted">{t("settingsGeneral.defaultDiffView")}</p>
        <div className="mb-3 flex gap-4 text-sm">
          {(
            [
              ["inline", "settingsGeneral.diffViewInline"],
              ["side-by-side", "settingsGeneral.diffViewSideBySide"],
            ] as const
          ).map(([value, key]) => (
            <label key={value} className="flex items-center gap-2 text-text">
              <input
                type="radio"
                name="default-diff-view"
                value={value}
                checked={s.defaultDiffView === value}
                onChange={() => s.setDefaultDiffView(value)}
              />
              {t(key)}
            </label>
          ))}
        </div>
        <label className="mb-3 flex items-center gap-2 text-sm text-text">
          <input type="checkbox" checked={s.showLineNumbers} onChange={(event) => s.setShowLineNumbers(event.target.checked)} />
          {t("settingsGeneral.showLineNumbers")}
        </label>
        <label className="mb-1.5 block text-xs text-text-muted" htmlFor="settings-context-lines">
          {t("settingsGeneral.contextLines")}
        </label>
        <input
          id="settings-context-lines"
          data-testid="context-lines"
          type="number"
          min={0}
          max={10}
          step={1}
          className="input w-24"
          value={s.expandUnchangedLines}
          onChange={(event) => {
            const value = contextLinesFromText(event.target.value);
            if (value !== undefined) s.setExpandUnchangedLines(value);
          }}
        />
        <p className="mt-1.5 text-xs text-text-subtle">{t("settingsGeneral.contextLinesDesc")}</p>
        <label className="mb-1.5 mt-3 block text-xs text-text-muted" htmlFor="settings-network-silence">
          {t("settingsGeneral.networkSilence")}
        </label>
        <input
          id="settings-network-silence"
          data-testid="network-silence"
          type="number"
          min={MIN_NETWORK_SILENCE_SECONDS}
          max={MAX_NETWORK_SILENCE_SECONDS}
          step={1}
          className="input w-24"
          defaultValue={s.networkSilenceSeconds}
          onBlur={(event) => {
            s.setNetworkSilenceSeconds(Number(event.target.value));
            event.target.value = String(useSettingsStore.getState().networkSilenceSeconds);
          }}
        />
        <p className="mt-1.5 text-xs text-text-subtle">
          {t("settingsGeneral.networkSilenceDesc", { min: MIN_NETWORK_SILENCE_SECONDS, max: MAX_NETWORK_SILENCE_SECONDS })}
        </p>
      </SettingsCard>

      <SettingsCard icon={<UserRound size={16} />} title={t("settingsGeneral.avatarService")}>
        <input
          className="input font-mono"
          aria-label={t("settingsGeneral.avatarService")}
          value={s.avatarServiceUrl}
          placeholder="https://www.gravatar.com/"
          onChange={(event) => s.setAvatarServiceUrl(event.target.value)}
          data-testid="avatar-service"
        />
        <p className="mt-1.5 text-xs text-text-subtle">{t("settingsGeneral.avatarServiceHelp")}</p>
      </SettingsCard>

      <SettingsCard icon={<SquareTerminal size={16} />} title={t("settingsGeneral.terminalInfo")}>
        <p className="text-sm leading-relaxed text-text-muted">{t("settingsGeneral.terminalDescription")}</p>
      </SettingsCard>
    </div>
  );
}
