// A commit's file tree at the window's default width, with names longer than
// their rows: each is cut in its middle with the ellipsis where it was cut,
// keeps its start and its end, and never runs over the counts beside it.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { launch, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";
import { gitAsTester, oneCommitRepo } from "./support/oneCommitRepo.mjs";

const FILES = [
  "docs/libcurl/opts/CURLOPT_PROGRESSFUNCTION.md",
  "docs/libcurl/opts/CURLOPT_SSL_ENABLE_ALPN_AND_NPN_FOR_EVERY_CONNECTION.md",
  "Content/Blueprints/Characters/SinglePhysicsGraphRef.uasset",
  "Content/Maps/ダンジョン_地下迷宮_第三階層_ボス部屋_最終版.umap",
  "src/a.c",
];

describe("the file tree's long names", () => {
  let repo;
  let program;
  before(async () => {
    repo = oneCommitRepo("quorvane-tree-names-");
    for (const file of FILES) {
      mkdirSync(join(repo, dirname(file)), { recursive: true });
      writeFileSync(join(repo, file), `${file}\n`);
    }
    gitAsTester(repo, "add", ".");
    gitAsTester(repo, "commit", "-q", "-m", "long names");
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    await openRepositoryInWindow(program.session, repo, { tab: "commits" });
  });
  after(async () => {
    await program?.stop();
    if (repo) rmSync(repo, { recursive: true, force: true });
  });

  it("cuts each in its middle, with its ellipsis, inside its row", async () => {
    const { session } = program;
    await waitFor(session, `return document.querySelectorAll('[data-commit-file-tree] [data-file-path]').length === ${FILES.length}`, { timeout: 30000 });
    const rows = await session.execute(
      `return [...document.querySelectorAll('[data-commit-file-tree] [data-file-path], [data-commit-file-tree] [data-folder-path]')].map((row) => {
         const name = row.querySelector('bdi');
         const box = name.getBoundingClientRect();
         const after = name.nextElementSibling?.getBoundingClientRect();
         return { path: row.dataset.filePath ?? row.dataset.folderPath, shown: name.textContent, title: name.title,
                  fits: name.scrollWidth <= name.clientWidth + 1, clear: !after || box.right <= after.left + 1 };
       });`,
    );
    let cut = 0;
    for (const row of rows) {
      const whole = row.title.split("/").pop();
      assert.ok(row.fits && row.clear, `${row.path} runs over its row: ${JSON.stringify(row)}`);
      if (row.shown === whole) continue;
      cut += 1;
      const [head, tail, more] = row.shown.split("…");
      assert.equal(more, undefined, row.shown);
      assert.ok(tail !== undefined && whole.startsWith(head) && whole.endsWith(tail) && head.length + tail.length < whole.length, `${row.path} shows ${row.shown}`);
    }
    assert.ok(cut >= 2, `at the default width the long names are cut: ${JSON.stringify(rows.map((r) => r.shown))}`);
    await program.screenshot("file-tree-long-names");
  });
});
