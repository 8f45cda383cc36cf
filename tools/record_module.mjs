// Writes both sides of every reply record from its field list
// (src/lib/record_table/<family>.json): the back-end's streaming writer of each record
// (with a check that the list and the struct agree) and the page's type of it
// (ui/lib/records.generated.ts). Adding a field is one line in a list.
//
//   node tools/record_module.mjs [--cpp <folder>]   (tools/command_module.mjs runs it too)
//
// A field is { key, type, member?, part?, about? }. The key is the JSON key, ending in
// "?" when the page's type may lack it; the type is spelled as the page spells it.
// A family's keys are snake_case unless its list says `"keys": "camelCase"` (the
// records the asset, editor and AI views read).
// A plain field writes the struct's member of the key's name (or `member`). A field
// whose value is not a member's own (written only sometimes, or worked out) names a
// `part`: a hand-written write_<part>(out, record) in lib/record_parts.cpp writes its
// key and value, and every field of that part; `member` then names what it reads, so
// that every member is accounted for. `unwritten` lists the members no reply carries;
// `reserve` makes room for the record's text first (reserve_for in the same file).
// `enum: true` marks a field whose type is a union of texts and whose member is an
// enum of enumerators named as those texts: its key, its text and the next field's
// key are written as one literal, for the records a reply holds by the million (the
// compiler refuses a text the enum lacks, and warns of an enumerator the type lacks).
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("..", import.meta.url));
export const recordFolder = join(root, "src", "lib", "record_table");
export const recordPageModule = join(root, "ui", "lib", "records.generated.ts");

/** Each family's JSON file of a folder (the command tables, the field lists), by family name, in name order. */
export function readFamilies(folder) {
  const families = new Map();
  for (const name of readdirSync(folder).filter((n) => n.endsWith(".json")).sort())
    families.set(name.slice(0, -5), JSON.parse(readFileSync(join(folder, name), "utf8")));
  return families;
}

/** Every family's field lists, by family name, in name order. */
export function readRecordLists(folder = recordFolder) {
  return readFamilies(folder);
}

/** A record's fields, each with its key without the mark, whether the page may lack it, and the members it reads. */
export function fieldsOf(record) {
  return record.fields.map((f) => {
    const key = f.key.replace(/\?$/, "");
    const members = f.member === undefined ? (f.part ? [] : [key]) : [f.member].flat();
    return { ...f, key, optional: f.key.endsWith("?"), members };
  });
}

/** How each key style's keys are spelled. */
export const keyStyles = { snake_case: /^[a-z][a-z0-9_]*$/, camelCase: /^[a-z][A-Za-z0-9]*$/ };

/** Every record of every family, with its family and the family's key style. */
export function recordsOf(lists) {
  return [...lists].flatMap(([family, list]) => list.records.map((r) => ({ ...r, family, keys: list.keys ?? "snake_case" })));
}

/** The problems of a set of field lists: repeated or malformed names and keys, a first field that is a part, no type. */
export function recordListProblems(lists) {
  const problems = [];
  const seen = new Map();
  for (const record of recordsOf(lists)) {
    const { name, family } = record;
    if (!/^[A-Z][A-Za-z0-9]*$/.test(name)) problems.push(`${family}: "${name}" is not a record name`);
    if (seen.has(name)) problems.push(`${name}: in both ${seen.get(name)} and ${family}`);
    seen.set(name, family);
    if (typeof record.cpp !== "string" || !/^[a-z]+::[A-Z]\w*$/.test(record.cpp)) problems.push(`${name}: "cpp" names no struct`);
    const keyStyle = keyStyles[record.keys];
    if (!keyStyle) problems.push(`${family}: "${record.keys}" is not a key style (${Object.keys(keyStyles).join(", ")})`);
    const fields = fieldsOf(record);
    if (!fields.length) problems.push(`${name}: no fields`);
    else if (fields[0].part) problems.push(`${name}: the first field "${fields[0].key}" is a part; a plain field comes first`);
    const keys = new Set();
    for (const f of fields) {
      if (keyStyle && !keyStyle.test(f.key)) problems.push(`${name}: "${f.key}" is not a key`);
      if (keys.has(f.key)) problems.push(`${name}: "${f.key}" twice`);
      keys.add(f.key);
      if (typeof f.type !== "string" || !f.type.trim()) problems.push(`${name}: "${f.key}" has no type`);
      if (f.part !== undefined && !/^[a-z][a-z0-9_]*$/.test(f.part)) problems.push(`${name}: "${f.part}" is not a part name`);
      if (f.enum && (f.part || f.optional || !textsOf(f.type ?? "")))
        problems.push(`${name}: "${f.key}" is an enum written as one of its texts: a plain field whose type is a union of texts`);
    }
  }
  return problems;
}

