// Reads both sides of the page/back-end command contract from their sources:
// the page's calls (`invoke("name", {...})` and the git wrappers' `call("name", {...})`)
// and the back-end's command tables (`command<"name", &fn, "key", ...>()`).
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

/** The top-level keys of an object literal's text ("{ a, b: 1, ...c }" -> a, b; spreads are reported). */
export function objectKeys(literal) {
  const keys = [];
  const spreads = [];
  const body = literal.slice(1, -1);
  let depth = 0;
  let part = "";
  const parts = [];
  for (let i = 0; i < body.length; i++) {
    const c = body[i];
    if (c === '"' || c === "'" || c === "`") {
      const start = i;
      for (i++; i < body.length && body[i] !== c; i++) if (body[i] === "\\") i++;
      part += body.slice(start, i + 1);
      continue;
    }
    if ("{([".includes(c)) depth++;
    if ("})]".includes(c)) depth--;
    if (c === "," && depth === 0) {
      parts.push(part);
      part = "";
    } else part += c;
  }
  parts.push(part);
  for (const raw of parts) {
    const item = raw.trim();
    if (!item) continue;
    if (item.startsWith("...")) {
      spreads.push(item.slice(3).trim());
      continue;
    }
    const match = /^["']?([A-Za-z_$][\w$]*)["']?\s*(:|$)/.exec(item);
    if (match) keys.push(match[1]);
  }
  return { keys, spreads };
}

/**
 * The keys of every object literal in an argument expression, spreads of literals
 * included ("c ? { a } : { a, b }", "{ a, ...(c ? { b } : {}) }"); null when a key
 * comes from something that is not a literal.
 */
function literalKeys(expression) {
  const keys = new Set();
  for (let i = 0; i < expression.length; i++) {
    const c = expression[i];
    if (c === '"' || c === "'" || c === "`") {
      for (i++; i < expression.length && expression[i] !== c; i++) if (expression[i] === "\\") i++;
      continue;
    }
    if (c !== "{") continue;
    const literal = balanced(expression, i);
    const { keys: found, spreads } = objectKeys(literal);
    found.forEach((k) => keys.add(k));
    for (const spread of spreads) {
      const inner = literalKeys(spread);
      if (inner === null || (!spread.includes("{"))) return null;
      inner.forEach((k) => keys.add(k));
    }
    i += literal.length - 1;
  }
  return [...keys];
}

/** The keys given to a variable holding a call's arguments: its literal and later `name.key =` assignments. */
function variableKeys(text, name, before) {
  const head = text.slice(0, before);
  const declared = [...head.matchAll(new RegExp(`\\b(?:const|let)\\s+${name}\\b[^=]*=\\s*\\{`, "g"))].pop();
  if (!declared) return null;
  const openAt = declared.index + declared[0].length - 1;
  const keys = objectKeys(balanced(text, openAt)).keys;
  const assigned = new RegExp(`\\b${name}\\.([A-Za-z_$][\\w$]*)\\s*=[^=]`, "g");
  for (const m of head.slice(openAt).matchAll(assigned)) keys.push(m[1]);
  return keys;
}

/** Every command call of the page: { command, keys (null when they cannot be read), file }. */
export function pageCalls(root) {
  const files = sourceFiles(join(root, "ui"), (n) => /\.(ts|tsx)$/.test(n) && !/\.test\.tsx?$/.test(n) && !/^test/.test(n));
  const calls = [];
  const callPattern = /\b(invoke|call)\s*(<)?/g;
  for (const file of files) {
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(callPattern)) {
      let at = m.index + m[0].length;
      if (m[2]) at = m.index + m[0].length - 1 + balanced(text, at - 1).length;
      const rest = text.slice(at);
      const named = /^\s*\(\s*"([^"]+)"\s*(,|\))/.exec(rest);
      if (!named) continue;
      const command = named[1];
      if (command.startsWith("plugin:")) continue;  // the framework's plug-ins, not the command tables
      let keys = [];
      if (named[2] === ",") {
        const argsAt = at + named[0].length;
        const argText = text.slice(argsAt).trimStart();
        const argStart = text.length - text.slice(argsAt).length + (text.slice(argsAt).length - argText.length);
        const name = /^([A-Za-z_$][\w$]*)\s*\)/.exec(argText)?.[1];
        if (name) keys = variableKeys(text, name, argStart);
        else {
          const callText = balanced(text, at + named[0].indexOf("("));
          keys = literalKeys(callText.slice(argStart - at - named[0].indexOf("(")));
        }
      }
      calls.push({ command, keys, file: relative(root, file) });
    }
  }
  return calls;
}

/** Every command of the back-end's tables: { command, keys, file }. */
export function backendCommands(root) {
  const dir = join(root, "src", "lib", "command_table");
  const commands = [];
  for (const file of sourceFiles(dir, (n) => n.endsWith(".cpp"))) {
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(/\b(?:writing_)?command\s*</g)) {
      const params = balanced(text, m.index + m[0].length - 1);
      const strings = [...params.matchAll(/"([^"]*)"/g)].map((s) => s[1]);
      if (!strings.length) continue;
      commands.push({ command: strings[0], keys: strings.slice(1), file: relative(root, file) });
    }
  }
  return commands;
}

/**
 * The disagreements between the two sides, as readable lines. `aheadOnBackEnd` names
 * commands the page does not call yet; `aheadOnPage` commands the back-end does not have yet.
 */
export function contractProblems(page, backend, { aheadOnBackEnd = [], aheadOnPage = [] } = {}) {
  const problems = [];
  const table = new Map(backend.map((c) => [c.command, c]));
  const called = new Set(page.map((c) => c.command));
  for (const c of backend) {
    if (!called.has(c.command) && !aheadOnBackEnd.includes(c.command))
      problems.push(`${c.command}: in ${c.file} but no page code calls it`);
  }
  const pageKeys = new Map();
  for (const call of page) {
    const entry = table.get(call.command);
    if (!entry) {
      if (!aheadOnPage.includes(call.command)) problems.push(`${call.command}: called in ${call.file} but in no command table`);
      continue;
    }
    if (call.keys === null) {
      problems.push(`${call.command}: the arguments sent in ${call.file} cannot be read`);
      continue;
    }
    for (const key of call.keys) {
      if (!entry.keys.includes(key)) problems.push(`${call.command}: ${call.file} sends "${key}", which ${entry.file} does not take`);
    }
    const seen = pageKeys.get(call.command) ?? new Set();
    call.keys.forEach((k) => seen.add(k));
    pageKeys.set(call.command, seen);
  }
  for (const [command, seen] of pageKeys) {
    for (const key of table.get(command).keys) {
      if (!seen.has(key)) problems.push(`${command}: ${table.get(command).file} takes "${key}", which the page never sends`);
    }
  }
  return problems;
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
