// The page and the back-end name every command and argument key separately; this
// reads both sides' sources and fails on a name or key that one side has and the other lacks.
import { test } from "node:test";
import assert from "node:assert/strict";
import { fileURLToPath } from "node:url";
import { join } from "node:path";
import {
  backendCommands,
  backendRecords,
  contractProblems,
  objectKeys,
  pageCalls,
  pageInterfaces,
  recordProblems,
} from "../../tools/command_contract.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

// Commands the back-end offers before a page feature calls them.
const aheadOnBackEnd = [
  "has_api_key", // the key store's presence check; the settings page reads the key itself today
  "uasset_summary", // a package's summary; the asset views read full diffs
];
// Commands the page calls before the back-end has them (none today).
const aheadOnPage = [];

test("every command the page calls exists with the keys it sends, and every key a command takes is sent", () => {
  const page = pageCalls(root);
  const backend = backendCommands(root);
  assert.ok(page.length > 80 && backend.length > 80, `read ${page.length} page calls and ${backend.length} commands`);
  assert.deepEqual(contractProblems(page, backend, { aheadOnBackEnd, aheadOnPage }), []);
});

test("the listed commands ahead of the page are still commands the page does not call", () => {
  const called = new Set(pageCalls(root).map((c) => c.command));
  const offered = new Set(backendCommands(root).map((c) => c.command));
  for (const name of aheadOnBackEnd) {
    assert.ok(offered.has(name), `${name} is no longer a command: drop it from the list`);
    assert.ok(!called.has(name), `${name} is called now: drop it from the list`);
  }
});

test("the reply records the back-end writes have the fields of the page's types", () => {
  const records = backendRecords(root);
  const interfaces = pageInterfaces(join(root, "ui/git/types.ts"));
  assert.deepEqual(recordProblems(records, interfaces), []);
  // A changed stash list is refused by the entry's hash: it must travel both ways.
  assert.ok(records.get("StashEntry")?.keys.includes("hash"));
  assert.ok(interfaces.get("StashEntry")?.includes("hash"));
  for (const command of ["pop_stash", "apply_stash", "drop_stash"]) {
    const call = pageCalls(root).find((c) => c.command === command);
    assert.ok(call?.keys.includes("expectedHash"), `${command} sends expectedHash`);
  }
});

test("the readers find misspelt keys, and missing commands", () => {
  const backend = [{ command: "stage_hunk", keys: ["path", "filePath", "hunkIndex"], file: "table.cpp" }];
  const sent = (keys, command = "stage_hunk") => [{ command, keys, file: "page.ts" }];
  const cases = [
    [sent(["path", "filePath", "hunkIndex"]), []],
    [sent(["path", "filepath", "hunkIndex"]), [
      'stage_hunk: page.ts sends "filepath", which table.cpp does not take',
      'stage_hunk: table.cpp takes "filePath", which the page never sends',
    ]],
    [sent(["path"], "stage_hunks"), [
      "stage_hunk: in table.cpp but no page code calls it",
      "stage_hunks: called in page.ts but in no command table",
    ]],
    [sent(null), ["stage_hunk: the arguments sent in page.ts cannot be read"]],
  ];
  for (const [page, expected] of cases) assert.deepEqual(contractProblems(page, backend), expected);

  assert.deepEqual(objectKeys('{ path, "filePath": p, hunkIndex: f(a, b), ...rest }'), {
    keys: ["path", "filePath", "hunkIndex"],
    spreads: ["rest"],
  });
});
