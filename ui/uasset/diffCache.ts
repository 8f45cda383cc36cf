// The last asset diff replies of the whole page, least recently used first out.
import type { AssetDiff } from "./assetApi";

export const DIFF_CACHE_LIMIT = 20;
export const DIFF_CACHE = new Map<string, AssetDiff>();

export function diffCacheKey(
  repoPath: string,
  filePath: string,
  oldRev: string | undefined,
  newRev: string | undefined,
  includeEditorInternal: boolean,
): string {
  return [repoPath, filePath, oldRev ?? "", newRev ?? "", includeEditorInternal ? "1" : "0"].join("\0");
}

export function diffCacheGet(key: string): AssetDiff | undefined {
  const hit = DIFF_CACHE.get(key);
  if (hit === undefined) return undefined;
  DIFF_CACHE.delete(key);
  DIFF_CACHE.set(key, hit);
  return hit;
}

export function diffCachePut(key: string, reply: AssetDiff): void {
  DIFF_CACHE.delete(key);
  DIFF_CACHE.set(key, reply);
  while (DIFF_CACHE.size > DIFF_CACHE_LIMIT) {
    const oldest = DIFF_CACHE.keys().next().value as string;
    DIFF_CACHE.delete(oldest);
  }
}
