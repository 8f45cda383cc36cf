// Two versions of an image side by side. Every image, SVG included, is shown
// only as an <img> of a data address: never as inline markup, so an SVG's
// scripts and external references never run in the page.
import { Image, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { apiReadFileBase64 } from "../git/gitApi";
import { imageMimeType } from "./imageFiles";

export interface ImageDiffViewProps {
  repoPath: string;
  filePath: string;
  /** What the read command gets when it differs from `filePath` (a name that is not UTF-8, see pathArgument). */
  fileArgument?: string;
  rev?: string;
  oldRev?: string;
}

type Side = { image: string } | { failure: string } | null;

export function ImageMessage({ message }: { message: string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2 p-6 text-text-muted">
      <Image size={32} className="opacity-50" />
      <p className="text-xs">{message}</p>
    </div>
  );
}

function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

async function loadSide(repoPath: string, filePath: string, mime: string, rev: string | undefined): Promise<Side> {
  try {
    const base64 = await apiReadFileBase64(repoPath, filePath, rev);
    return { image: `data:${mime};base64,${base64}` };
  } catch (failure) {
    return { failure: failureText(failure) };
  }
}

const imageOf = (side: Side) => (side && "image" in side ? side.image : null);
const imageClass = "max-h-full max-w-full object-contain rounded border border-border shadow-md";

export function ImageDiffView({ repoPath, filePath, fileArgument, rev, oldRev }: ImageDiffViewProps) {
  const readPath = fileArgument ?? filePath;
  const { t } = useTranslation();
  const mime = imageMimeType(filePath);
  const [sides, setSides] = useState<{ key: string; next: Side; old: Side }>({ key: "", next: null, old: null });
  const key = JSON.stringify([repoPath, readPath, rev ?? null, oldRev ?? null]);

  useEffect(() => {
    if (!mime) return;
    let live = true;
    setSides({ key, next: null, old: null });
    void loadSide(repoPath, readPath, mime, rev).then((next) => {
      if (live) setSides((s) => (s.key === key ? { ...s, next } : s));
    });
    if (oldRev !== undefined) {
      void loadSide(repoPath, readPath, mime, oldRev).then((old) => {
        if (live) setSides((s) => (s.key === key ? { ...s, old } : s));
      });
    }
    return () => {
      live = false;
    };
  }, [key, mime, repoPath, readPath, rev, oldRev]);

  if (!mime) return <ImageMessage message={t("diff.unsupportedImage")} />;
  const current = sides.key === key ? sides : { next: null, old: null };
  if (current.next === null || (oldRev !== undefined && current.old === null)) {
    return (
      <div className="flex h-full items-center justify-center text-text-muted" data-testid="image-loading">
        <Loader2 size={20} className="animate-spin" />
      </div>
    );
  }
  const after = imageOf(current.next);
  const before = imageOf(current.old);
  if (!after && !before) {
    const text = current.next && "failure" in current.next ? current.next.failure : t("diff.imageNotAvailable");
    return <ImageMessage message={text} />;
  }
  if (after && before) {
    return (
      <div className="grid h-full grid-cols-2 gap-4 p-4" data-testid="image-compare">
        {[
          { key: "before", caption: t("diff.before"), src: before, alt: t("diff.imageBefore", { path: filePath }) },
          { key: "after", caption: t("diff.after"), src: after, alt: filePath },
        ].map((side) => (
          <figure key={side.key} className="flex min-h-0 flex-col items-center gap-2">
            <figcaption className="text-[11px] uppercase tracking-wide text-text-muted">{side.caption}</figcaption>
            <div className="flex min-h-0 flex-1 items-center justify-center">
              <img src={side.src} alt={side.alt} className={imageClass} />
            </div>
          </figure>
        ))}
      </div>
    );
  }
  if (before) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-3 p-4">
        <p className="text-xs text-text-muted">{t("diff.deletedShowingPrevious")}</p>
        <img src={before} alt={t("diff.imageBefore", { path: filePath })} className={`${imageClass} opacity-75`} />
      </div>
    );
  }
  return (
    <div className="flex h-full items-center justify-center p-4">
      <img src={after!} alt={filePath} className={imageClass} />
    </div>
  );
}
