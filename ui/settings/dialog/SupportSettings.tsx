// The support page: a link to share the product, copied to the clipboard.
import { Check, Copy, Share2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { hasText, productLinks, type ProductLinks } from "../../controls/productLinks";
import { PageTitle, SettingsCard } from "./SettingsCard";

export function shareLink(links: ProductLinks): string {
  return hasText(links.website) ? links.website : links.repository;
}

export function SupportSettings({ links = productLinks }: { links?: ProductLinks }) {
  const { t } = useTranslation();
  const link = shareLink(links);
  const usable = hasText(link);
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(link);
      setCopied(true);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setCopied(false), 2000);
    } catch (failure) {
      console.error("Failed to copy to clipboard:", failure);
    }
  };

  return (
    <div data-testid="support-settings">
      <PageTitle>{t("settings.support")}</PageTitle>
      <SettingsCard icon={<Share2 size={16} />} title={t("settingsSupport.shareTitle")}>
        <p className="mb-3 text-sm text-text-muted">{t("settingsSupport.shareDescription")}</p>
        <button type="button" className="btn btn-sm btn-secondary" disabled={!usable} onClick={() => void copy()}>
          {copied ? <Check size={14} /> : <Copy size={14} />}
          {copied ? t("settingsSupport.shareCopied") : t("settingsSupport.shareButton")}
        </button>
        {!usable && <p className="mt-2 text-xs text-text-subtle">{t("settingsSupport.shareUnavailable")}</p>}
      </SettingsCard>
    </div>
  );
}
