// The settings dialog's "rules" page: secret detection, the QA report template,
// the global ignore rules and the open repository's rules in .quorvane.json.
// A failure to read or write that file shows the back-end's own message.
import { Plus, X } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import { readRepoConfig, writeRepoConfig } from "../../git/gitApi";
import { useRepoStore } from "../../git/repoStore";
import type { QuorvaneConfig } from "../../git/types";
import { QA_CONTEXT_PLACEHOLDER } from "../../settings/aiReviewDefaults";
import { useSettingsStore } from "../../settings/settingsStore";
import { showBidiControls } from "../../lib/bidiControls";

const EMPTY_CONFIG = { ignoreRules: [], defaultProfile: null, defaultFocusAreas: [] } as unknown as QuorvaneConfig;

function RuleList({ rules, empty, onRemove, testId }: { rules: readonly string[]; empty: string; onRemove: (rule: string) => void; testId: string }) {
  const { t } = useTranslation();
  if (rules.length === 0) return <div className="text-xs italic text-text-muted">{empty}</div>;
  return (
    <ul className="space-y-1" data-testid={testId}>
      {rules.map((rule) => (
        <li key={rule} className="flex items-center gap-2 rounded border border-border bg-panel px-2 py-1 text-xs">
          <span className="flex-1 whitespace-pre-wrap">{rule}</span>
          <button type="button" className="text-text-muted hover:text-error" title={t("settingsRules.removeRule")} onClick={() => onRemove(rule)}>
            <X size={12} />
          </button>
        </li>
      ))}
    </ul>
  );
}

function AddRule({ placeholder, onAdd, testId }: { placeholder: string; onAdd: (rule: string) => Promise<boolean> | boolean; testId: string }) {
  const [text, setText] = useState("");
  const add = async () => {
    const rule = text.trim();
    if (!rule) return;
    if (await onAdd(rule)) setText("");
  };
  return (
    <div className="flex gap-1.5">
      <input
        className="flex-1 rounded border border-border bg-background px-2 py-1 text-sm"
        value={text}
        placeholder={placeholder}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => e.key === "Enter" && void add()}
        data-testid={`${testId}-input`}
      />
      <button type="button" className="btn btn-sm btn-secondary" disabled={!text.trim()} onClick={() => void add()} data-testid={`${testId}-add`}>
        <Plus size={14} />
      </button>
    </div>
  );
}

function RepositoryRules() {
  const { t } = useTranslation();
  const repo = useRepoStore((s) => s.currentRepo);
  const [config, setConfig] = useState<QuorvaneConfig | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    setConfig(null);
    setError(null);
    if (!repo) return;
    let live = true;
    setLoading(true);
    readRepoConfig(repo.path).then(
      (loaded) => live && setConfig(loaded ?? EMPTY_CONFIG),
      (failure) => live && setError(errorText(failure, t("settingsRules.failedToLoadConfig"))),
    ).finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, [repo?.path]);

  const save = async (next: QuorvaneConfig) => {
    if (!repo) return false;
    try {
      await writeRepoConfig(repo.path, next);
      setConfig(next);
      setError(null);
      return true;
    } catch (failure) {
      setError(errorText(failure, t("settingsRules.failedToSaveConfig")));
      return false;
    }
  };
  const rules = config?.ignoreRules ?? [];

  if (!repo) return <div className="text-xs text-text-muted">{t("settingsRules.openRepoPrompt")}</div>;
  if (loading) return <div className="text-xs text-text-muted">{t("settingsRules.loading")}</div>;
  return (
    <div className="space-y-2">
      {error ? (
        <div className="rounded border border-error/50 bg-error/10 p-2 text-xs text-error whitespace-pre-wrap" data-testid="repo-rules-error">
          {error}
        </div>
      ) : (
        <>
          <div className="text-xs font-medium">{showBidiControls(repo.name)}</div>
          <AddRule placeholder={t("settingsRules.repoRulePlaceholder")} testId="repo-rule" onAdd={(rule) => (rules.includes(rule) || !config ? false : save({ ...config, ignoreRules: [...rules, rule] }))} />
          <RuleList rules={rules} empty={t("settingsRules.noRepoRules")} testId="repo-rules" onRemove={(rule) => config && void save({ ...config, ignoreRules: rules.filter((r) => r !== rule) })} />
        </>
      )}
    </div>
  );
}

