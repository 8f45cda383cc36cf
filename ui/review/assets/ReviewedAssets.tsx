// The changed Unreal assets a review read: each one's counts, or what could not
// be read of it, so that an asset read in part never shows as "no change".
import { Box } from "lucide-react";
import { useTranslation } from "react-i18next";
import type { ReviewedAsset } from "./assetContext";

function AssetGaps({ asset }: { asset: ReviewedAsset }) {
  const { t } = useTranslation();
  const gaps = [
    asset.newerVersion > 0 ? t("uassetDiff.newerEngine", { version: asset.newerVersion }) : "",
    asset.exportsNotRead > 0 ? t("uassetDiff.notFullyRead", { count: asset.exportsNotRead }) : "",
    asset.pinsNotRead > 0 ? t("uassetDiff.pinsNotCompared", { count: asset.pinsNotRead }) : "",
  ].filter(Boolean);
  return gaps.map((gap) => (
    <div key={gap} className="text-warning" data-testid="asset-not-read">
      {gap}
    </div>
  ));
}

function countsText(asset: ReviewedAsset, t: (key: string, options?: Record<string, unknown>) => string): string {
  const partial = asset.newerVersion > 0 || asset.exportsNotRead > 0 || asset.pinsNotRead > 0;
  if (partial && asset.added + asset.changed + asset.removed === 0) return t("uassetDiff.noChangesRead");
  return t("review.assetCounts", { added: asset.added, changed: asset.changed, removed: asset.removed });
}

export function ReviewedAssets({ assets }: { assets: readonly ReviewedAsset[] }) {
  const { t } = useTranslation();
  if (assets.length === 0) return null;
  return (
    <div className="space-y-1.5 rounded border border-border bg-panel p-2.5 text-xs" data-testid="reviewed-assets">
      <div className="flex items-center gap-1.5 font-medium">
        <Box size={12} /> {t("review.assetsReviewed")}
      </div>
      {assets.map((asset) => (
        <div key={asset.path} data-testid="reviewed-asset">
          <div className="flex min-w-0 gap-1.5">
            <span className="min-w-0 truncate font-mono" dir="ltr" title={asset.path}>
              {asset.path}
            </span>
            <span className="shrink-0 text-text-muted">
              {asset.assetClass}
              {asset.status === "new" ? ` · ${t("uassetDiff.newAsset")}` : asset.status === "deleted" ? ` · ${t("uassetDiff.deletedAsset")}` : ""}
            </span>
          </div>
          {asset.failure !== undefined ? (
            <div className="text-error">{t("review.assetNotReadable", { error: asset.failure })}</div>
          ) : (
            <>
              <div className="text-text-muted">{countsText(asset, t)}</div>
              <AssetGaps asset={asset} />
            </>
          )}
        </div>
      ))}
    </div>
  );
}
