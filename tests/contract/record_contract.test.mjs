// A reply record is written by the back-end's to_json and read through the page's
// type of it; this reads both sides' sources and fails on a field one side lacks.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { join } from "node:path";
import { backendRecords, pageInterfaces, recordProblems } from "../../tools/record_contract.mjs";
import { commandsOf, readTables } from "../../tools/command_module.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

test("the reply records the back-end writes have the fields of the page's types", () => {
  const records = backendRecords(root);
  const interfaces = pageInterfaces(join(root, "ui/git/types.ts"));
  assert.deepEqual(recordProblems(records, interfaces), []);
  // A changed stash list is refused by the entry's hash: it must travel both ways.
  assert.ok(records.get("StashEntry")?.keys.includes("hash"));
  assert.ok(interfaces.get("StashEntry")?.includes("hash"));
  const commands = new Map([...readTables().values()].flatMap(commandsOf).map((c) => [c.name, c]));
  const gitApi = readFileSync(join(root, "ui/git/gitApi.ts"), "utf8");
  for (const command of ["pop_stash", "apply_stash", "drop_stash"]) {
    assert.ok(commands.get(command)?.args.some((a) => a.key === "expectedHash"), `${command} takes expectedHash`);
    const sent = gitApi.slice(gitApi.indexOf(`"${command}"`), gitApi.indexOf(")", gitApi.indexOf(`"${command}"`)));
    assert.ok(sent.includes("expectedHash"), `${command} sends expectedHash`);
  }
});
