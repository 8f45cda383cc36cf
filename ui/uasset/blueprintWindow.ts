// The address, label and opening of the separate asset windows.
import { invoke } from "../lib/invoke";
import { failureText } from "./assetApi";

export { isUassetPath } from "./assetApi";

export interface BlueprintWindowParams {
  repoPath: string;
  filePath: string;
  oldRev?: string;
  newRev?: string;
}

export function buildBlueprintWindowQuery(params: BlueprintWindowParams): string {
  const query = new URLSearchParams({ window: "blueprint-diff", repo: params.repoPath, file: params.filePath });
  if (params.oldRev) query.set("oldRev", params.oldRev);
  if (params.newRev) query.set("newRev", params.newRev);
  return query.toString();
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
  if (oldRev) result.oldRev = oldRev;
  if (newRev) result.newRev = newRev;
  return result;
}

/** One label per comparison, so opening the same comparison again finds its window. */
export function blueprintWindowLabel(params: BlueprintWindowParams): string {
  const text = [params.repoPath, params.filePath, params.oldRev ?? "", params.newRev ?? ""].join("\0");
  let hash = 5381;
  for (let i = 0; i < text.length; i++) hash = (Math.imul(hash, 33) >>> 0) ^ text.charCodeAt(i);
  return `blueprint-diff-${(hash >>> 0).toString(36)}`;
}

const CREATE_FAILED = "Failed to create the Blueprint diff window";

export async function openBlueprintDiffWindow(params: BlueprintWindowParams, title: string): Promise<void> {
  const label = blueprintWindowLabel(params);
  const windows = await invoke<string[]>("plugin:window|get_all_windows").catch(() => [] as string[]);
  if (windows.includes(label)) {
    await invoke("plugin:window|set_focus", { label });
    return;
  }
  try {
    await invoke("plugin:webview|create_webview_window", {
      options: {
        label,
        url: `index.html?${buildBlueprintWindowQuery(params)}`,
        title,
        width: 1500,
        height: 950,
        minWidth: 900,
        minHeight: 600,
        resizable: true,
      },
    });
  } catch (failure) {
    const text = failureText(failure);
    throw new Error(text && text !== "undefined" ? text : CREATE_FAILED);
  }
}
