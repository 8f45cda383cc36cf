// A page that shows the working-tree and repository views alone, on the
// repository named by the address's "repo" query ("?demo=gitops&repo=..."),
// for end-to-end runs while the main window's frame is elsewhere.
import { useEffect, useState } from "react";
import { useRepoStore } from "../git/repoStore";
import { LfsLocksDialog } from "./LfsLocksDialog";
import { LfsSettingsPage } from "./LfsSettingsPage";
import { LocalChangesPanel } from "./LocalChangesPanel";
import { Sidebar } from "./Sidebar";

export function GitOpsDemo() {
  const [locksOpen, setLocksOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const locks = useRepoStore((s) => s.lfsLocks.length);
  useEffect(() => {
    const repo = new URLSearchParams(window.location.search).get("repo");
    if (repo) void useRepoStore.getState().openRepoByPath(repo);
  }, []);
  return (
    <div className="flex h-full bg-background text-text" data-testid="gitops-demo">
      <Sidebar width={260} />
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="flex gap-2 border-b border-border bg-toolbar px-3 py-1.5 text-xs">
          <button type="button" className="btn btn-xs btn-secondary" data-testid="demo-locks" onClick={() => setLocksOpen(true)}>
            LFS ({locks})
          </button>
          <button type="button" className="btn btn-xs btn-secondary" data-testid="demo-lfs-settings" onClick={() => setSettingsOpen(!settingsOpen)}>
            Git LFS
          </button>
        </div>
        <div className="min-h-0 flex-1">{settingsOpen ? <div className="p-6"><LfsSettingsPage /></div> : <LocalChangesPanel />}</div>
      </div>
      <LfsLocksDialog isOpen={locksOpen} onClose={() => setLocksOpen(false)} />
    </div>
  );
}
