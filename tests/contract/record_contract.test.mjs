// A reply record is written by the back-end's writer and read through the page's
// type of it, both generated from the record's field list; a stash entry's hash
// must travel both ways, as the stash commands refuse a changed list by it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { join } from "node:path";
import { fieldsOf, readRecordLists, recordListProblems, recordPageModuleText, recordsOf } from "../../tools/record_module.mjs";
import { commandsOf, readTables } from "../../tools/command_module.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

test("the reply records the back-end writes have the fields of the page's types", () => {
  const lists = readRecordLists();
  assert.deepEqual(recordListProblems(lists), []);
  // A changed stash list is refused by the entry's hash: it must travel both ways.
  const stashEntry = recordsOf(lists).find((r) => r.name === "StashEntry");
  assert.ok(stashEntry && fieldsOf(stashEntry).some((f) => f.key === "hash" && !f.part));
  const page = recordPageModuleText(lists);
  const pageStashEntry = page.slice(page.indexOf("export interface StashEntry {"), page.indexOf("\n}", page.indexOf("export interface StashEntry {")));
  assert.ok(/^ {2}hash: string;$/m.test(pageStashEntry));
  const commands = new Map([...readTables().values()].flatMap(commandsOf).map((c) => [c.name, c]));
  const gitApi = readFileSync(join(root, "ui/git/gitApi.ts"), "utf8");
  for (const command of ["pop_stash", "apply_stash", "drop_stash"]) {
    assert.ok(commands.get(command)?.args.some((a) => a.key === "expectedHash"), `${command} takes expectedHash`);
    const sent = gitApi.slice(gitApi.indexOf(`"${command}"`), gitApi.indexOf(")", gitApi.indexOf(`"${command}"`)));
    assert.ok(sent.includes("expectedHash"), `${command} sends expectedHash`);
  }
});