const quoted = (text) => JSON.stringify(text);

/** The texts of a type that is a union of texts ("\"add\" | \"remove\""), or null for any other type. */
export function textsOf(type) {
  const texts = type.split("|").map((t) => /^\s*"([a-z_][a-z0-9_]*)"\s*$/.exec(t)?.[1]);
  return texts.every(Boolean) ? texts : null;
}

/** Records by their C++ namespace ("git::Commit" -> git), in order. */
function byNamespace(records) {
  const spaces = new Map();
  for (const r of records) {
    const space = r.cpp.split("::")[0];
    (spaces.get(space) ?? spaces.set(space, []).get(space)).push(r);
  }
  return spaces;
}

function docComment(text, indent) {
  return text ? [`${indent}/** ${text} */`] : [];
}

/** The page's module of every record's type. */
export function recordPageModuleText(lists) {
  const out = [
    "// Generated from the back-end's field lists (src/lib/record_table/*.json) by",
    "// tools/record_module.mjs: edit a list, never this file. Keys are the back-end's own.",
  ];
  for (const [family, list] of lists) {
    out.push("", `// ${family}: ${list.about}`);
    for (const [name, type] of Object.entries(list.types ?? {})) out.push("", `export type ${name} = ${type};`);
    for (const record of list.records) {
      out.push("", ...docComment(record.about, ""), `export interface ${record.name} {`);
      for (const f of fieldsOf(record)) out.push(...docComment(f.about, "  "), `  ${f.key}${f.optional ? "?" : ""}: ${f.type};`);
      out.push("}");
    }
  }
  out.push("");
  return out.join("\n");
}

/** Every record's struct with its writer's declaration, and the hand-written parts the writers call. */
export function recordHeaderText(lists) {
  const records = recordsOf(lists);
  const headers = [...new Set([...lists.values()].flatMap((l) => l.headers))].sort();
  const out = [
    "// Generated from src/lib/record_table/*.json by tools/record_module.mjs: edit a list, never this file.",
    "#pragma once",
    "#include <nlohmann/json.hpp>",
    "",
    ...headers.map((h) => `#include ${quoted(h)}`),
    `#include "lib/json_writer.hpp"`,
    "",
    "namespace quorvane::lib {",
    "",
  ];
  for (const r of records) out.push(`void write_json(JsonWriter& out, const ${r.cpp}& v);`);
  out.push("", "// The fields a writer cannot take from a member as it stands (lib/record_parts.cpp).");
  for (const r of records) {
    if (r.reserve) out.push(`void reserve_for(JsonWriter& out, const ${r.cpp}& v);`);
    for (const part of new Set(fieldsOf(r).flatMap((f) => (f.part ? [f.part] : []))))
      out.push(`void write_${part}(JsonWriter& out, const ${r.cpp}& v);`);
  }
  out.push("", "}  // namespace quorvane::lib", "");
  // A record's JSON value, for the few callers that want one: the writer's text, read back.
  for (const [space, list] of byNamespace(records)) {
    out.push(`namespace quorvane::${space} {`);
    for (const r of list) out.push(`void to_json(nlohmann::ordered_json& j, const ${r.cpp.split("::")[1]}& v);`);
    out.push(`}  // namespace quorvane::${space}`, "");
  }
  return out.join("\n");
}

