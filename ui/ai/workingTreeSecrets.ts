// The values of the credentials the working-tree scan is warning about: they
// are redacted from anything sent to a provider, wherever they appear.
import { useRepoStore } from "../git/repoStore";
import { redactionValues } from "../secrets/secretScanner";

export function workingTreeSecretValues(): string[] {
  return redactionValues(useRepoStore.getState().secretFindings);
}
