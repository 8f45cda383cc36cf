#!/usr/bin/env node
// A git merge driver for the text tables: two branches that each add keys to
// the same table merge key by key instead of conflicting line by line.
// Usage (git config merge.texttables.driver): node tools/merge_text_tables.mjs %O %A %B
// The result is written to %A; a key both sides changed differently is a conflict.
import { readFileSync, writeFileSync } from "node:fs";

const [basePath, oursPath, theirsPath] = process.argv.slice(2);
const read = (path) => {
  try {
    return JSON.parse(readFileSync(path, "utf8"));
  } catch {
    return {};
  }
};
const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
const conflicts = [];

function merge(base, ours, theirs, where) {
  const result = { ...ours };
  for (const [key, theirValue] of Object.entries(theirs)) {
    const baseValue = base?.[key];
    const ourValue = ours[key];
    const name = where ? `${where}.${key}` : key;
    if (isObject(ourValue) && isObject(theirValue)) {
      result[key] = merge(isObject(baseValue) ? baseValue : {}, ourValue, theirValue, name);
    } else if (JSON.stringify(theirValue) === JSON.stringify(baseValue)) {
      // only our side changed it (or nobody did)
    } else if (ourValue === undefined || JSON.stringify(ourValue) === JSON.stringify(baseValue)) {
      result[key] = theirValue;
    } else if (JSON.stringify(ourValue) !== JSON.stringify(theirValue)) {
      conflicts.push(name);
    }
  }
  for (const key of Object.keys(ours)) {
    // a key their side removed and ours left as it was goes
    if (base && key in base && !(key in theirs) && JSON.stringify(ours[key]) === JSON.stringify(base[key])) {
      delete result[key];
    }
  }
  return result;
}

const merged = merge(read(basePath), read(oursPath), read(theirsPath), "");
writeFileSync(oursPath, JSON.stringify(merged, null, 2) + "\n");
if (conflicts.length > 0) {
  console.error(`text tables: both sides changed ${conflicts.join(", ")}`);
  process.exit(1);
}