/** A family's writers, each record's JSON value, and the checks that each list and its struct agree. */
export function recordSourceText(family, list) {
  const out = [
    `// Generated from src/lib/record_table/${family}.json by tools/record_module.mjs: edit the list, never this file.`,
    `#include "lib/record_json.hpp"`,
    "",
    "namespace quorvane::lib {",
  ];
  for (const r of list.records) {
    out.push("", `void write_json(JsonWriter& out, const ${r.cpp}& v) {`);
    if (r.reserve) out.push("    reserve_for(out, v);");
    out.push("    out.begin_object();");
    const written = new Set();
    const fields = fieldsOf(r);
    let keyWritten = false;
    fields.forEach((f, i) => {
      if (f.part) {
        if (!written.has(f.part)) out.push(`    write_${f.part}(out, v);`);
        written.add(f.part);
        return;
      }
      const key = `${i ? "," : ""}"${f.key}":`;
      if (f.enum) {
        // One literal a value: the key, the value's text and the next plain field's key.
        const next = fields[i + 1] && !fields[i + 1].part ? `,"${fields[i + 1].key}":` : "";
        out.push(`    switch (v.${f.members[0]}) {`);
        for (const text of textsOf(f.type))
          out.push(`        case decltype(v.${f.members[0]})::${text}: out.raw(R"(${key}"${text}"${next})"); break;`);
        out.push("    }");
        keyWritten = next !== "";
        return;
      }
      if (!keyWritten) out.push(`    out.raw(R"(${key})");`);
      keyWritten = false;
      out.push(`    write_value(out, v.${f.members[0]});`);
    });
    out.push("    out.end_object();", "}");
  }
  out.push("");
  for (const r of list.records) {
    const fields = fieldsOf(r);
    for (const f of fields.filter((f) => !f.part)) {
      const what = `${r.name}: "${f.key}" is ${f.type} in ${family}.json`;
      out.push(`static_assert(field_spelled_as<decltype(${r.cpp}::${f.members[0]})>(${quoted(f.type)}),`, `              ${quoted(what)});`);
    }
    const members = [...new Set([...fields.flatMap((f) => f.members), ...(r.unwritten ?? [])])];
    for (const m of members.filter((m) => fields.every((f) => f.part || f.members[0] !== m)))
      out.push(`static_assert(sizeof(${r.cpp}::${m}) > 0, ${quoted(`${r.name} has the member ${m} ${family}.json names`)});`);
    const count = `${r.name} has ${members.length} members in ${family}.json: list a new one as a field or as unwritten`;
    out.push(`static_assert(member_count<${r.cpp}>() == ${members.length},`, `              ${quoted(count)});`);
  }
  out.push("", "}  // namespace quorvane::lib", "");
  for (const [space, records] of byNamespace(list.records)) {
    out.push(`namespace quorvane::${space} {`, "");
    for (const r of records)
      out.push(`void to_json(nlohmann::ordered_json& j, const ${r.cpp.split("::")[1]}& v) { j = lib::json_value_of(v); }`);
    out.push("", `}  // namespace quorvane::${space}`, "");
  }
  return out.join("\n");
}

function writeIfChanged(file, text) {
  if (existsSync(file) && readFileSync(file, "utf8") === text) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, text);
}

/** Writes the page's record module, and the C++ header and sources into `cppFolder` when given. */
export function generateRecords({ cppFolder } = {}) {
  const lists = readRecordLists();
  const problems = recordListProblems(lists);
  if (problems.length) throw new Error(`The record field lists are malformed:\n${problems.join("\n")}`);
  writeIfChanged(recordPageModule, recordPageModuleText(lists));
  if (!cppFolder) return lists;
  writeIfChanged(join(cppFolder, "lib", "record_writers.hpp"), recordHeaderText(lists));
  for (const [family, list] of lists) writeIfChanged(join(cppFolder, "record_table", `${family}.cpp`), recordSourceText(family, list));
  return lists;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const at = process.argv.indexOf("--cpp");
  try {
    generateRecords({ cppFolder: at > 0 ? process.argv[at + 1] : undefined });
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
