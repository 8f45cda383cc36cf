// The whole text of a shortened diff line, wrapped, over the diff it came from.
import { Copy, X } from "lucide-react";
import { useEffect } from "react";
import { useTranslation } from "react-i18next";

export function WholeLinePanel({ content, onClose }: { content: string; onClose: () => void }) {
  const { t } = useTranslation();
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onClose]);
  const copy = () => navigator.clipboard.writeText(content).catch((failure) => console.error("Failed to copy:", failure));
  return (
    <div className="absolute inset-2 z-10 flex flex-col rounded-md border border-border bg-background shadow-lg" role="dialog" data-whole-line>
      <div className="flex shrink-0 items-center gap-2 border-b border-border px-3 py-1.5 text-xs text-text-muted">
        <span className="flex-1">{t("diff.wholeLine", { length: content.length })}</span>
        <button type="button" className="btn btn-ghost btn-xs" onClick={copy} data-copy-whole-line>
          <Copy size={12} />
          {t("diff.copyLine")}
        </button>
        <button type="button" className="btn btn-ghost btn-xs" onClick={onClose} title={t("diff.close")} aria-label={t("diff.close")}>
          <X size={12} />
        </button>
      </div>
      <pre className="min-h-0 flex-1 overflow-auto whitespace-pre-wrap break-all p-3 font-mono text-xs text-text" dir="ltr">
        {content}
      </pre>
    </div>
  );
}
