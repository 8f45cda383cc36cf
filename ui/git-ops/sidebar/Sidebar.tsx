// The main window's left column: the open repository, the opened
// repositories, and the submodules, branches, remotes, tags, stashes and LFS
// locks of the open one, with their context menus and dialogs.
import {
  Archive, ArrowLeft, ArrowUpFromLine, Box, ChevronDown, ChevronRight, Database, FolderGit2, FolderX, GitBranch,
  Globe, Loader2, Lock, Plus, Tag, Trash2, Undo2, Unlock,
} from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { errorText } from "../../controls/errorText";
import { RemovedRefNotice } from "./RemovedRefNotice";
import * as git from "../../git/gitApi";
import { showDesktopOpenFailure } from "../../git/desktopOpenFailure";
import { useRepoStore } from "../../git/repoStore";
import { useRepoFields } from "../../git/useRepoFields";
import type { UnreachableReason } from "../../git/unreachableRepos";
import type { RepoEntry } from "../../git/repoTypes";
import type { Submodule } from "../../git/types";
import { messageDialog, openUrl } from "../../lib/plugins";
import { openInEditor, openTerminal } from "../../settings/desktopApi";
import { useSettingsStore } from "../../settings/settingsStore";
import { ContextMenu } from "../../controls/ContextMenu";
import type { BranchTreeNode } from "./branchTree";
import { NewBranchForm } from "./NewBranchForm";
import { openPullRequest, type PullRequestContext } from "./pullRequestOpener";
import { findParentRepo, flattenRepoTree, isSubmoduleRepo } from "./repoTree";
import {
  CheckoutTagDialog, CreateTagDialog, DeleteBranchDialog, DeleteRemoteBranchDialog, DeleteTagDialog, DropStashDialog,
  MergeDialog, PublishBranchDialog, RebaseDialog, RenameBranchDialog, UnlockDialog, type SidebarDialog,
} from "./SidebarDialogs";
import { localBranchTree, remoteBranchTree, shortError } from "./sidebarLists";
import { BranchTreeRows, type BranchTreeRowsProps } from "./BranchTreeRows";
import { useHeldWhileHistoryFlies } from "../../git/history/historyJumps";
import { BranchRow, rowClass, trackingShown, type BranchRowActions } from "./BranchRow";
import { failureAt } from "../../git/failurePlace";
import { menuTargetRemote, sidebarMenuItems, type SidebarMenuTarget } from "./sidebarMenuItems";
import { SidebarSection } from "./SidebarSection";
import { shownFailure, wholeFailureText } from "../shownFailure";
import { StashViewer } from "./StashViewer";
import { formatCommitDate } from "../../git/history/formatCommitDate";
import { escapeBidiControls, showBidiControls } from "../../lib/bidiControls";
import { closeOwn } from "../../controls/closeOwn";

export interface SidebarProps {
  width: number;
}

/** The store fields this view draws from. */
const SIDEBAR_FIELDS = [
  "applyStash", "branchTracking", "branches", "branchesLoaded", "checkoutBranch", "collapsedBranchFolders", "currentRepo",
  "error", "errorPlace", "fetch", "focusCommitByRef", "isLoading", "isOpeningRepository", "isSubmodulesLoading", "repoOperationState", "lfsLocks", "lfsStatus",
  "locateRepository", "navigateToParent", "openFolder", "openRepoByPath", "openSubmodule", "popStash", "pull", "push",
  "remotes", "removeRepository", "repositories", "selectedBranch", "setError", "stashes", "submodules", "tags", "tagsLoaded",
  "toggleBranchFolder", "unreachableRepos",
] as const;

/** What an entry whose folder cannot be opened says of it. */
const UNREACHABLE_TEXT: Record<UnreachableReason, string> = {
  missing: "sidebar.repoFolderMissing",
  notFolder: "sidebar.repoNotFolder",
  notRepository: "sidebar.repoNotRepository",
};

export function submoduleStatusClass(m: Pick<Submodule, "status" | "is_dirty">): string {
  if (m.is_dirty) return "text-warning";
  switch (m.status) {
    case "initialized":
      return "text-success";
    case "modified":
      return "text-warning";
    case "conflict":
      return "text-error";
    default:
      return "text-text-muted";
  }
}

