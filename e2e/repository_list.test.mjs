// The repository list in the real window when a folder cannot be opened: a
// listed repository moved away, and a dropped folder that holds no
// repository, are each said on their own entry with Locate… and Remove from
// List, while the open repository stays as it was.
import { after, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { launch, temporaryHome, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";
import { oneCommitRepo } from "./support/oneCommitRepo.mjs";

describe("a repository folder that cannot be opened", () => {
  const work = mkdtempSync(join(tmpdir(), "q-repo-list-"));
  const alpha = oneCommitRepo("q-alpha-");
  const beta = oneCommitRepo("q-beta-");
  const plain = join(work, "plain folder");
  mkdirSync(plain);
  const answer = join(work, "dialog-answer");
  const { home, cleanup } = temporaryHome();
  after(() => {
    cleanup();
    for (const folder of [work, alpha, beta, `${beta}-moved`]) rmSync(folder, { recursive: true, force: true });
  });

  it("is said on its own entry; Locate… takes the new place and Remove from List drops an entry", async () => {
    writeFileSync(answer, beta);
    const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answer } });
    const page = (script, ...args) => program.session.execute(script, args);
    const until = (script) => waitFor(program.session, script);
    const statusIs = (name) => until(`return document.querySelector('[data-testid=status-repo]')?.textContent === ${JSON.stringify(name)}`);
    const entry = (path) => `document.querySelector(${JSON.stringify(`[data-repo=${JSON.stringify(path)}]`)})`;
    const notRepositoryWords = "return document.body.innerText.includes('Not a valid git repository')";
    try {
      await openRepositoryInWindow(program.session, beta, { tab: "local" });
      writeFileSync(answer, alpha);
      await page("document.querySelector(\"[aria-label='Add Repository']\").click(); return true;");
      await statusIs(basename(alpha));

      const moved = `${beta}-moved`;
      renameSync(beta, moved);
      await page(`${entry(beta)}.click(); return true;`);
      await until(`return ${entry(beta)}?.dataset.repoUnreachable === 'missing'`);
      assert.match(await page(`return ${entry(beta)}.textContent`), /Folder not found: it was moved, renamed or deleted\./);
      assert.equal(await page(`return ${entry(beta)}.querySelector('[data-testid=repo-unreachable-path]').textContent`), beta);
      assert.equal(await page("return document.querySelector('[data-testid=status-repo]').textContent"), basename(alpha));
      assert.equal(await page(notRepositoryWords), false);

      // A dropped folder without a repository gets an entry of its own too.
      await page(`window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } })); return true;`, plain);
      await until(`return ${entry(plain)}?.dataset.repoUnreachable === 'notRepository'`);
      assert.match(await page(`return ${entry(plain)}.textContent`), /This folder is not a git repository\./);
      assert.equal(await page(notRepositoryWords), false);
      await program.screenshot("repository-list-moved-entry");

      writeFileSync(answer, moved);
      await page(`${entry(beta)}.querySelector('[data-testid=repo-locate]').click(); return true;`);
      await statusIs(basename(moved));
      await until(`return !${entry(beta)} && !!${entry(moved)} && !${entry(moved)}.dataset.repoUnreachable`);

      await page(`${entry(plain)}.querySelector('[data-testid=repo-remove]').click(); return true;`);
      await until(`return !${entry(plain)}`);
      assert.deepEqual(
        await page("return [...document.querySelectorAll('[data-repo]')].map((e) => e.dataset.repo)"),
        [moved, alpha],
      );
    } finally {
      await program.stop();
    }
  });
});
