// Whether the chosen scope has anything to review, its one-line summary and
// whether the active provider can answer.
import { useTranslation } from "react-i18next";
import { useSettingsStore } from "../../settings/settingsStore";
import type { ReviewScopeType } from "../reviewTypes";

export interface ScopeCounts {
  staged: number;
  unstaged: number;
  commits: number;
  rangeFrom: string;
  rangeTo: string;
  compare: string;
  base: string;
}

export function scopeHasContent(scope: ReviewScopeType, c: ScopeCounts): boolean {
  switch (scope) {
    case "local":
      return c.staged + c.unstaged > 0;
    case "staged":
      return c.staged > 0;
    case "unstaged":
      return c.unstaged > 0;
    case "commits":
      return c.commits > 0;
    case "range":
      return !!c.rangeFrom && !!c.rangeTo && c.rangeFrom !== c.rangeTo;
    case "branch":
      return !!c.compare && !!c.base && c.compare !== c.base;
  }
}

export function useScopeSummary(scope: ReviewScopeType, c: ScopeCounts): string {
  const { t } = useTranslation();
  const local = c.staged + c.unstaged;
  switch (scope) {
    case "local":
      return local > 0 ? t("localChanges.localFiles", { count: local }) : t("reviewScope.noLocalChanges");
    case "staged":
      return c.staged > 0 ? t("reviewScope.stagedFiles", { count: c.staged }) : t("reviewScope.noStagedChanges");
    case "unstaged":
      return c.unstaged > 0 ? t("reviewScope.unstagedFiles", { count: c.unstaged }) : t("reviewScope.noUnstagedChanges");
    case "commits":
      return c.commits > 0 ? t("reviewScope.commitsSelected", { count: c.commits }) : t("reviewScope.noCommitsSelected");
    case "range":
      return c.rangeFrom && c.rangeTo ? t("reviewScope.range", { from: c.rangeFrom.slice(0, 7), to: c.rangeTo.slice(0, 7) }) : t("reviewScope.selectRange");
    case "branch":
      return c.compare && c.base ? t("reviewScope.vs", { compare: c.compare, base: c.base }) : t("reviewScope.selectBranches");
    default:
      return t("reviewScope.selectScope");
  }
}

/**
 * Whether the active provider can answer. Claude Code counts only when the
 * back-end reports it signed in, not merely installed.
 */
export function providerConfigured(active: string, cliSignedIn: boolean): boolean {
  const { aiProviders, customProviders } = useSettingsStore.getState();
  if (!active) return false;
  if (active === "claude-cli") return cliSignedIn;
  const builtIn = active === "claude-api" ? "claude" : active;
  const custom = customProviders.find((p) => p.id === active);
  if (custom) return !!custom.isConfigured;
  const entry = aiProviders.find((p) => p.provider === builtIn);
  return !!entry && (entry.isConfigured || !!entry.apiKey);
}

export function useProviderConfigured(cliSignedIn: boolean): boolean {
  const active = useSettingsStore((s) => s.activeProvider);
  useSettingsStore((s) => s.aiProviders);
  useSettingsStore((s) => s.customProviders);
  return providerConfigured(active, cliSignedIn);
}
