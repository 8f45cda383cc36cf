// Which files are Unreal packages, shown by their asset comparison rather than as text.

/** True for Unreal package paths (.uasset, .umap). */
export function isUassetPath(path: string): boolean {
  const lower = path.toLowerCase();
  return lower.endsWith(".uasset") || lower.endsWith(".umap");
}
