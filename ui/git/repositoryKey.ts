// How the page tells that two path texts name one opened repository.

/**
 * The form in which two path texts are compared to find an opened repository:
 * "/" separators and no trailing separator, so "C:\repo", "C:/repo" and
 * "C:/repo/" name one entry.
 */
export function repositoryKey(path: string): string {
  const slashed = path.replace(/\\/g, "/");
  const trimmed = slashed.replace(/\/+$/, "");
  return trimmed === "" ? slashed.slice(0, 1) : trimmed;
}
