// The working-tree lists: conflicts (while git could not merge some files),
// staged, unstaged and untracked. They scroll as one; a long list draws only
// the rows in view.
import { Minus, Plus, TriangleAlert, Undo2 } from "lucide-react";
import { memo, useMemo, useState, type MouseEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import type { ConflictSide, LocalFileList } from "../../git/repoTypes";
import type { LfsLock, WorkingDirStatus } from "../../git/types";
import { ChangesGroup } from "./ChangesGroup";
import { conflictKindKey, renameNote } from "./conflictKind";
import { settledWhole } from "../../git/conflictContent";
import { FileTreeList } from "./FileTreeList";
import { ScrollParentContext } from "../scrollParent";

export interface ChangesListProps {
  status: WorkingDirStatus;
  selectedFile: string | null;
  selectedList: LocalFileList | null;
  onSelect: (path: string, list: LocalFileList) => void;
  onStage: (path: string) => void;
  onUnstage: (path: string) => void;
  onStageAll: () => void;
  onUnstageAll: () => void;
  onDiscard: (path: string) => void;
  onDiscardAll: () => void;
  onFileMenu: (path: string, list: LocalFileList, status: string, event: MouseEvent) => void;
  locks: LfsLock[] | null;
  onLock: (path: string) => void;
  onUnlock: (path: string) => void;
  /** Marks a conflicted file resolved: stages it as it is now. */
  onResolve: (path: string) => void;
  /** Settles a conflict git could not merge by lines with one side whole. */
  onTakeSide: (path: string, side: ConflictSide) => void;
  /** The submodules by path, true when another commit is checked out in one. */
  submodules?: ReadonlyMap<string, boolean>;
  onOpenSubmodule?: (path: string) => void;
}

function HeaderButton({ label, title, onClick, danger, children }: { label: string; title?: string; onClick: () => void; danger?: boolean; children: ReactNode }) {
  return (
    <button
      type="button"
      title={title ?? label}
      className={`flex items-center gap-1 rounded px-1.5 py-0.5 text-[11px] font-medium text-text-muted hover:bg-panel-active ${danger ? "hover:text-error" : "hover:text-text"}`}
      onClick={onClick}
    >
      {children}
      {label}
    </button>
  );
}

/** Drawn again only when its status, selection, locks or actions change. */
export const ChangesList = memo(function ChangesList(p: ChangesListProps) {
  const { t } = useTranslation();
  const { staged, unstaged, untracked } = p.status;
  const conflicted = p.status.conflicted ?? [];
  const [scrollParent, setScrollParent] = useState<HTMLDivElement | null>(null);
  const untrackedEntries = useMemo(() => untracked.map((path) => ({ path, status: "untracked" })), [untracked]);
  const conflictEntries = useMemo(
    () =>
      conflicted.map((f) => ({
        path: f.path,
        status: "conflicted",
        // A renamed file names its paths, and its sides settle them all.
        note: f.renames
          ? renameNote(f.renames, t)
          : t(conflictKindKey(f.conflict, f.conflict_content === "submodule" || p.submodules?.has(f.path) === true)),
        wholeSides: f.renames !== undefined || settledWhole(f.conflict_content),
        noteBelow: f.renames !== undefined,
      })),
    [conflicted, p.submodules, t],
  );
  const selectedIn = (list: LocalFileList) => (p.selectedList === list ? p.selectedFile : null);
  const shared = { locks: p.locks, onLock: p.onLock, onUnlock: p.onUnlock, submodules: p.submodules, onOpenSubmodule: p.onOpenSubmodule };
  return (
    <ScrollParentContext.Provider value={scrollParent}>
    <div className="flex h-full flex-col overflow-y-auto py-1" data-testid="changes-list" ref={setScrollParent}>
      {conflicted.length > 0 && (
        <ChangesGroup
          title={t("localChanges.conflicts")}
          count={conflicted.length}
          icon={<TriangleAlert size={12} className="text-error" />}
        >
          <FileTreeList
            entries={conflictEntries}
            staged={false}
            selectedFile={selectedIn("conflicted")}
            onSelect={(path) => p.onSelect(path, "conflicted")}
            onResolve={p.onResolve}
            onTakeSide={p.onTakeSide}
            onFileMenu={(path, status, e) => p.onFileMenu(path, "conflicted", status, e)}
            {...shared}
          />
        </ChangesGroup>
      )}
      <ChangesGroup
        title={t("localChanges.staged")}
        count={staged.length}
        actions={
          staged.length > 0 && (
            <HeaderButton label={t("localChanges.unstageAll")} onClick={p.onUnstageAll}>
              <Minus size={12} />
            </HeaderButton>
          )
        }
      >
        <FileTreeList
          entries={staged}
          staged
          selectedFile={selectedIn("staged")}
          onSelect={(path) => p.onSelect(path, "staged")}
          onUnstage={p.onUnstage}
          onFileMenu={(path, status, e) => p.onFileMenu(path, "staged", status, e)}
          {...shared}
        />
      </ChangesGroup>
      <ChangesGroup
        title={t("localChanges.unstaged")}
        count={unstaged.length}
        actions={
          unstaged.length > 0 && (
            <>
              <HeaderButton label={t("localChanges.stageAll")} onClick={p.onStageAll}>
                <Plus size={12} />
              </HeaderButton>
              <HeaderButton label={t("localChanges.discardAll")} title={t("localChanges.discardAllHint")} onClick={p.onDiscardAll} danger>
                <Undo2 size={12} />
              </HeaderButton>
            </>
          )
        }
      >
        <FileTreeList
          entries={unstaged}
          staged={false}
          selectedFile={selectedIn("unstaged")}
          onSelect={(path) => p.onSelect(path, "unstaged")}
          onStage={p.onStage}
          onDiscard={p.onDiscard}
          onFileMenu={(path, status, e) => p.onFileMenu(path, "unstaged", status, e)}
          {...shared}
        />
      </ChangesGroup>
      <ChangesGroup title={t("localChanges.untracked")} count={untracked.length}>
        <FileTreeList
          entries={untrackedEntries}
          staged={false}
          selectedFile={selectedIn("untracked")}
          onSelect={(path) => p.onSelect(path, "untracked")}
          onStage={p.onStage}
          onFileMenu={(path, status, e) => p.onFileMenu(path, "untracked", status, e)}
          {...shared}
        />
      </ChangesGroup>
    </div>
    </ScrollParentContext.Provider>
  );
});
