// Both sides of every command come from the back-end's command tables: the C++ table
// that binds each name and its keys to a function (and checks each type against it)
// and the page's typed command module that tsc holds every caller to.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import ts from "typescript";
import {
  commandsOf,
  cppTableText,
  generate,
  pageModule,
  pageModuleText,
  pageTypeHomes,
  readTables,
  tableProblems,
} from "../../tools/command_module.mjs";
import { randomSource } from "./random_source.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

// Commands the back-end offers before a page feature calls them.
const aheadOnBackEnd = [
  "has_api_key", // the key store's presence check; the settings page reads the key itself today
  "uasset_summary", // a package's summary; the asset views read full diffs
];

function pageSources(dir, found = []) {
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!["node_modules", "dist", "testing", "testdata"].includes(entry.name)) pageSources(path, found);
    } else if (/\.tsx?$/.test(entry.name) && !/\.test\.tsx?$|\.generated\.ts$/.test(entry.name) && !/^test[A-Z]/.test(entry.name))
      found.push(path);
  }
  return found;
}

test("the tables are well formed, every type they name has one home on the page, and every command is called", () => {
  const tables = readTables();
  const commands = [...tables.values()].flatMap(commandsOf);
  assert.ok(commands.length > 80, `read ${commands.length} commands`);
  assert.deepEqual(tableProblems(tables), []);
  assert.doesNotThrow(() => pageModuleText(tables, pageTypeHomes()));

  const page = pageSources(join(root, "ui")).map((f) => readFileSync(f, "utf8")).join("\n");
  const called = (name) => page.includes(`"${name}"`);
  const uncalled = commands.map((c) => c.name).filter((name) => !called(name) && !aheadOnBackEnd.includes(name));
  assert.deepEqual(uncalled, [], "commands no page code calls: call them or list them as ahead of the page");
  for (const name of aheadOnBackEnd) {
    assert.ok(commands.some((c) => c.name === name), `${name} is no longer a command: drop it from the list`);
    assert.ok(!called(name), `${name} is called now: drop it from the list`);
  }
});

test("the readers of a table find repeated and malformed names, keys and types", () => {
  const table = (...commands) => new Map([["family", { headers: [], sections: [{ commands }] }]]);
  const ok = { name: "stage_file", args: { path: "string", "filePath?": "string" }, reply: "null" };
  const cases = [
    [table(ok), []],
    [table(ok, ok), ["stage_file: in both family and family"]],
    [table({ ...ok, name: "Stage-file" }), ['family: "Stage-file" is not a command name']],
    [table({ ...ok, args: { path: "string", "path?": "string" } }), ['stage_file: "path" twice']],
    [table({ ...ok, args: { file_path: "string" } }), ['stage_file: "file_path" is not an argument key']],
    [table({ ...ok, args: { path: "" } }), ['stage_file: "path" has no type']],
    [table({ ...ok, reply: undefined }), ["stage_file: no reply type"]],
  ];
  for (const [tables, expected] of cases) assert.deepEqual(tableProblems(tables), expected);
  assert.throws(() => pageModuleText(table({ ...ok, reply: "Missing[]" }), new Map()), /stage_file: the page has no type Missing/);
});