export function RulesSettingsPage() {
  const { t } = useTranslation();
  const s = useSettingsStore();
  const customized = s.defaultQATemplate !== QA_CONTEXT_PLACEHOLDER;
  return (
    <div className="space-y-6 text-sm" data-slot="rules-settings" data-testid="rules-settings">
      <section className="space-y-2">
        <h3 className="font-semibold">{t("settingsRules.secretDetectionTitle")}</h3>
        <p className="text-xs text-text-muted">{t("settingsRules.secretDetectionDesc")}</p>
        <label className="flex items-center gap-2 text-xs">
          <input type="checkbox" checked={s.enableSecretDetection} onChange={(e) => s.setEnableSecretDetection(e.target.checked)} />
          {t("settingsRules.enableSecretDetection")}
        </label>
        <label className="flex items-center gap-2 text-xs">
          <input
            type="checkbox"
            checked={s.redactSecretFileNames}
            onChange={(e) => s.setRedactSecretFileNames(e.target.checked)}
            data-testid="redact-secret-file-names"
          />
          {t("settingsRules.redactSecretFileNames")}
        </label>
        <button type="button" className="btn btn-xs btn-secondary" disabled={s.dismissedSecretFindings.length === 0} onClick={() => s.clearDismissedSecretFindings()}>
          {t("settingsRules.clearDismissed", { total: s.dismissedSecretFindings.length })}
        </button>
      </section>
      <section className="space-y-2">
        <h3 className="font-semibold">{t("settingsRules.qaTemplateTitle")}</h3>
        <p className="text-xs text-text-muted">{t("settingsRules.qaTemplateDesc")}</p>
        <textarea className="w-full rounded border border-border bg-background p-2 font-mono text-xs" rows={6} value={s.defaultQATemplate} placeholder={t("settingsRules.qaTemplatePlaceholder")} onChange={(e) => s.setDefaultQATemplate(e.target.value)} />
        {customized ? (
          <div className="flex items-center gap-2 text-xs text-text-muted">
            {t("settingsRules.templateCustomized")}
            <button type="button" className="btn btn-xs btn-ghost" onClick={() => s.resetDefaultQATemplate()}>
              {t("settingsRules.resetToDefault")}
            </button>
          </div>
        ) : (
          <div className="text-xs text-text-muted">{t("settingsRules.templateDefault")}</div>
        )}
      </section>
      <section className="space-y-2">
        <h3 className="font-semibold">{t("settingsRules.globalRulesTitle")}</h3>
        <p className="text-xs text-text-muted">{t("settingsRules.globalRulesDesc")}</p>
        <AddRule placeholder={t("settingsRules.globalRulePlaceholder")} testId="global-rule" onAdd={(rule) => (s.globalIgnoreRules.includes(rule) ? false : (s.addGlobalIgnoreRule(rule), true))} />
        <RuleList rules={s.globalIgnoreRules} empty={t("settingsRules.noGlobalRules")} testId="global-rules" onRemove={(rule) => s.removeGlobalIgnoreRule(rule)} />
      </section>
      <section className="space-y-2">
        <h3 className="font-semibold">{t("settingsRules.repoRulesTitle")}</h3>
        <p className="text-xs text-text-muted">
          {t("settingsRules.repoRulesDescPrefix")}{" "}
          <code className="font-mono" dir="ltr">.quorvane.json</code>{" "}
          {t("settingsRules.repoRulesDescSuffix")}
        </p>
        <RepositoryRules />
      </section>
    </div>
  );
}
