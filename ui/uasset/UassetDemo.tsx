// Test page: the asset diff view of one file, from the address "?demo=uasset&repo=..&file=..[&oldRev=..&newRev=..]".
import { UassetDiffView } from "./UassetDiffView";

export function UassetDemo() {
  const query = new URLSearchParams(window.location.search);
  const repoPath = query.get("repo") ?? "";
  const filePath = query.get("file") ?? "";
  return (
    <div className="h-full bg-background">
      <UassetDiffView repoPath={repoPath} filePath={filePath} oldRev={query.get("oldRev") || undefined} newRev={query.get("newRev") || undefined} />
    </div>
  );
}
