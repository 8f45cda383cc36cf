// The commit message the user is writing, one draft per repository, kept until
// it is committed or cleared: across tab switches, refreshes, repository
// switches and restarts (saved like the settings, as "quorvane-commit-drafts").
import { create } from "zustand";
import { persist } from "zustand/middleware";
import { createSettingsStorage, takeSkippedSave } from "../../settings/storage";

export const COMMIT_DRAFTS_STORE_NAME = "quorvane-commit-drafts";

export interface CommitDraft {
  summary: string;
  description: string;
  amend: boolean;
  /** The commit whose message Amend loaded: the amend runs only while it is still the last commit. */
  amendOf?: string;
}

export const EMPTY_DRAFT: CommitDraft = Object.freeze({ summary: "", description: "", amend: false });

interface CommitDrafts {
  /** Repository path to its draft; an empty draft has no entry. */
  drafts: Record<string, CommitDraft>;
  updateDraft(repoPath: string, change: Partial<CommitDraft>): void;
  clearDraft(repoPath: string): void;
}

const isEmpty = (d: CommitDraft) => d.summary === "" && d.description === "" && !d.amend;

function isDraft(value: unknown): value is CommitDraft {
  if (typeof value !== "object" || value === null) return false;
  const d = value as Record<string, unknown>;
  return (
    typeof d.summary === "string" &&
    typeof d.description === "string" &&
    typeof d.amend === "boolean" &&
    (d.amendOf === undefined || typeof d.amendOf === "string")
  );
}

/** The stored drafts that have the right shape; anything else in the file is left out. */
export function storedDrafts(stored: unknown): Record<string, CommitDraft> {
  const drafts = (stored as { drafts?: unknown } | null)?.drafts;
  if (typeof drafts !== "object" || drafts === null || Array.isArray(drafts)) return {};
  return Object.fromEntries(Object.entries(drafts).filter(([, d]) => isDraft(d))) as Record<string, CommitDraft>;
}

export const useCommitDrafts = create<CommitDrafts>()(
  persist(
    (set) => ({
      drafts: {},
      updateDraft: (repoPath, change) =>
        set((s) => {
          const next = { ...(s.drafts[repoPath] ?? EMPTY_DRAFT), ...change };
          const { [repoPath]: _old, ...others } = s.drafts;
          return { drafts: isEmpty(next) ? others : { ...others, [repoPath]: next } };
        }),
      clearDraft: (repoPath) =>
        set((s) => {
          const { [repoPath]: _cleared, ...others } = s.drafts;
          return { drafts: others };
        }),
    }),
    {
      name: COMMIT_DRAFTS_STORE_NAME,
      version: 0,
      storage: createSettingsStorage<{ drafts: Record<string, CommitDraft> }>(),
      partialize: (s) => ({ drafts: s.drafts }),
      // Typing that happened while the file was read is kept over the stored draft of that repository.
      merge: (stored, current) => ({ ...current, drafts: { ...storedDrafts(stored), ...current.drafts } }),
    },
  ),
);

useCommitDrafts.persist.onFinishHydration(() => {
  if (takeSkippedSave(COMMIT_DRAFTS_STORE_NAME)) void useCommitDrafts.setState({});
});

/** The draft of one repository (the empty draft when there is none or no repository). */
export function useCommitDraft(repoPath: string | null): CommitDraft {
  return useCommitDrafts((s) => (repoPath ? s.drafts[repoPath] : undefined) ?? EMPTY_DRAFT);
}