/** A branch row's height in pixels: 13 px text at the page's line height and its padding. */
const SIDEBAR_ROW_HEIGHT = 26;
const Empty = ({ children }: { children: ReactNode }) => <div className="px-3 py-1 text-xs text-text-muted">{children}</div>;
const Loading = ({ children }: { children: ReactNode }) => (
  <Empty>
    <Loader2 size={12} className="me-1 inline animate-spin" />
    {children}
  </Empty>
);

function HoverButton({ title, onClick, children }: { title: string; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      className="rounded p-0.5 text-text-muted hover:bg-panel-active hover:text-text"
      onClick={(e) => {
        e.stopPropagation();
        onClick();
      }}
    >
      {children}
    </button>
  );
}

export function Sidebar({ width }: SidebarProps) {
  const { t, i18n } = useTranslation();
  const s = useRepoFields(SIDEBAR_FIELDS);
  const externalEditor = useSettingsStore((st) => st.externalEditor);
  const customEditorCommand = useSettingsStore((st) => st.customEditorCommand);
  const [menu, setMenu] = useState<{ target: SidebarMenuTarget; position: { x: number; y: number } } | null>(null);
  const [dialog, setDialog] = useState<SidebarDialog | null>(null);
  const [stashView, setStashView] = useState<{ index: number; message: string } | null>(null);
  const [newBranch, setNewBranch] = useState<{ from: string | null } | null>(null);
  const repo = s.currentRepo;
  const headerError = failureAt("header", s);
  const repoPath = repo?.path ?? null;
  // Thousands of branches that come in while the user flies through the history are
  // listed once the flight is over.
  const branchList = useHeldWhileHistoryFlies(useMemo(() => ({ branches: s.branches, loaded: s.branchesLoaded }), [s.branches, s.branchesLoaded]));

  useEffect(() => {
    if (repoPath) void useRepoStore.getState().fetchSubmodules();
  }, [repoPath]);
  const logFailure = (label: string) => (failure: unknown) => console.error(label, failure);
  const copy = (text: string) => void navigator.clipboard.writeText(text).catch(logFailure("Failed to copy to clipboard:"));
  const editor = externalEditor === "custom" ? customEditorCommand : externalEditor;
  const prContext = (): PullRequestContext => ({
    repoPath: repoPath ?? "",
    branchTracking: useRepoStore.getState().branchTracking,
    remotes: useRepoStore.getState().remotes?.remotes ?? [],
    setError: (text) => useRepoStore.getState().setError(text),
    askToPublish: (branch, remote, remoteUrl) => setDialog({ kind: "publish", branch, remote, remoteUrl }),
    texts: { cannotBuild: t("sidebar.cannotBuildPrUrl"), failed: t("sidebar.failedToOpenPr") },
  });
  const checkout = (ref: string) => void s.checkoutBranch(ref).catch(() => {});
  const openMenu = (target: SidebarMenuTarget) => (e: MouseEvent) => {
    e.preventDefault();
    setMenu({ target, position: { x: e.clientX, y: e.clientY } });
  };
  // The rows' handlers reach the sidebar's latest state through one object that never changes.
  const latest = useRef({ checkout, openMenu });
  latest.current = { checkout, openMenu };
  const branchActions = useMemo<BranchRowActions>(
    () => ({
      focus: (ref) => void useRepoStore.getState().focusCommitByRef(ref),
      checkout: (ref) => latest.current.checkout(ref),
      openMenu: (event, ref, kind, isCurrent) =>
        latest.current.openMenu(kind === "branch" ? { type: "branch", name: ref, isCurrent } : { type: "remote-branch", name: ref })(event),
    }),
    [],
  );
  // Runs under the toolbar's progress strip with Cancel; a failure shows on the header's error line.
  const pushTag = (name: string) => useRepoStore.getState().pushTag(name);

  const menuItems = menu
    ? sidebarMenuItems(
        menu.target,
        {
          checkout,
          pull: () => void s.pull(),
          push: () => void s.push(),
          merge: (ref) => setDialog({ kind: "merge", branch: ref }),
          rebase: (ref) => setDialog({ kind: "rebase", branch: ref }),
          pullRequest: (ref, isRemote, remote) => void openPullRequest(prContext(), ref, isRemote, remote),
          newBranchFrom: (ref) => setNewBranch({ from: ref }),
          newTagAt: (ref) => setDialog({ kind: "createTag", target: ref }),
          rename: (branch) => setDialog({ kind: "renameBranch", branch }),
          deleteBranch: (branch) => setDialog({ kind: "deleteBranch", branch }),
          deleteRemoteBranch: (fullName) => setDialog({ kind: "deleteRemoteBranch", fullName }),
          copy,
          openInFileExplorer: (path) => void openUrl(path).catch(showDesktopOpenFailure(t("sidebar.failedToOpenFolder"))),
          openInTerminal: (path) => void openTerminal(path).catch(showDesktopOpenFailure(t("toolbar.failedToOpenTerminal"))),
          openInEditor: (path) => void openInEditor(editor, path).catch(showDesktopOpenFailure(t("sidebar.failedToOpenEditor"))),
          fetchRepo: (path, isOpen) =>
            isOpen ? void s.fetch() : void git.apiGitFetch(path).catch(logFailure("Fetch failed:")),
          removeRepo: (path) => s.removeRepository(path),
          viewStash: (index, message) => setStashView({ index, message }),
          applyStash: (index) => void s.applyStash(index),
          popStash: (index) => void s.popStash(index),
          dropStash: (index, message) => setDialog({ kind: "dropStash", index, message }),
          checkoutTag: (name) => setDialog({ kind: "checkoutTag", name }),
          pushTag: (name) => void pushTag(name),
          deleteTag: (name) => setDialog({ kind: "deleteTag", name }),
        },
        t,
        { remote: menuTargetRemote(menu.target, s.remotes, useRepoStore.getState().branchTracking) },
      )
    : [];

  const parent = repo && isSubmoduleRepo(repo) ? findParentRepo(repo, s.repositories) : null;
  const familyRoot = repo ? (repo.parentRepoId ?? repo.id) : null;
  const repoRows = flattenRepoTree(s.repositories).filter((row) => row.level === 0 || row.repo.parentRepoId === familyRoot);
  const usesLfs = s.lfsStatus?.repo_uses_lfs === true;
  const currentStash = (index: number) => s.stashes.find((st) => st.index === index);

  const folderRow = (node: BranchTreeNode) => {
    const collapsed = s.collapsedBranchFolders.has(node.fullPath);
    return (
      <button key={`folder:${node.fullPath}`} type="button" className={rowClass(false)} onClick={() => s.toggleBranchFolder(node.fullPath)} data-branch-folder={node.fullPath}>
        {collapsed ? <ChevronRight size={12} className="rtl-mirror text-text-muted" /> : <ChevronDown size={12} className="text-text-muted" />}
        <span className="truncate text-text-muted" dir="auto">{showBidiControls(node.name)}/</span>
        <span className="text-[11px] text-text-subtle">{node.children?.length ?? 0}</span>
      </button>
    );
  };

  // The branch lists are drawn again only when what they show changes, not each
  // time another list of the sidebar arrives; their handlers use only the store's
  // actions and state setters, which never change. A long list is built a slice of
  // rows a frame, in chunks the browser skips while out of view, so a repository with
  // thousands of branches never holds the window, nor slows the frames of the history.
  /* eslint-disable react-hooks/exhaustive-deps */
  const localRow = useCallback(
    (node: BranchTreeNode) => {
      if (node.type === "folder") return folderRow(node);
      return (
        <BranchRow
          key={`branch:${node.fullPath}`}
          node={node}
          refName={node.fullPath}
          active={s.selectedBranch === node.fullPath || !!node.isCurrent}
          tracking={trackingShown(s.branchTracking[node.fullPath])}
          actions={branchActions}
          t={t}
        />
      );
    },
    [s.selectedBranch, s.branchTracking, s.collapsedBranchFolders, t],
  );
  const remoteRow = useCallback(
    (node: BranchTreeNode) => {
      if (node.type === "folder") return folderRow(node);
      const ref = node.originalName ?? `origin/${node.fullPath}`;
      return (
        <BranchRow
          key={`remote:${ref}`}
          node={node}
          refName={ref}
          active={s.selectedBranch === ref}
          tracking={undefined}
          actions={branchActions}
          t={t}
        />
      );
    },
    [s.selectedBranch, s.collapsedBranchFolders, t],
  );
  /* eslint-enable react-hooks/exhaustive-deps */
  const branchRows = (tree: BranchTreeRowsProps["tree"], row: BranchTreeRowsProps["row"], emptyText: string) =>
    !repo ? (
      <Empty>{t("sidebar.openRepoFirst")}</Empty>
    ) : !branchList.loaded ? (
      <Loading>{t("sidebar.loadingBranches")}</Loading>
    ) : (
      <BranchTreeRows
        branches={branchList.branches}
        tree={tree}
        collapsed={s.collapsedBranchFolders}
        row={row}
        rowHeight={SIDEBAR_ROW_HEIGHT}
        empty={<Empty>{emptyText}</Empty>}
      />
    );

  const unreachableRow = (entry: RepoEntry, reason: UnreachableReason, level: number) => (
    <div
      key={entry.id}
      className="space-y-0.5 py-1 pe-2 text-xs"
      style={{ paddingInlineStart: 12 + 16 * level }}
      data-repo={entry.path}
      data-repo-unreachable={reason}
    >
      <div className="flex items-center gap-1.5">
        <FolderX size={13} className="shrink-0 text-warning" />
        <span className="truncate text-text-muted" dir="auto">{showBidiControls(entry.name)}</span>
      </div>
      <p className="text-[11px] text-warning">{t(UNREACHABLE_TEXT[reason])}</p>
      <p className="break-all font-mono text-[11px] text-text-muted" dir="auto" data-testid="repo-unreachable-path">
        {showBidiControls(entry.path)}
      </p>
      <div className="flex gap-2 pt-0.5">
        <button type="button" className="text-[11px] text-accent hover:underline" onClick={() => void s.locateRepository(entry.id)} data-testid="repo-locate">
          {t("sidebar.locateRepo")}
        </button>
        <button type="button" className="text-[11px] text-text-muted hover:text-text hover:underline" onClick={() => s.removeRepository(entry.id)} data-testid="repo-remove">
          {t("contextMenu.removeFromList")}
        </button>
      </div>
    </div>
  );

  const repoRow = ({ repo: entry, level, isLastChild }: { repo: RepoEntry; level: number; isLastChild: boolean }) => {
    const unreachable = s.unreachableRepos[entry.id];
    if (unreachable) return unreachableRow(entry, unreachable, level);
    const isOpen = entry.id === repo?.id;
    const isParentOfOpen = parent?.id === entry.id;
    const sub = isSubmoduleRepo(entry);
    return (
      <button
        key={entry.id}
        type="button"
        title={escapeBidiControls(entry.path)}
        className={`${rowClass(isOpen || isParentOfOpen)} ${isOpen ? "font-medium" : ""}`}
        style={{ paddingInlineStart: 12 + 16 * level }}
        onClick={() => void s.openRepoByPath(entry.path)}
        onContextMenu={openMenu({ type: "repo", path: entry.path, isOpen })}
        data-repo={entry.path}
      >
        {level > 0 && <span className="text-text-subtle">{isLastChild ? "└─" : "├─"}</span>}
        {sub ? <Box size={13} className={isOpen ? "text-accent" : "text-text-muted"} /> : <FolderGit2 size={13} className={isOpen ? "text-accent" : "text-text-muted"} />}
        <span className="truncate" dir="auto">{showBidiControls((sub ? entry.submodulePath : entry.name) ?? "")}</span>
        {entry.isDirty && <span className="ms-auto text-warning">●</span>}
      </button>
    );
  };

  return (
    <aside
      className="flex h-full shrink-0 flex-col overflow-hidden border-e border-border bg-sidebar"
      style={{ width: Math.min(400, Math.max(180, width)) }}
      data-slot="sidebar"
      data-testid="sidebar"
    >
      <div className="border-b border-border px-3 py-2">
        <div className="flex items-center gap-1.5">
          {repo && parent ? (
            <>
              <button type="button" title={t("sidebar.backToParent")} className="text-text-muted hover:text-text" onClick={() => void s.navigateToParent()}>
                <ArrowLeft size={14} className="rtl-mirror" />
              </button>
              <button type="button" title={t("sidebar.backToParent")} className="truncate text-xs text-text-muted hover:text-text" onClick={() => void s.navigateToParent()}>
                {showBidiControls(parent.name)}
              </button>
              <ChevronRight size={12} className="rtl-mirror shrink-0 text-text-muted" />
              <Box size={14} className="shrink-0 text-accent" />
              <span className="truncate text-sm font-bold text-text" dir="auto">{showBidiControls(repo.submodulePath ?? "")}</span>
            </>
          ) : (
            <>
              <FolderGit2 size={15} className="shrink-0 text-accent" />
              <span className="truncate text-sm font-semibold text-text" data-testid="sidebar-repo-name">
                {repo ? showBidiControls(repo.name) : t("sidebar.noRepository")}
              </span>
            </>
          )}
          <button
            type="button"
            title={t("sidebar.addRepository")}
            aria-label={t("sidebar.addRepository")}
            className="ms-auto rounded p-1 text-text-muted hover:bg-panel-hover hover:text-text disabled:opacity-50"
            disabled={s.isOpeningRepository}
            onClick={() => void s.openFolder()}
          >
            {s.isOpeningRepository ? <Loader2 size={14} className="animate-spin" /> : <Plus size={14} />}
          </button>
        </div>
        <div className="mt-0.5 flex items-center gap-1.5 text-xs text-text-muted">
          {repo ? (
            <>
              {parent ? <Box size={12} /> : <GitBranch size={12} />}
              <span className="truncate" dir="auto" data-testid="sidebar-current-branch">{showBidiControls(repo.currentBranch)}</span>
              {repo.isDirty && <span className="h-2 w-2 shrink-0 rounded-full bg-amber-500" title={t("sidebar.uncommittedChanges")} />}
            </>
          ) : (
            <span>{t("sidebar.openRepoToStart")}</span>
          )}
        </div>
        {headerError && (
          <button
            type="button"
            className="mt-1 block w-full truncate text-start text-xs text-error"
            title={t("sidebar.clickToSeeError")}
            onClick={() => void messageDialog(wholeFailureText(shownFailure(headerError, t, s.repoOperationState)), { kind: "error" }).catch(() => {})}
            data-testid="sidebar-error"
          >
            {shortError(shownFailure(headerError, t, s.repoOperationState).summary)}
          </button>
        )}
        <RemovedRefNotice />
      </div>

      <div className="min-h-0 flex-1 overflow-y-auto py-1">
        <SidebarSection title={t("sidebar.repositories")} icon={<Database size={12} />}>
          {s.repositories.length === 0 ? (
            <button type="button" className={rowClass(false)} onClick={() => void s.openFolder()}>
              {t("sidebar.openFolder")}
            </button>
          ) : (
            repoRows.map(repoRow)
          )}
        </SidebarSection>

        {repo && s.submodules.length > 0 && (
          <SidebarSection
            title={t("sidebar.submodules")}
            icon={s.isSubmodulesLoading ? <Loader2 size={12} className="animate-spin" /> : <Box size={12} />}
            count={s.submodules.length}
          >
            {s.isSubmodulesLoading ? (
              <Loading>{t("sidebar.loadingSubmodules")}</Loading>
            ) : (
              s.submodules.map((m) => (
                <button
                  key={m.path}
                  type="button"
                  className={rowClass(false)}
                  title={`${escapeBidiControls(m.path)}\n${escapeBidiControls(m.url)}\n${t("sidebar.submoduleStatus", { status: m.status })}${m.is_dirty ? t("sidebar.dirtySuffix") : ""}`}
                  onClick={() => void s.openSubmodule(m.path).catch((f) => s.setError(errorText(f, t("sidebar.failedToOpenSubmodule"))))}
                  data-submodule={m.path}
                >
                  <span className={submoduleStatusClass(m)}>{m.status === "uninitialized" ? "○" : "●"}</span>
                  <span className="truncate" dir="auto">{showBidiControls(m.name)}</span>
                  {repo.submodulePath === m.path && <span className="ms-auto rounded bg-accent/20 px-1 text-[10px] text-accent">{t("sidebar.current")}</span>}
                </button>
              ))
            )}
          </SidebarSection>
        )}

        <SidebarSection
          title={t("sidebar.branches")}
          icon={<GitBranch size={12} />}
          count={branchList.loaded ? branchList.branches.filter((b) => !b.is_remote).length : undefined}
          actionButton={
            repo && (
              <HoverButton title={t("sidebar.createNewBranch")} onClick={() => setNewBranch({ from: null })}>
                <Plus size={13} />
              </HoverButton>
            )
          }
        >
          {newBranch && <NewBranchForm key={newBranch.from ?? ""} startPoint={newBranch.from} onClose={closeOwn(setNewBranch, newBranch)} />}
          {branchRows(localBranchTree, localRow, t("sidebar.noBranches"))}
        </SidebarSection>

        <SidebarSection title={t("sidebar.remotes")} icon={<Globe size={12} />} defaultOpen={false}>
          {branchRows(remoteBranchTree, remoteRow, t("sidebar.noRemotes"))}
        </SidebarSection>

        <SidebarSection title={t("sidebar.tags")} icon={<Tag size={12} />} defaultOpen={false} count={s.tagsLoaded ? s.tags.length : undefined}>
          {!repo ? (
            <Empty>{t("sidebar.openRepoFirst")}</Empty>
          ) : !s.tagsLoaded ? (
            <Loading>{t("sidebar.loadingTags")}</Loading>
          ) : s.tags.length === 0 ? (
            <Empty>{t("sidebar.noTags")}</Empty>
          ) : (
            s.tags.map((tag) => (
              <div
                key={tag.name}
                role="button"
                tabIndex={0}
                className={rowClass(s.selectedBranch === tag.name)}
                title={escapeBidiControls(tag.message || tag.name)}
                onClick={() => s.focusCommitByRef(tag.name)}
                onContextMenu={openMenu({ type: "tag", name: tag.name })}
                data-tag={tag.name}
              >
                <Tag size={12} className="shrink-0 text-text-muted" />
                <span className="truncate" dir="auto">{showBidiControls(tag.name)}</span>
                <span className="ms-auto hidden group-hover:flex">
                  <HoverButton title={t("contextMenu.deleteTag")} onClick={() => setDialog({ kind: "deleteTag", name: tag.name })}>
                    <Trash2 size={12} />
                  </HoverButton>
                </span>
              </div>
            ))
          )}
        </SidebarSection>

        <SidebarSection title={t("sidebar.stashes")} icon={<Archive size={12} />} defaultOpen={false} count={s.stashes.length}>
          {!repo ? (
            <Empty>{t("sidebar.openRepoFirst")}</Empty>
          ) : s.stashes.length === 0 ? (
            <Empty>{t("sidebar.noStashes")}</Empty>
          ) : (
            s.stashes.map((st) => (
              <div
                key={`${st.index}:${st.hash}`}
                role="button"
                tabIndex={0}
                className={rowClass(false)}
                title={t("sidebar.clickToViewStash")}
                onClick={() => setStashView({ index: st.index, message: st.message })}
                onContextMenu={openMenu({ type: "stash", index: st.index, message: st.message })}
                data-stash={st.index}
              >
                <div className="min-w-0 flex-1">
                  <div className="truncate">
                    stash@{"{"}
                    {st.index}
                    {"}"}: {showBidiControls(st.message || t("sidebar.wipOn", { branch: escapeBidiControls(st.branch) }))}
                  </div>
                  <div className="truncate text-[11px] text-text-muted">
                    {showBidiControls(st.branch)} • {formatCommitDate(st.date, i18n.language || "en")}
                  </div>
                </div>
                <span className="hidden shrink-0 gap-0.5 group-hover:flex">
                  <HoverButton title={t("sidebar.applyStashKeep")} onClick={() => void s.applyStash(st.index)}>
                    <Undo2 size={12} />
                  </HoverButton>
                  <HoverButton title={t("sidebar.popStash")} onClick={() => void s.popStash(st.index)}>
                    <ArrowUpFromLine size={12} />
                  </HoverButton>
                  <HoverButton title={t("sidebar.dropStash")} onClick={() => setDialog({ kind: "dropStash", index: st.index, message: currentStash(st.index)?.message ?? st.message })}>
                    <Trash2 size={12} />
                  </HoverButton>
                </span>
              </div>
            ))
          )}
        </SidebarSection>

        {usesLfs && (
          <SidebarSection title={t("sidebar.locks")} icon={<Lock size={12} />} defaultOpen={false} count={s.lfsLocks.length} onOpen={() => void useRepoStore.getState().fetchLfsLocks()}>
            {!repo ? (
              <Empty>{t("sidebar.openRepoFirst")}</Empty>
            ) : s.lfsLocks.length === 0 ? (
              <Empty>{t("sidebar.noLocks")}</Empty>
            ) : (
              s.lfsLocks.map((lock) => (
                <div key={lock.id} className={rowClass(false)} title={escapeBidiControls(lock.path)} data-lock={lock.path}>
                  <Lock size={12} className={`shrink-0 ${lock.is_mine ? "text-accent" : "text-warning"}`} />
                  <div className="min-w-0 flex-1">
                    <div className="truncate" dir="auto">{showBidiControls(lock.path.slice(lock.path.lastIndexOf("/") + 1))}</div>
                    <div className="truncate text-[11px] text-text-muted">
                      {lock.is_mine ? t("sidebar.lockedByYou") : t("sidebar.lockedBy", { owner: escapeBidiControls(lock.owner ?? "?") })}
                    </div>
                  </div>
                  <span className="hidden shrink-0 group-hover:flex">
                    <HoverButton title={lock.is_mine ? t("sidebar.unlockFile") : t("sidebar.forceUnlockFile")} onClick={() => setDialog({ kind: "unlock", lock })}>
                      <Unlock size={12} />
                    </HoverButton>
                  </span>
                </div>
              ))
            )}
          </SidebarSection>
        )}
      </div>

      {menu && <ContextMenu items={menuItems} position={menu.position} onClose={closeOwn(setMenu, menu)} />}
      {stashView && <StashViewer index={stashView.index} message={stashView.message} onClose={closeOwn(setStashView, stashView)} />}
      {/* Each opening is a new dialog: a refusal shown for one never stands in the next. */}
      {dialog && <DialogSwitch key={JSON.stringify(dialog)} dialog={dialog} onClose={closeOwn(setDialog, dialog)} prContext={prContext()} />}
    </aside>
  );
}

