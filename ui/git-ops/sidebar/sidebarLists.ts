// The sidebar's derived lists: which remote branches it shows and how.
import type { Branch } from "../../git/types";
import { buildBranchTree, type BranchInput, type BranchTreeNode } from "./branchTree";

/**
 * Remote branches worth listing: not the bare "origin" entry; a remote main or
 * master always; any other only while no local branch has the same name.
 * Branches of origin lose their "origin/" prefix; the full name is kept.
 */
export function remoteDisplayEntries(branches: Branch[]): BranchInput[] {
  const local = new Set(branches.filter((b) => !b.is_remote).map((b) => b.name));
  return branches
    .filter((b) => b.is_remote && b.name !== "origin" && b.name.includes("/"))
    .filter((b) => {
      const rest = b.name.slice(b.name.indexOf("/") + 1);
      return rest === "main" || rest === "master" || !local.has(rest);
    })
    .map((b) => ({
      name: b.name.startsWith("origin/") ? b.name.slice("origin/".length) : b.name,
      isCurrent: false,
      originalName: b.name,
    }));
}

/** The Remotes section's tree; folder paths carry "remote-" so they collapse apart from local folders. */
export function remoteBranchTree(branches: Branch[]): BranchTreeNode[] {
  return buildBranchTree(remoteDisplayEntries(branches), true).map((node) =>
    node.type === "folder" ? { ...node, fullPath: `remote-${node.fullPath}` } : node,
  );
}

export function localBranchTree(branches: Branch[]): BranchTreeNode[] {
  return buildBranchTree(branches.filter((b) => !b.is_remote).map((b) => ({ name: b.name, isCurrent: b.is_current })));
}

/** The error line of the sidebar's header: 40 characters and "..." when longer. */
export function shortError(message: string): string {
  return message.length > 40 ? `${message.slice(0, 40)}...` : message;
}
