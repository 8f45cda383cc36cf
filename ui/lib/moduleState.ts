// State a module keeps for the page's lifetime (whether the start-up work ran, the
// tab the settings dialog showed last), each made by its `initial` and listed under
// its name: a page test starts one afresh from outside (ui/lib/testing/moduleState.ts),
// so no module needs a reset of its own.
interface ModuleState {
  readonly state: object;
  readonly initial: () => object;
}

const states = new Map<string, ModuleState>();

/** The module's state object, made by `initial`; its fields are the state. */
export function moduleState<T extends object>(name: string, initial: () => T): T {
  if (states.has(name)) throw new Error(`Two module states are named "${name}"`);
  const state = initial();
  states.set(name, { state, initial });
  return state;
}

/** Every module state made so far, by name. */
export const moduleStates: ReadonlyMap<string, ModuleState> = states;
