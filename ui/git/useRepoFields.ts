// A view's own part of the repository store: it redraws when one of the named
// fields changes, not whenever anything in the store does (a history page
// arriving must not redraw the sidebar or the working-tree panel).
import { useShallow } from "zustand/react/shallow";
import { useRepoStore } from "./repoStore";
import type { RepoStoreState } from "./repoTypes";

export function useRepoFields<K extends keyof RepoStoreState>(fields: readonly K[]): Pick<RepoStoreState, K> {
  return useRepoStore(
    useShallow((state: RepoStoreState) => {
      const picked = {} as Pick<RepoStoreState, K>;
      for (const field of fields) picked[field] = state[field];
      return picked;
    }),
  );
}
