// The changed Unreal assets of a review as text sections for the prompt.
import { command } from "../../lib/commands";

export const MAX_AI_ASSETS = 8;
export const MAX_ASSET_CHANGE_LINES = 40;
export const MAX_ASSET_VALUE_CHARS = 120;
/** git's id of the empty tree: the old side of a commit without a parent. */
export const EMPTY_TREE_HASH = "4b825dc642cb6eb9a060e54bf8d69288fbee4904";

export interface AssetChangeRow {
  path: string;
  kind: string;
  old?: string;
  new?: string;
}

export interface AssetDiffRecord {
  assetClass?: string;
  exportsSummary?: {
    oldPresent?: boolean;
    newPresent?: boolean;
    /** The file version of a side written by a newer engine than this reader knows. */
    oldNewerVersion?: number;
    newNewerVersion?: number;
    /** Exports whose data a side could not read. */
    oldDataMissing?: number;
    newDataMissing?: number;
    /** Nodes whose pins a side could not read. */
    oldPinsUnread?: number;
    newPinsUnread?: number;
  };
  changes?: AssetChangeRow[];
  stats?: { added?: number; removed?: number; changed?: number; payloadChanged?: number };
  /** The exports a side did not read. */
  notRead?: { path: string; side: string }[];
}

/** Exports named in the note on what was not read. */
const MAX_NOT_READ_NAMED = 10;

/** What the reader could not read of an asset. */
interface ReadingGaps {
  /** The file version of a side from a newer engine than this reader knows; 0 when none is. */
  newerVersion: number;
  exportsNotRead: number;
  namedNotRead: string[];
  pinsNotRead: number;
}

function readingGaps(record: AssetDiffRecord): ReadingGaps {
  const summary = record.exportsSummary ?? {};
  const namedNotRead = (record.notRead ?? []).map((e) => e.path);
  const missing = (summary.oldDataMissing ?? 0) + (summary.newDataMissing ?? 0);
  return {
    newerVersion: Math.max(summary.oldNewerVersion ?? 0, summary.newNewerVersion ?? 0),
    exportsNotRead: Math.max(missing, namedNotRead.length),
    namedNotRead,
    pinsNotRead: (summary.oldPinsUnread ?? 0) + (summary.newPinsUnread ?? 0),
  };
}

/** What the reader could not read of the asset, said to the model so that no count reads as "nothing changed". */
function readingGapLines(record: AssetDiffRecord): string[] {
  const gaps = readingGaps(record);
  const lines: string[] = [];
  if (gaps.newerVersion > 0) lines.push(`Not fully read: the package comes from a newer engine (file version ${gaps.newerVersion}); only what this reader knows was compared.`);
  if (gaps.exportsNotRead > 0) {
    const named = gaps.namedNotRead;
    const names = named.length > 0 ? `: ${named.slice(0, MAX_NOT_READ_NAMED).join(", ")}${named.length > MAX_NOT_READ_NAMED ? ", …" : ""}` : "";
    lines.push(`Not fully read: ${gaps.exportsNotRead} export(s) could not be read, so their changes are not listed${names}.`);
  }
  if (gaps.pinsNotRead > 0) lines.push(`Not fully read: the pins of ${gaps.pinsNotRead} node(s) were not compared.`);
  return lines;
}

/** A changed asset as the review panel names it: its counts, what could not be read of it, or why it could not be read at all. */
export interface ReviewedAsset {
  path: string;
  assetClass: string;
  status?: "new" | "deleted";
  added: number;
  changed: number;
  removed: number;
  newerVersion: number;
  exportsNotRead: number;
  pinsNotRead: number;
  failure?: string;
}

export function reviewedAsset(path: string, record: AssetDiffRecord): ReviewedAsset {
  const stats = record.stats ?? {};
  const summary = record.exportsSummary ?? {};
  const { newerVersion, exportsNotRead, pinsNotRead } = readingGaps(record);
  const asset: ReviewedAsset = { path, assetClass: record.assetClass || "Unknown", added: stats.added ?? 0, changed: stats.changed ?? 0, removed: stats.removed ?? 0, newerVersion, exportsNotRead, pinsNotRead };
  if (!summary.oldPresent) asset.status = "new";
  else if (!summary.newPresent) asset.status = "deleted";
  return asset;
}

export interface AssetContext {
  sections: string[];
  /** The assets the sections speak of, for the review panel. */
  assets: ReviewedAsset[];
  omitted: number;
}

