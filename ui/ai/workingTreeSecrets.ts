// The values of the credentials the working-tree scan is warning about: they
// are redacted from anything sent to a provider, wherever they appear.
import { useRepoStore } from "../git/repoStore";
import { redactionValues } from "../secrets/secretScanner";
import { secretFingerprint } from "../secrets/findingText";
import { useSettingsStore } from "../settings/settingsStore";

export function workingTreeSecretValues(): string[] {
  return redactionValues(useRepoStore.getState().secretFindings);
}

/**
 * The files holding a finding the user has not dismissed, and the untracked
 * files the scan could not read as text: Claude Code may not read them.
 */
export function workingTreeSecretPaths(): string[] {
  const dismissed = useSettingsStore.getState().dismissedSecretFindings;
  const { secretFindings, secretUnscannedPaths } = useRepoStore.getState();
  const paths = secretFindings.filter((f) => f.filePath && !dismissed.includes(secretFingerprint(f))).map((f) => f.filePath);
  return [...new Set([...paths, ...secretUnscannedPaths])];
}
