// Both sides of every reply record come from its field list: the back-end's writer
// (checked against the struct when it compiles) and the page's type of it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { pageTypeHomes } from "../../tools/command_module.mjs";
import {
  fieldsOf,
  readRecordLists,
  recordHeaderText,
  recordListProblems,
  recordPageModule,
  recordPageModuleText,
  recordsOf,
  recordSourceText,
} from "../../tools/record_module.mjs";
import { randomSource } from "./random_source.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

test("the field lists are well formed and each record's page type has its one home in the generated module", () => {
  const lists = readRecordLists();
  assert.deepEqual(recordListProblems(lists), []);
  const names = recordsOf(lists).map((r) => r.name);
  assert.ok(names.includes("FileDiff") && names.includes("WorkingDirStatus"), names.join(", "));
  const homes = pageTypeHomes(join(root, "ui"));
  for (const name of [...names, ...[...lists.values()].flatMap((l) => Object.keys(l.types ?? {}))])
    assert.deepEqual(homes.get(name), [recordPageModule], `${name} is written by hand on the page too`);
});

test("the readers of a field list find repeated and malformed names and keys, and a part first", () => {
  const list = (...records) => new Map([["family", { about: "Some.", headers: [], records }]]);
  const ok = { name: "Thing", cpp: "git::Thing", fields: [{ key: "path", type: "string" }, { key: "mode?", type: "string", part: "mode" }] };
  const cases = [
    [list(ok), []],
    [list(ok, ok), ["Thing: in both family and family"]],
    [list({ ...ok, name: "thing" }), ['family: "thing" is not a record name']],
    [list({ ...ok, cpp: "Thing" }), ['Thing: "cpp" names no struct']],
    [list({ ...ok, fields: [] }), ["Thing: no fields"]],
    [list({ ...ok, fields: [...ok.fields].reverse() }), ['Thing: the first field "mode" is a part; a plain field comes first']],
    [list({ ...ok, fields: [...ok.fields, { key: "path?", type: "string" }] }), ['Thing: "path" twice']],
    [list({ ...ok, fields: [...ok.fields, { key: "filePath", type: "string" }] }), ['Thing: "filePath" is not a key']],
    [list({ ...ok, fields: [...ok.fields, { key: "size", type: "" }] }), ['Thing: "size" has no type']],
  ];
  for (const [lists, expected] of cases) assert.deepEqual(recordListProblems(lists), expected);
});

test("for field lists of many shapes, the writer writes each key in order once and the page's type has each field", () => {
  const types = ["string", "number", "boolean", "string | null", "number | null", "string[]", "Other", "Other[]", '"a" | "b"'];
  for (let seed = 1; seed <= 200; seed++) {
    const random = randomSource(seed);
    const records = Array.from({ length: 1 + random.below(3) }, (_, r) => {
      const fields = Array.from({ length: 1 + random.below(7) }, (_, i) => {
        const field = { key: `field_${i}${i && random.below(3) === 0 ? "?" : ""}`, type: random.pick(types) };
        if (i && random.below(3) === 0) Object.assign(field, { part: random.pick(["first", "second"]), member: random.below(2) ? `kept_${i}` : undefined });
        else if (random.below(4) === 0) field.member = `member_${i}`;
        if (random.below(2)) field.about = `About ${i}.`;
        return field;
      });
      return { name: `Record${seed}x${r}`, cpp: `git::Record${seed}x${r}`, fields, ...(random.below(3) ? {} : { unwritten: ["text"] }) };
    });
    const lists = new Map([["family", { about: "Some.", headers: ["git/x.hpp"], records }]]);
    assert.deepEqual(recordListProblems(lists), [], `seed ${seed}`);
    const page = recordPageModuleText(lists);
    const header = recordHeaderText(lists);
    const cpp = recordSourceText("family", lists.get("family"));
    for (const record of records) {
      const fields = fieldsOf(record);
      const body = page.slice(page.indexOf(`export interface ${record.name} {`), page.indexOf("\n}", page.indexOf(`export interface ${record.name} {`)));
      const declared = [...body.matchAll(/^ {2}(\w+)(\??): (.*);$/gm)].map((m) => [m[1], m[2] === "?", m[3]]);
      assert.deepEqual(declared, fields.map((f) => [f.key, f.optional, f.type]), `seed ${seed}: ${record.name}`);
      assert.ok(header.includes(`void write_json(JsonWriter& out, const ${record.cpp}& v);`), `seed ${seed}`);
      const writer = cpp.slice(cpp.indexOf(`void write_json(JsonWriter& out, const ${record.cpp}& v) {`), cpp.indexOf("\n}", cpp.indexOf(`const ${record.cpp}& v) {`)));
      const steps = [...writer.matchAll(/out\.raw\(R"\((,?)"(\w+)":\)"\);\n\s+write_value\(out, v\.(\w+)\);|write_(\w+)\(out, v\);/g)].map((m) =>
        m[4] ? `part ${m[4]}` : `${m[1]}${m[2]}=${m[3]}`,
      );
      const expected = [];
      fields.forEach((f, i) => {
        if (!f.part) expected.push(`${i ? "," : ""}${f.key}=${f.members[0]}`);
        else if (!expected.includes(`part ${f.part}`)) expected.push(`part ${f.part}`);
      });
      assert.deepEqual(steps, expected, `seed ${seed}: ${record.name}`);
      for (const part of new Set(fields.filter((f) => f.part).map((f) => f.part)))
        assert.ok(header.includes(`void write_${part}(JsonWriter& out, const ${record.cpp}& v);`), `seed ${seed}: ${part}`);
      const members = new Set([...fields.flatMap((f) => f.members), ...(record.unwritten ?? [])]);
      assert.ok(cpp.includes(`static_assert(member_count<${record.cpp}>() == ${members.size},`), `seed ${seed}: ${record.name} count`);
      for (const f of fields.filter((f) => !f.part))
        assert.ok(cpp.includes(`field_spelled_as<decltype(${record.cpp}::${f.members[0]})>(${JSON.stringify(f.type)})`), `seed ${seed}: ${f.key}`);
    }
  }
});

