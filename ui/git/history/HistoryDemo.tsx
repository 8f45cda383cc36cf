// Temporary stand-alone page for the history until the main window's frame is in:
// ?demo=history&repo=<path> opens that repository and shows its "commits" tab.
import { useEffect, useState } from "react";
import { useRepoStore } from "../repoStore";
import { CommitsPanel } from "./CommitsPanel";

export function HistoryDemo() {
  const [curtain, setCurtain] = useState(false);
  useEffect(() => {
    const repo = new URLSearchParams(window.location.search).get("repo");
    if (repo) void useRepoStore.getState().openRepoByPath(repo);
  }, []);
  return (
    <div className="h-full bg-background text-text">
      <CommitsPanel isReviewCurtainOpen={curtain} onToggleReviewCurtain={() => setCurtain((c) => !c)} />
    </div>
  );
}
