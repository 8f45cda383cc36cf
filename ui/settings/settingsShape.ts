// The shape every saved settings field must have. A settings file edited by
// hand can hold anything; a field of the wrong shape takes its default (the
// views would fail on it), the rest of the file is kept as written, and the
// names of the ignored fields are reported so that the user can be told.
import { languages } from "../i18n/languages";
import { isValidHexColor } from "./colors";
import { themeColorKeys } from "./themes";

type Value = unknown;
type Record_ = Record<string, Value>;

/** What a field's check makes of a stored value: the value to use, or `undefined` for "take the default". */
type Check = (value: Value) => Value | undefined;

const isRecord = (v: Value): v is Record_ => typeof v === "object" && v !== null && !Array.isArray(v);
const isString = (v: Value): v is string => typeof v === "string";
const isOptional = (v: Value, check: (v: Value) => boolean) => v === undefined || check(v);

const text: Check = (v) => (isString(v) ? v : undefined);
const flag: Check = (v) => (typeof v === "boolean" ? v : undefined);
const oneOf =
  (...allowed: string[]): Check =>
  (v) =>
    isString(v) && allowed.includes(v) ? v : undefined;
const number: Check = (v) => (typeof v === "number" && Number.isFinite(v) ? v : undefined);
const within =
  (min: number, max: number): Check =>
  (v) =>
    typeof v === "number" && Number.isFinite(v) ? Math.min(max, Math.max(min, v)) : undefined;

/** Marks a list or map from which entries of the wrong shape were dropped. */
const PARTLY_KEPT = Symbol("partly kept");
type PartlyKept = { [PARTLY_KEPT]: Value };

/**
 * A list of entries that pass `entry`. Entries of the wrong shape are dropped
 * and the field is reported; the good entries the user had are kept.
 */
const listOf =
  (entry: (v: Value) => boolean): Check =>
  (v) => {
    if (!Array.isArray(v)) return undefined;
    const kept = v.filter(entry);
    return kept.length === v.length ? v : ({ [PARTLY_KEPT]: kept } as PartlyKept);
  };
const mapOf =
  (entry: (v: Value) => boolean): Check =>
  (v) => {
    if (!isRecord(v)) return undefined;
    const kept = Object.fromEntries(Object.entries(v).filter(([, item]) => entry(item)));
    return Object.keys(kept).length === Object.keys(v).length ? v : ({ [PARTLY_KEPT]: kept } as PartlyKept);
  };
const isPartlyKept = (v: Value): v is PartlyKept => isRecord(v) && PARTLY_KEPT in v;

const providerEntry = (v: Value) =>
  isRecord(v) && isString(v.provider) && isOptional(v.apiKey, isString) && isOptional(v.isConfigured, (x) => typeof x === "boolean");
const header = (v: Value) => isRecord(v) && isString(v.key) && isString(v.value);
const customProvider = (v: Value) =>
  isRecord(v) &&
  isString(v.id) &&
  isString(v.name) &&
  isOptional(v.format, isString) &&
  isOptional(v.endpointUrl, isString) &&
  isOptional(v.model, isString) &&
  isOptional(v.apiKey, isString) &&
  isOptional(v.customHeaders, (h) => Array.isArray(h) && h.every(header));
const modelInfo = (v: Value) => isRecord(v) && isString(v.id) && isOptional(v.name, isString);
const reviewProfile = (v: Value) =>
  isRecord(v) &&
  isString(v.id) &&
  isString(v.name) &&
  isOptional(v.description, isString) &&
  isOptional(v.aiInstructions, isString) &&
  isOptional(v.isBuiltIn, (x) => typeof x === "boolean") &&
  isOptional(v.isEnabled, (x) => typeof x === "boolean");
const themeColors: Check = (v) =>
  isRecord(v) && themeColorKeys.every((key) => isString(v[key]) && isValidHexColor(v[key] as string)) ? v : undefined;

/** Every field the settings store saves, with its check. Fields not listed here are kept as they are. */
export const SETTINGS_FIELD_CHECKS: Readonly<Record<string, Check>> = {
  colorMode: oneOf("light", "dark", "system"),
  activeThemeId: text,
  lastDarkThemeId: text,
  lastLightThemeId: text,
  customThemeColors: themeColors,
  enableGradient: flag,
  fontSize: oneOf("small", "medium", "large"),
  codeFont: text,
  defaultDiffView: oneOf("inline", "side-by-side"),
  showLineNumbers: flag,
  expandUnchangedLines: within(0, 10),
  aiProviders: listOf(providerEntry),
  defaultProvider: (v) => (v === null || isString(v) ? v : undefined),
  activeProvider: text,
  providerModels: mapOf(isString),
  defaultReviewProfile: text,
  claudeAuthMethod: text,
  fetchedModels: mapOf((list) => Array.isArray(list) && list.every(modelInfo)),
  customModelIds: mapOf(isString),
  customProviders: listOf(customProvider),
  providerTunables: mapOf(isRecord),
  secretsMigrated: flag,
  secretsMigrationFailed: flag,
  agenticReviewEnabled: flag,
  globalIgnoreRules: listOf(isString),
  includeQAReport: flag,
  defaultQATemplate: text,
  customReviewProfiles: listOf(reviewProfile),
  hasSeenWelcome: flag,
  enableSecretDetection: flag,
  redactSecretFileNames: flag,
  dismissedSecretFindings: listOf(isString),
  language: oneOf(...languages.map((l) => l.code)),
  detailPanelCollapsed: flag,
  sidebarWidth: within(180, 400),
  reviewPanelWidth: (v) => {
    const n = number(v);
    return n === undefined ? undefined : Math.max(280, n as number);
  },
  fileTreeWidth: within(150, 400),
  commitListHeight: within(150, 600),
  externalEditor: text,
  customEditorCommand: text,
  avatarServiceUrl: text,
  networkSilenceSeconds: within(5, 3600),
};

export interface CheckedSettings {
  /** The stored fields that passed, and every field the checks do not know, as stored. */
  fields: Record_;
  /** Names of the stored fields that had the wrong shape (left out, or lists and maps with entries dropped), in stored order. */
  ignored: string[];
}

/** Checks a stored settings state; a state that is not an object at all gives nothing and names itself. */
export function checkSettingsFields(stored: Value): CheckedSettings {
  if (!isRecord(stored)) return { fields: {}, ignored: stored === undefined || stored === null ? [] : ["state"] };
  const fields: Record_ = {};
  const ignored: string[] = [];
  for (const [name, value] of Object.entries(stored)) {
    const check = SETTINGS_FIELD_CHECKS[name];
    if (!check) {
      fields[name] = value;
      continue;
    }
    const checked = check(value);
    if (checked === undefined) {
      ignored.push(name);
    } else if (isPartlyKept(checked)) {
      ignored.push(name);
      fields[name] = checked[PARTLY_KEPT];
    } else fields[name] = checked;
  }
  return { fields, ignored };
}