test("for tables of many shapes, both sides name the same commands, keys, optional keys, types and replies", () => {
  const types = ["string", "number", "boolean", "string[]", "Channel", "unknown", "Record<string, string>", "Thing", "Thing[]", "[Thing[], unknown[]]", '"a" | "b"'];
  const replies = ["null", "string", "string | null", "Thing", "Thing[] | null", "[Thing[], unknown[]]", "number | null"];
  const homes = new Map([["Thing", [join(root, "ui", "git", "types.ts")]]]);
  for (let seed = 1; seed <= 200; seed++) {
    const random = randomSource(seed);
    const commands = Array.from({ length: 1 + random.below(6) }, (_, i) => {
      const args = {};
      for (let k = 0, n = random.below(8); k < n; k++) args[`key${k}${random.pick(["", "Path", "Id"])}${random.pick(["", "?"])}`] = random.pick(types);
      return { name: `command_${seed}_${i}`, ...(random.below(2) ? { writing: true } : {}), args, reply: random.pick(replies) };
    });
    const tables = new Map([["family", { headers: ["commands/x.hpp"], sections: [{ about: "Some.", commands }] }]]);
    const page = pageModuleText(tables, homes);
    const cpp = cppTableText("family", tables.get("family"));
    for (const c of commandsOf(tables.get("family"))) {
      const pageLine = page.split("\n").find((l) => l.startsWith(`  ${c.name}: `));
      const spelled = c.args.map((a) => `${a.key}${a.optional ? "?" : ""}: ${a.type === "Channel" ? "Channel<any>" : a.type}${a.optional ? " | null" : ""}`);
      assert.equal(pageLine, `  ${c.name}: { args: ${spelled.length ? `{ ${spelled.join("; ")} }` : "{}"}; reply: ${c.reply} };`, `seed ${seed}`);
      const binding = `${c.writing ? "writing_command" : "command"}<"${c.name}", &commands::${c.name}${c.args.map((a) => `, "${a.key}"`).join("")}>(),`;
      assert.ok(cpp.includes(`    ${binding}\n`), `seed ${seed}: ${binding}`);
      c.args.forEach((a, i) =>
        assert.ok(cpp.includes(`argument_spelled_as<&commands::${c.name}, ${i}>(${JSON.stringify(a.type)}, ${a.optional})`), `seed ${seed}: ${c.name} ${a.key}`),
      );
      assert.ok(cpp.includes(`reply_spelled_as<&commands::${c.name}>(${JSON.stringify(c.reply)})`), `seed ${seed}: ${c.name} reply`);
    }
    assert.ok(page.includes(`import type { Thing } from "./git/types";`) || !/Thing/.test(JSON.stringify(commands)), `seed ${seed}`);
  }
});

test("tsc refuses a call whose command, keys, argument types or reply the tables do not have", () => {
  generate();
  const config = ts.parseJsonConfigFileContent(ts.readConfigFile(join(root, "tsconfig.json"), ts.sys.readFile).config, ts.sys, root);
  const cases = [
    ['command("stage_file", { path: "/r", filePath: "a.txt" });', null],
    ['command("git_fetch", { path: "/r", remote: null });', null],
    ['command("list_claude_models");', null],
    ['const text: string = await command("get_staged_diff_raw", { path: "/r" });', null],
    ['command("stage_fil", { path: "/r", filePath: "a.txt" });', 2345],
    ['command("stage_file", { path: "/r", filepath: "a.txt" });', 2561],
    ['command("stage_file", { path: "/r" });', 2345],
    ['command("stage_hunk", { path: "/r", filePath: "a", hunkIndex: "1" });', 2322],
    ['command("stage_file");', 2554],
    ['const n: number = await command("get_staged_diff_raw", { path: "/r" });', 2322],
  ];
  const probes = new Map(cases.map(([body], i) => [join(root, "ui", `commandProbe${i}.ts`), `import { command } from "./lib/commands";\nexport async function probe() {\n  ${body}\n}\n`]));
  const host = ts.createCompilerHost(config.options);
  const readSource = host.getSourceFile.bind(host);
  host.getSourceFile = (file, language, ...rest) =>
    probes.has(file) ? ts.createSourceFile(file, probes.get(file), language) : readSource(file, language, ...rest);
  const baseExists = host.fileExists.bind(host);
  host.fileExists = (file) => probes.has(file) || baseExists(file);
  const program = ts.createProgram([...probes.keys()], { ...config.options, noEmit: true }, host);
  [...probes.keys()].forEach((file, i) => {
    const codes = ts.getPreEmitDiagnostics(program, program.getSourceFile(file)).map((d) => d.code);
    const expected = cases[i][1];
    assert.deepEqual(codes, expected === null ? [] : [expected], `${cases[i][0]} (${ts.formatDiagnostics(ts.getPreEmitDiagnostics(program, program.getSourceFile(file)), { getCanonicalFileName: (f) => f, getCurrentDirectory: () => root, getNewLine: () => "\n" })})`);
  });
  assert.equal(dirname(pageModule), join(root, "ui"));
});
