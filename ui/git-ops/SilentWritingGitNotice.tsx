// Says that a git the user started (a commit, a checkout, a merge) has printed
// nothing for a long time and is still running, naming the command, and lets
// the user stop it. A hook or filter may take long, so git is never stopped
// unasked; a git that waits for ever must not leave the window without a word.
import { Hourglass } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { callsPending, onCallsPending } from "../lib/callsPending";
import { apiListSilentWritingGits, apiStopWritingGit } from "../git/gitApi";
import type { SilentWritingGit } from "../git/types";
import { useRepoStore } from "../git/repoStore";

/** How often the list is asked for while a call waits for its reply. */
export const SILENT_GIT_LOOK_MS = 2000;

/** The silent writing gits of `repoPath`, looked for only while some call is pending. */
export function useSilentWritingGits(repoPath: string | null): SilentWritingGit[] {
  const [gits, setGits] = useState<SilentWritingGit[]>([]);
  useEffect(() => {
    if (!repoPath) return undefined;
    let timer: ReturnType<typeof setInterval> | null = null;
    let live = true;
    const look = () => {
      apiListSilentWritingGits(repoPath).then((listed) => live && setGits(listed), () => {});
    };
    const follow = (pending: number) => {
      if (pending > 0 && timer === null) timer = setInterval(look, SILENT_GIT_LOOK_MS);
      if (pending === 0 && timer !== null) {
        clearInterval(timer);
        timer = null;
        setGits([]);
      }
    };
    follow(callsPending());
    const stop = onCallsPending(follow);
    return () => {
      live = false;
      stop();
      if (timer !== null) clearInterval(timer);
    };
  }, [repoPath]);
  return gits;
}

export function SilentWritingGitNotice() {
  const { t } = useTranslation();
  const repoPath = useRepoStore((s) => s.currentRepo?.path ?? null);
  const gits = useSilentWritingGits(repoPath);
  const [stopping, setStopping] = useState<number[]>([]);
  if (gits.length === 0) return null;
  return (
    <div className="border-b border-border" data-testid="silent-writing-git">
      {gits.map((git) => (
        <div key={git.id} role="status" className="flex items-center gap-3 bg-warning/10 px-4 py-2 text-sm">
          <Hourglass size={16} className="shrink-0 text-warning" />
          <span className="min-w-0 flex-1 break-words">{t("conflicts.silentWritingGit", { command: git.command })}</span>
          <button
            type="button"
            className="btn btn-xs btn-secondary disabled:opacity-50"
            disabled={stopping.includes(git.id)}
            onClick={() => {
              setStopping((ids) => [...ids, git.id]);
              void apiStopWritingGit(git.id).catch(() => {});
            }}
          >
            {t("conflicts.stopWritingGit", { command: git.command })}
          </button>
        </div>
      ))}
    </div>
  );
}
