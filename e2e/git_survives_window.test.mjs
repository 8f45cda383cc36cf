// A git the window started goes on when the program is killed under it: a rebase
// of many commits, started from the page, finishes every pick after a kill -9 of
// the program, and the program started again names the git still at work until
// it has finished, then shows the rebased branch with nothing dropped.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { alive, launch, processOf, temporaryHome, waitGone, waitUntil } from "./lib/program.mjs";
import { passWelcome } from "./support/mainWindow.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const answerFile = join(home, "dialog-answer");
const work = join(home, "repos", "long-rebase");
const mark = join(home, "filter-ran");
const picks = 60;

let program;
const { page, shot, click, until } = windowActions(() => program);

async function start() {
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
  await passWelcome(program.session);
  writeFileSync(answerFile, work);
  await click("[aria-label='Add Repository']");
  await until("return document.querySelector('[data-testid=sidebar-repo-name]')?.textContent === 'long-rebase'");
  await page("document.querySelector('[data-tab=local]').click(); return true;");
}

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  mkdirSync(work, { recursive: true });
  git(work, "init", "-q");
  for (let i = 0; i < picks; i++) writeFileSync(join(work, `t${i}.txt`), `base ${i}\n`);
  git(work, "add", ".");
  git(work, "commit", "-qm", "Base");
  git(work, "checkout", "-qb", "topic");
  for (let i = 0; i < picks; i++) {
    writeFileSync(join(work, `t${i}.txt`), `topic ${i}\n`);
    git(work, "commit", "-qam", `Pick ${i}`);
  }
  git(work, "checkout", "-q", "main");
  writeFileSync(join(work, "other.txt"), "main moves on\n");
  git(work, "add", ".");
  git(work, "commit", "-qm", "Main moves on");
  git(work, "checkout", "-q", "topic");
  // Each file the rebase writes passes a filter that takes a while and marks that it ran.
  git(work, "config", "filter.slow.smudge", `touch '${mark}'; sleep 0.15; cat`);
  git(work, "config", "filter.slow.clean", "cat");
  writeFileSync(join(work, ".git/info/attributes"), "*.txt filter=slow\n");
  await start();
});

after(async () => {
  await program?.stop().catch(() => {});
  cleanup();
});

describe("a rebase started from the window", () => {
  it("finishes after a kill -9 of the program, and the program started again names it until it has", async () => {
    await page("window.__QUORVANE_IPC__.invoke('rebase_branch', { path: arguments[0], ontoBranch: 'main' }).catch(() => {}); return true;", work);
    await waitUntil("the rebase's first pick", () => existsSync(mark));
    const killed = processOf(program.programPid());
    process.kill(killed.pid, "SIGKILL");
    assert.ok(await waitGone(killed), "the program ended");
    await program.stop().catch(() => {});

    await start();
    if (existsSync(join(work, ".git/rebase-merge"))) {
      await until("return document.querySelector('[data-strip=\"left-git_at_work-0\"]')?.textContent.includes('git rebase main')");
      await shot("git-at-work-after-restart");
    }
    await waitUntil("the rebase to finish", () => !existsSync(join(work, ".git/rebase-merge")), { timeout: 120000 });
    await page("document.querySelector('[data-strip^=\"left-\"]') && [...document.querySelectorAll('button')].find((b) => b.textContent === 'Check again')?.click(); return true;");
    await until("return !document.querySelector('[data-strip^=\"left-\"]') && !document.querySelector('[data-strip=rebase]')");

    const subjects = git(work, "log", "--format=%s", "main..topic").split("\n");
    assert.equal(subjects.length, picks, "every pick is on the branch");
    assert.equal(git(work, "log", "-1", "--format=%s", `topic~${picks}`), "Main moves on");
    assert.equal(git(work, "status", "--porcelain"), "");
    for (let i = 0; i < picks; i++) assert.equal(git(work, "show", `HEAD:t${i}.txt`), `topic ${i}`);
    assert.equal(alive(killed), false);
  });
});
