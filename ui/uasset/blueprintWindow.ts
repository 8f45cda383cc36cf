export interface BlueprintWindowParams {
  repoPath: string;
  filePath: string;
  oldRev?: string;
  newRev?: string;
}

/** True for Unreal package paths (.uasset, .umap). */
export function isUassetPath(path: string): boolean {
  const lower = path.toLowerCase();
  return lower.endsWith(".uasset") || lower.endsWith(".umap");
}

/** The asset reference of an asset window's address, or undefined for the main window. */
export function parseBlueprintWindowParams(query: string): BlueprintWindowParams | undefined {
  const params = new URLSearchParams(query.startsWith("?") ? query.slice(1) : query);
  const repo = params.get("repo");
  const file = params.get("file");
  if (params.get("window") !== "blueprint-diff" || !repo || !file) return undefined;
  const result: BlueprintWindowParams = { repoPath: repo, filePath: file };
  const oldRev = params.get("oldRev");
  const newRev = params.get("newRev");
  if (oldRev !== null) result.oldRev = oldRev;
  if (newRev !== null) result.newRev = newRev;
  return result;
}

/** Placeholder until the asset windows land. */
export async function openBlueprintDiffWindow(_asset: BlueprintWindowParams, _title: string): Promise<void> {
  throw new Error("Failed to create the Blueprint diff window");
}