test("a family's key style decides which keys its records may have, and the writer writes each as it stands", () => {
  const family = (keys, key) => new Map([["family", { about: "Some.", headers: [], ...(keys ? { keys } : {}), records: [{ name: "Thing", cpp: "git::Thing", fields: [{ key, type: "string", member: "thing" }] }] }]]);
  const cases = [
    [undefined, "file_path", []],
    [undefined, "filePath", ['Thing: "filePath" is not a key']],
    ["camelCase", "filePath", []],
    ["camelCase", "file_path", ['Thing: "file_path" is not a key']],
    ["camelCase", "FilePath", ['Thing: "FilePath" is not a key']],
    ["kebab", "path", ['family: "kebab" is not a key style (snake_case, camelCase)']],
  ];
  for (const [keys, key, expected] of cases) {
    const lists = family(keys, key);
    assert.deepEqual(recordListProblems(lists), expected, `${keys} ${key}`);
    if (expected.length) continue;
    assert.ok(recordSourceText("family", lists.get("family")).includes(`out.raw(R"("${key}":)");\n    write_value(out, v.thing);`), key);
    assert.ok(recordPageModuleText(lists).includes(`  ${key}: string;`), key);
  }
});

test("an enum field is written as one literal a text, holding its key and the next field's, and only a plain union of texts may be one", () => {
  const family = (...fields) => new Map([["family", { about: "Some.", headers: [], records: [{ name: "Line", cpp: "git::Line", fields }] }]]);
  const kind = { key: "kind", type: '"add" | "remove"', enum: true };
  const cases = [
    [[{ key: "at", type: "number" }, kind, { key: "text", type: "string" }], ['out.raw(R"(,"kind":"add","text":)"); break;', 'out.raw(R"(,"kind":"remove","text":)"); break;']],
    [[kind, { key: "text", type: "string" }], ['case decltype(v.kind)::add: out.raw(R"("kind":"add","text":)"); break;']],
    [[{ key: "at", type: "number" }, kind], ['case decltype(v.kind)::remove: out.raw(R"(,"kind":"remove")"); break;']],
  ];
  for (const [fields, expected] of cases) {
    const lists = family(...fields);
    assert.deepEqual(recordListProblems(lists), []);
    const cpp = recordSourceText("family", lists.get("family"));
    for (const line of expected) assert.ok(cpp.includes(line), `${line}\n${cpp}`);
    // Every key once, in order, whichever piece writes it.
    const keys = [...cpp.slice(cpp.indexOf("void write_json"), cpp.indexOf("\n}")).matchAll(/"(\w+)":/g)].map((m) => m[1]);
    assert.deepEqual([...new Set(keys)], fields.map((f) => f.key));
    assert.equal(keys.filter((k) => k === "text").length, fields.some((f) => f.key === "text") ? 2 : 0);
  }
  const refused = 'Line: "kind" is an enum written as one of its texts: a plain field whose type is a union of texts';
  for (const bad of [{ ...kind, type: "string" }, { ...kind, key: "kind?" }, { ...kind, part: "kind" }])
    assert.deepEqual(recordListProblems(family({ key: "at", type: "number" }, bad)).filter((p) => p.includes("enum")), [refused]);
});
