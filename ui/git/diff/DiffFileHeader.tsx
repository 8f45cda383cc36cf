// A file's header row: status letter, icon, path (old → new for a rename) and counts.
import { Box, Link2 } from "lucide-react";
import { useTranslation } from "react-i18next";
import { FileTypeIcon } from "../fileIcons/fileIconFor";
import type { FileKind } from "./fileModes";
import { showBidiControls } from "../../lib/bidiControls";

export interface DiffFileHeaderProps {
  path: string;
  status: string;
  additions: number;
  deletions: number;
  oldPath?: string | null;
  kind?: FileKind;
}

const STATUS: Record<string, { letter: string; word: string; className?: string; color?: string }> = {
  added: { letter: "A", word: "Added", className: "text-diff-added" },
  deleted: { letter: "D", word: "Deleted", className: "text-diff-removed" },
  modified: { letter: "M", word: "Modified", color: "#e2c08d" },
  renamed: { letter: "R", word: "Renamed", color: "#3794ff" },
  copied: { letter: "C", word: "Copied", color: "#3794ff" },
};

export function DiffFileHeader({ path, status, additions, deletions, oldPath, kind = "file" }: DiffFileHeaderProps) {
  const { t } = useTranslation();
  const s = STATUS[status] ?? { letter: "?", word: status, className: "text-text-muted" };
  return (
    <div className="flex h-full items-center gap-2 bg-panel px-3 text-[13px]" dir="ltr">
      <span className={`w-3 text-[11px] font-bold ${s.className ?? ""}`} style={s.color ? { color: s.color } : undefined} title={s.word}>
        {s.letter}
      </span>
      {kind === "file" ? (
        <FileTypeIcon path={path} size={14} />
      ) : (
        <span className="flex items-center text-text-muted" title={t(`diff.fileKind.${kind}`)} aria-label={t(`diff.fileKind.${kind}`)} data-file-kind={kind}>
          {kind === "symlink" ? <Link2 size={14} /> : <Box size={14} />}
        </span>
      )}
      <span className="min-w-0 truncate text-text">
        {status === "renamed" && oldPath ? (
          <>
            <bdi className="text-text-muted">{showBidiControls(oldPath)}</bdi> → <bdi>{showBidiControls(path)}</bdi>
          </>
        ) : (
          <bdi>{showBidiControls(path)}</bdi>
        )}
      </span>
      <span className="ms-auto flex shrink-0 gap-2 font-mono text-xs tabular-nums" dir="ltr">
        {additions > 0 && <span className="text-diff-added">+{additions}</span>}
        {deletions > 0 && <span className="text-diff-removed">-{deletions}</span>}
      </span>
    </div>
  );
}