function DialogSwitch({ dialog, onClose, prContext }: { dialog: SidebarDialog; onClose: () => void; prContext: PullRequestContext }) {
  switch (dialog.kind) {
    case "deleteBranch":
      return <DeleteBranchDialog dialog={dialog} onClose={onClose} />;
    case "renameBranch":
      return <RenameBranchDialog dialog={dialog} onClose={onClose} />;
    case "merge":
      return <MergeDialog dialog={dialog} onClose={onClose} />;
    case "rebase":
      return <RebaseDialog dialog={dialog} onClose={onClose} />;
    case "deleteRemoteBranch":
      return <DeleteRemoteBranchDialog dialog={dialog} onClose={onClose} />;
    case "createTag":
      return <CreateTagDialog dialog={dialog} onClose={onClose} />;
    case "deleteTag":
      return <DeleteTagDialog dialog={dialog} onClose={onClose} />;
    case "checkoutTag":
      return <CheckoutTagDialog dialog={dialog} onClose={onClose} />;
    case "dropStash":
      return <DropStashDialog dialog={dialog} onClose={onClose} />;
    case "unlock":
      return <UnlockDialog dialog={dialog} onClose={onClose} />;
    case "publish":
      return <PublishBranchDialog dialog={dialog} onClose={onClose} prContext={prContext} />;
  }
}
