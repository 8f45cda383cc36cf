// Writes both sides of every command from the back-end's command tables
// (src/lib/command_table/<family>.json): each family's C++ table, which binds the
// names and keys to their functions and checks each type the page reads against the
// function's own, and the page's typed command module (ui/commandTable.generated.ts),
// which tsc holds every caller to. Adding a command is one line in a table.
//
//   node tools/command_module.mjs [--cpp <folder>] [--records <folder>]
//
// The reply records' writers and types come first, from their field lists
// (tools/record_module.mjs), since the command module imports those types.
//
// An argument key ending in "?" is optional (a std::optional parameter; the page may
// leave it out or send null). Types are written as the page spells them: string,
// number, boolean, null (no reply), T[], T | null, Channel (an event channel), unknown
// (any JSON), or a type the page exports.
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { generateRecords, readFamilies, readRecordLists, recordPageModule } from "./record_module.mjs";

const root = fileURLToPath(new URL("..", import.meta.url));
export const tableFolder = join(root, "src", "lib", "command_table");
export const pageModule = join(root, "ui", "commandTable.generated.ts");

/** Every family's table, by family name, in name order. */
export function readTables(folder = tableFolder) {
  return readFamilies(folder);
}

/** A table's commands, each with its arguments as { key, type, optional }. */
export function commandsOf(table) {
  return table.sections.flatMap((section) =>
    section.commands.map((c) => ({
      ...c,
      about: section.about,
      args: Object.entries(c.args).map(([key, type]) => ({ key: key.replace(/\?$/, ""), type, optional: key.endsWith("?") })),
    })),
  );
}

/** The problems of a set of tables: repeated names, malformed names, keys or types. */
export function tableProblems(tables) {
  const problems = [];
  const seen = new Map();
  for (const [family, table] of tables)
    for (const c of commandsOf(table)) {
      if (!/^[a-z][a-z0-9_]*$/.test(c.name)) problems.push(`${family}: "${c.name}" is not a command name`);
      if (seen.has(c.name)) problems.push(`${c.name}: in both ${seen.get(c.name)} and ${family}`);
      seen.set(c.name, family);
      const keys = new Set();
      for (const { key, type } of c.args) {
        if (!/^[a-z][A-Za-z0-9]*$/.test(key)) problems.push(`${c.name}: "${key}" is not an argument key`);
        if (keys.has(key)) problems.push(`${c.name}: "${key}" twice`);
        keys.add(key);
        if (typeof type !== "string" || !type.trim()) problems.push(`${c.name}: "${key}" has no type`);
      }
      if (typeof c.reply !== "string" || !c.reply.trim()) problems.push(`${c.name}: no reply type`);
    }
  return problems;
}

const builtIn = new Set(["Channel", "Record", "Array", "ReadonlyArray", "Partial"]);

/** The page's own type names a type expression uses ("Commit[] | null" -> Commit). */
export function typeNames(type) {
  return [...type.matchAll(/\b[A-Z][A-Za-z0-9_]*\b/g)].map((m) => m[0]).filter((n) => !builtIn.has(n));
}

function pageSources(dir, found = []) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!["node_modules", "dist", "testing", "testdata"].includes(entry.name)) pageSources(path, found);
    } else if (/\.tsx?$/.test(entry.name) && !/\.test\.tsx?$|\.generated\.ts$|\.d\.ts$/.test(entry.name)) found.push(path);
  }
  return found;
}

/** Where the page exports each type name it declares: name -> the modules that export it (the records' own module among them). */
export function pageTypeHomes(uiFolder = join(root, "ui")) {
  const homes = new Map();
  for (const list of readRecordLists().values())
    for (const name of [...list.records.map((r) => r.name), ...Object.keys(list.types ?? {})]) homes.set(name, [recordPageModule]);
  for (const file of pageSources(uiFolder)) {
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(/^export\s+(?:interface|type)\s+([A-Z][A-Za-z0-9_]*)\b/gm)) {
      const list = homes.get(m[1]) ?? [];
      list.push(file);
      homes.set(m[1], list);
    }
  }
  return homes;
}

const quoted = (text) => JSON.stringify(text);

function pageType(type, optional) {
  const spelled = type === "Channel" ? "Channel<any>" : type;
  return optional ? `${spelled} | null` : spelled;
}

