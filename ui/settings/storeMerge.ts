// Merging a store's document with what another window of the program wrote to
// the same file since this window last saw it. Each window's own changes are
// its differences from the document it last loaded or wrote (the base); the
// other window's are the file's differences from that same base. Maps (plain
// objects) merge key by key, lists named as keyed merge entry by entry, and
// any other value is the other window's unless this window changed it.

/** Lists whose entries are told apart by a field: field of the state to the entry's key field. */
export type KeyedLists = Readonly<Record<string, string>>;

type Json = unknown;
type JsonObject = Record<string, Json>;

const isObject = (v: Json): v is JsonObject => typeof v === "object" && v !== null && !Array.isArray(v);
const same = (a: Json, b: Json) => JSON.stringify(a) === JSON.stringify(b);

function mergeMaps(base: JsonObject, theirs: JsonObject, mine: JsonObject): JsonObject {
  const out: JsonObject = {};
  for (const key of new Set([...Object.keys(theirs), ...Object.keys(mine)])) {
    const inBase = key in base;
    const inTheirs = key in theirs;
    const inMine = key in mine;
    if (inMine && inTheirs) out[key] = mergeValues(base[key], theirs[key], mine[key], inBase);
    else if (inMine) {
      // The other window removed it: gone, unless this window changed it meanwhile.
      if (!inBase || !same(base[key], mine[key])) out[key] = mine[key];
    } else if (!inBase || !same(base[key], theirs[key])) {
      // Added (or changed) by the other window; this window removed only what it had seen.
      out[key] = theirs[key];
    }
  }
  return out;
}

function mergeValues(base: Json, theirs: Json, mine: Json, inBase: boolean): Json {
  if (isObject(theirs) && isObject(mine)) return mergeMaps(isObject(base) ? base : {}, theirs, mine);
  if (inBase && same(base, mine)) return theirs;
  return mine;
}

function mergeKeyedList(base: Json, theirs: Json, mine: Json, keyField: string): Json {
  if (!Array.isArray(theirs) || !Array.isArray(mine)) return mergeValues(base, theirs, mine, base !== undefined);
  const keyOf = (entry: Json) => (isObject(entry) && typeof entry[keyField] === "string" ? (entry[keyField] as string) : null);
  const baseEntries = new Map<string, Json>();
  if (Array.isArray(base)) for (const entry of base) if (keyOf(entry) !== null) baseEntries.set(keyOf(entry)!, entry);
  const mineEntries = new Map<string, Json>();
  for (const entry of mine) if (keyOf(entry) !== null) mineEntries.set(keyOf(entry)!, entry);

  const out: Json[] = [];
  const placed = new Set<string>();
  for (const entry of theirs) {
    const key = keyOf(entry);
    if (key === null) continue;
    const removedHere = baseEntries.has(key) && !mineEntries.has(key);
    if (removedHere) continue;
    const own = mineEntries.get(key);
    const changedHere = own !== undefined && (!baseEntries.has(key) || !same(baseEntries.get(key), own));
    out.push(changedHere ? own : entry);
    placed.add(key);
  }
  for (const entry of mine) {
    const key = keyOf(entry);
    if (key === null || placed.has(key)) continue;
    // In this window's list but not in the file: added here, or removed there (then kept only if changed here).
    if (!baseEntries.has(key) || !same(baseEntries.get(key), entry)) out.push(entry);
  }
  return out;
}

/**
 * The document to write: `mine` with the changes the file (`theirs`) gained
 * since `base`. Texts that are not documents give `mine` unchanged.
 */
export function mergeStoreTexts(base: string | null, theirs: string | null, mine: string, keyedLists: KeyedLists = {}): string {
  const parse = (text: string | null): JsonObject | null => {
    if (text === null || text.trim() === "") return null;
    try {
      const value: unknown = JSON.parse(text);
      return isObject(value) && isObject(value.state) ? value : null;
    } catch {
      return null;
    }
  };
  const theirsDoc = parse(theirs);
  const mineDoc = parse(mine);
  if (!theirsDoc || !mineDoc) return mine;
  const baseState = (parse(base)?.state ?? {}) as JsonObject;
  const theirsState = theirsDoc.state as JsonObject;
  const mineState = mineDoc.state as JsonObject;
  const state = mergeMaps(baseState, theirsState, mineState);
  for (const [field, keyField] of Object.entries(keyedLists)) {
    if (field in theirsState && field in mineState)
      state[field] = mergeKeyedList(baseState[field], theirsState[field], mineState[field], keyField);
  }
  // Fields in this window's order first, so the document keeps its shape.
  const ordered: JsonObject = {};
  for (const key of Object.keys(mineState)) if (key in state) ordered[key] = state[key];
  for (const key of Object.keys(state)) if (!(key in ordered)) ordered[key] = state[key];
  return JSON.stringify({ ...mineDoc, state: ordered });
}