export const isUassetPath = (path: string) => {
  const lower = path.toLowerCase();
  return lower.endsWith(".uasset") || lower.endsWith(".umap");
};

/** The files an asset keeps beside its package: its exports' data and its bulk data. */
const COMPANION = /\.(?:uexp|ubulk|uptnl)$/i;

/**
 * The assets a change touches: its packages, and the package of each
 * companion file that changed alone (a ".uexp" is its asset's data), a map
 * where the change names one, else the ".uasset" beside it.
 */
export function changedAssets(filePaths: readonly string[]): string[] {
  const assets: string[] = [];
  for (const path of filePaths) {
    let asset = path;
    if (COMPANION.test(path)) {
      const base = path.replace(COMPANION, "");
      asset = filePaths.find((p) => isUassetPath(p) && p.replace(/\.(?:uasset|umap)$/i, "") === base) ?? `${base}.uasset`;
    }
    if (isUassetPath(asset) && !assets.includes(asset)) assets.push(asset);
  }
  return assets;
}

function failureText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

function shown(value: string | undefined): string | undefined {
  if (value === undefined) return undefined;
  return value.length > MAX_ASSET_VALUE_CHARS ? `${value.slice(0, MAX_ASSET_VALUE_CHARS)}…` : value;
}

export function formatAssetSection(path: string, record: AssetDiffRecord): string {
  const stats = record.stats ?? {};
  const summary = record.exportsSummary ?? {};
  const marker = !summary.oldPresent ? " [new asset]" : !summary.newPresent ? " [deleted asset]" : "";
  const payloadCount = stats.payloadChanged ?? 0;
  const payload = payloadCount > 0 ? `, ${payloadCount} export payload(s) changed` : "";
  const lines = [
    `### ${path} (${record.assetClass || "Unknown"})${marker} — +${stats.added ?? 0} added, ~${stats.changed ?? 0} changed, -${stats.removed ?? 0} removed properties${payload}`,
    ...readingGapLines(record),
  ];
  const changes = record.changes ?? [];
  const propertyChanges = changes.filter((c) => c.kind !== "payloadChanged");
  for (const change of propertyChanges.slice(0, MAX_ASSET_CHANGE_LINES)) {
    if (change.kind === "added") lines.push(`+ ${change.path}: ${shown(change.new) ?? ""}`);
    else if (change.kind === "removed") lines.push(`- ${change.path}: ${shown(change.old) ?? ""}`);
    else lines.push(`~ ${change.path}: ${shown(change.old) ?? "?"} -> ${shown(change.new) ?? "?"}`);
  }
  if (propertyChanges.length > MAX_ASSET_CHANGE_LINES) {
    lines.push(`…${propertyChanges.length - MAX_ASSET_CHANGE_LINES} more change(s) omitted`);
  }
  const payloadPaths = changes.filter((c) => c.kind === "payloadChanged").map((c) => c.path);
  if (payloadPaths.length > 0) {
    lines.push(`Exports with changed binary payload (contents not decodable): ${payloadPaths.join(", ")}`);
  }
  return lines.join("\n");
}

export function fetchAssetDiff(repoPath: string, filePath: string, oldRev: string | null, newRev: string | null) {
  return command("uasset_diff", { repoPath, filePath, oldRev, newRev, includeEditorInternal: null });
}

/** One section per changed asset (at most eight, one after the other) and a closing line for the rest. */
export async function buildAssetContext(
  repoPath: string,
  filePaths: readonly string[],
  oldRev: string | null,
  newRev: string | null,
): Promise<AssetContext> {
  const assets = changedAssets(filePaths);
  if (assets.length === 0) return { sections: [], assets: [], omitted: 0 };
  const taken = assets.slice(0, MAX_AI_ASSETS);
  const omitted = assets.length - taken.length;
  const sections: string[] = [];
  const read: ReviewedAsset[] = [];
  for (const path of taken) {
    try {
      const record = await fetchAssetDiff(repoPath, path, oldRev, newRev);
      sections.push(formatAssetSection(path, record));
      read.push(reviewedAsset(path, record));
    } catch (failure) {
      sections.push(`### ${path} — could not parse asset diff (${failureText(failure)})`);
      read.push({ path, assetClass: "Unknown", added: 0, changed: 0, removed: 0, newerVersion: 0, exportsNotRead: 0, pinsNotRead: 0, failure: failureText(failure) });
    }
  }
  if (omitted > 0) sections.push(`…${omitted} more changed Unreal asset(s) omitted from this review.`);
  return { sections, assets: read, omitted };
}
