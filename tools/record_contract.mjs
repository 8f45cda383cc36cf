// Reads both sides of each reply record from their sources: the JSON keys each
// back-end record's to_json writes and the fields of the page's types of them.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";

function sourceFiles(dir, accept) {
  const found = [];
  for (const name of readdirSync(dir)) {
    const full = join(dir, name);
    if (statSync(full).isDirectory()) {
      if (name !== "node_modules" && name !== "dist") found.push(...sourceFiles(full, accept));
    } else if (accept(name)) found.push(full);
  }
  return found.sort();
}

/** The text from an opening bracket at `start` to its matching close (strings and comments skipped). */
function balanced(text, start) {
  const open = text[start];
  const close = { "{": "}", "(": ")", "<": ">" }[open];
  let depth = 0;
  for (let i = start; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'" || c === "`") {
      for (i++; i < text.length && text[i] !== c; i++) if (text[i] === "\\") i++;
    } else if (c === "/" && text[i + 1] === "/") {
      while (i < text.length && text[i] !== "\n") i++;
    } else if (c === open) depth++;
    else if (c === close && --depth === 0) return text.slice(start, i + 1);
  }
  throw new Error(`unbalanced ${open} at ${start}`);
}

/** The JSON keys each back-end record writes: record name -> { keys, file } (from its to_json). */
export function backendRecords(root) {
  const records = new Map();
  for (const file of sourceFiles(join(root, "src"), (n) => n.endsWith(".cpp"))) {
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(/void\s+to_json\s*\(\s*[\w:<>]+\s*&\s*(\w+)\s*,\s*const\s+(\w+)\s*&\s*\w*\s*\)\s*\{/g)) {
      const body = balanced(text, m.index + m[0].length - 1);
      // out["key"] = ..., or a helper handed the record and its key: helper(out, "key", ...)
      const writes = new RegExp(`\\b${m[1]}\\s*(?:\\[|,)\\s*"([^"]+)"`, "g");
      records.set(m[2], { keys: [...new Set([...body.matchAll(writes)].map((w) => w[1]))], file: relative(root, file) });
    }
  }
  return records;
}

/** The fields of each exported interface of a page module: name -> field names. */
export function pageInterfaces(file) {
  const text = readFileSync(file, "utf8");
  const interfaces = new Map();
  for (const m of text.matchAll(/export interface (\w+)\s*\{/g)) {
    const body = balanced(text, m.index + m[0].length - 1).slice(1, -1);
    const fields = [];
    let depth = 0;
    for (const line of body.split("\n")) {
      const field = depth === 0 ? /^\s*(\w+)\??\s*:/.exec(line) : null;
      if (field) fields.push(field[1]);
      depth += (line.match(/[{(]/g) ?? []).length - (line.match(/[})]/g) ?? []).length;
    }
    interfaces.set(m[1], fields);
  }
  return interfaces;
}

/** Fields that a reply record and the page's type of it do not share, for records both sides name. */
export function recordProblems(records, interfaces) {
  const problems = [];
  for (const [name, fields] of interfaces) {
    const record = records.get(name);
    if (!record) continue;
    for (const key of record.keys) if (!fields.includes(key)) problems.push(`${name}: ${record.file} writes "${key}", which the page's ${name} lacks`);
    for (const field of fields) if (!record.keys.includes(field)) problems.push(`${name}: the page's ${name} has "${field}", which ${record.file} does not write`);
  }
  return problems;
}
