// Starts module states afresh (ui/lib/moduleState.ts), as a new page load would.
import { moduleStates } from "../moduleState";

/** Puts each named module state back to what its `initial` makes. */
export function startAfresh(...names: string[]): void {
  for (const name of names) {
    const found = moduleStates.get(name);
    if (!found) throw new Error(`No module state is named "${name}" (is its module loaded?)`);
    const state = found.state as Record<string, unknown>;
    for (const key of Object.keys(state)) delete state[key];
    Object.assign(state, found.initial());
  }
}

/** Puts a zustand store back to the state it was made with. */
export function startStoreAfresh(store: { setState(state: never, replace: true): void; getInitialState(): unknown }): void {
  store.setState(store.getInitialState() as never, true);
}