/** The page's command module: the table of every command's arguments and reply. */
export function pageModuleText(tables, homes, moduleFile = pageModule) {
  const problems = [];
  const imports = new Map();
  const lines = [];
  for (const [family, table] of tables) {
    lines.push(`  // ${family}`);
    for (const c of commandsOf(table)) {
      for (const name of [c.reply, ...c.args.map((a) => a.type)].flatMap(typeNames)) {
        const found = homes.get(name) ?? [];
        if (found.length !== 1) {
          problems.push(`${c.name}: the page ${found.length ? "exports" : "has no"} type ${name}${found.length ? ` in ${found.length} modules` : ""}`);
          continue;
        }
        const from = relative(dirname(moduleFile), found[0]).replace(/\.tsx?$/, "").split("\\").join("/");
        const specifier = from.startsWith(".") ? from : `./${from}`;
        (imports.get(specifier) ?? imports.set(specifier, new Set()).get(specifier)).add(name);
      }
      const args = c.args.map((a) => `${a.key}${a.optional ? "?" : ""}: ${pageType(a.type, a.optional)}`);
      lines.push(`  ${c.name}: { args: ${args.length ? `{ ${args.join("; ")} }` : "{}"}; reply: ${c.reply} };`);
    }
  }
  if (problems.length) throw new Error(`The command tables name types the page cannot give:\n${problems.join("\n")}`);
  const importLines = [`import type { Channel } from "./lib/channel";`];
  for (const [from, names] of [...imports].sort(([a], [b]) => a.localeCompare(b)))
    importLines.push(`import type { ${[...names].sort().join(", ")} } from ${quoted(from)};`);
  return [
    "// Generated from the back-end's command tables (src/lib/command_table/*.json) by",
    "// tools/command_module.mjs: edit a table, never this file.",
    ...importLines,
    "",
    "/** Every command of the back-end: its argument keys and types, and its reply. */",
    "export interface CommandTable {",
    ...lines,
    "}",
    "",
  ].join("\n");
}

/** A family's C++ table: its entries, bound to the functions, and a check of each type the page reads. */
export function cppTableText(family, table) {
  const commands = commandsOf(table);
  const out = [
    `// Generated from src/lib/command_table/${family}.json by tools/command_module.mjs: edit the table, never this file.`,
    ...table.headers.map((h) => `#include ${quoted(h)}`),
    `#include "lib/command_binding.hpp"`,
    `#include "lib/command_spelling.hpp"`,
    `#include "lib/command_table.hpp"`,
    "",
    "namespace quorvane::lib {",
    "",
    `constexpr CommandEntry ${family}_entries[] = {`,
  ];
  let about;
  for (const c of commands) {
    if (c.about && c.about !== about) out.push(`    // ${c.about}`);
    about = c.about;
    if (c.why) out.push(`    // ${c.why}`);
    const keys = c.args.map((a) => `, ${quoted(a.key)}`).join("");
    out.push(`    ${c.writing ? "writing_command" : "command"}<${quoted(c.name)}, &commands::${c.name}${keys}>(),`);
  }
  out.push("};", `const CommandTable ${family}_commands{${family}_entries};`, "");
  out.push("// The page's command module reads each argument and reply as the table spells it.");
  for (const c of commands) {
    c.args.forEach((a, i) => {
      const what = `${c.name}: "${a.key}" is ${a.optional ? "an optional" : "a required"} ${a.type} in ${family}.json`;
      out.push(`static_assert(argument_spelled_as<&commands::${c.name}, ${i}>(${quoted(a.type)}, ${a.optional}),`, `              ${quoted(what)});`);
    });
    out.push(`static_assert(reply_spelled_as<&commands::${c.name}>(${quoted(c.reply)}),`, `              ${quoted(`${c.name}: the reply is ${c.reply} in ${family}.json`)});`);
  }
  out.push("", "}  // namespace quorvane::lib", "");
  return out.join("\n");
}

function writeIfChanged(file, text) {
  if (existsSync(file) && readFileSync(file, "utf8") === text) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, text);
}

/**
 * Writes the page's modules of the records and the commands, and into the folders given
 * the records' C++ writers (`recordFolder`) and each family's C++ command table (`cppFolder`).
 */
export function generate({ cppFolder, recordFolder } = {}) {
  generateRecords({ cppFolder: recordFolder });
  const tables = readTables();
  const problems = tableProblems(tables);
  if (problems.length) throw new Error(`The command tables are malformed:\n${problems.join("\n")}`);
  writeIfChanged(pageModule, pageModuleText(tables, pageTypeHomes()));
  if (cppFolder) for (const [family, table] of tables) writeIfChanged(join(cppFolder, `${family}.cpp`), cppTableText(family, table));
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const option = (name) => (process.argv.indexOf(name) > 0 ? process.argv[process.argv.indexOf(name) + 1] : undefined);
  try {
    generate({ cppFolder: option("--cpp"), recordFolder: option("--records") });
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
