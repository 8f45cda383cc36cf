// Local Changes at size, from the window: 100,000 modified files, and 50,000
// untracked ones. For each shape, timed in the page: the lists painted after the
// window comes back to the front (from the focus until the group shows every
// file), "Stage folder" on the folder holding every file, and "Stage All" (each
// from the click until the staged group shows every file and the other none),
// each with the longest gap between two turns of the page's event loop meanwhile
// (a task that ran that long kept the window from painting). The baselines, in
// the same run: git status, git add of the folder plus git status, and git add -A
// plus git status, from the shell. SHAPES picks the shapes ("modified,untracked" by default).
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome, waitFor } from "../../e2e/lib/program.mjs";
import { openThroughDialog } from "../../e2e/support/mainWindowRepo.mjs";
import { median, spread } from "./history_repository.mjs";
import { watchUntilPainted } from "./pageWatch.mjs";

const MODIFIED = Number(process.env.MODIFIED || 100000);
const UNTRACKED = Number(process.env.UNTRACKED || 50000);
const PER_FOLDER = 1000;
const ROUNDS = Number(process.env.ROUNDS || 3);
const SHAPES = (process.env.SHAPES || "modified,untracked").split(",");
const GOAL = 2;
const FRAME_GOAL_MS = 100;

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, args) => execFileSync("git", args, { cwd, env, maxBuffer: 1 << 30, encoding: "utf8" });
const timed = (run) => {
  const t0 = performance.now();
  run();
  return performance.now() - t0;
};

writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Bench\n\temail = bench@example.com\n[init]\n\tdefaultBranch = main\n");
const repo = join(home, "repos", "large");
const fileOf = (i, prefix) => join(repo, prefix, `folder${Math.floor(i / PER_FOLDER)}`, `file${i}.txt`);
/** Writes `count` files under `prefix` with the content `text(i)`. */
function writeFiles(count, prefix, text) {
  for (let i = 0; i < count; i += PER_FOLDER) mkdirSync(join(repo, prefix, `folder${i / PER_FOLDER}`), { recursive: true });
  for (let i = 0; i < count; i++) writeFileSync(fileOf(i, prefix), text(i));
}
mkdirSync(repo, { recursive: true });
git(repo, ["init", "-q"]);
writeFiles(MODIFIED, "tracked", (i) => `file ${i}\n`);
git(repo, ["add", "."]);
git(repo, ["commit", "-qm", "base"]);

/** What each shape changes, and how it is undone. */
const shapes = {
  modified: {
    count: MODIFIED,
    group: "Unstaged",
    folder: "tracked",
    make: () => writeFiles(MODIFIED, "tracked", (i) => `file ${i}, changed\n`),
    undo: () => {
      git(repo, ["reset", "-q"]);
      git(repo, ["checkout", "--", "."]);
    },
  },
  untracked: {
    count: UNTRACKED,
    group: "Untracked",
    folder: "new",
    make: () => writeFiles(UNTRACKED, "new", (i) => `new ${i}\n`),
    undo: () => {
      git(repo, ["reset", "-q"]);
      rmSync(join(repo, "new"), { recursive: true, force: true });
    },
  },
};

const program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
await openThroughDialog(program.session, { timeout: 300000 });
await new Promise((r) => setTimeout(r, 2000));

const COUNT = `const count = (title) => document.querySelector('[data-group="' + title + '"] span.rounded-full')?.textContent ?? '0';`;

const watched = (act, done, before = "") => watchUntilPainted(program.session, { act, done, before, prelude: COUNT });

const focus = "window.dispatchEvent(new Event('focus'));";
/** Opens the menu of the group's first file, before the clock starts. */
const openMenu = (group) => `
  const row = document.querySelector('[data-group=${group}] [data-file]');
  const r = row.getBoundingClientRect();
  row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: r.left + 10, clientY: r.top + 5 }));
  const item = [...document.querySelectorAll('[role=menuitem]')].find((b) => b.textContent.trim() === 'Stage All');`;

try {
  for (const name of SHAPES) {
    const shape = shapes[name];
    const figures = { paint: [], paintFrame: [], status: [], folder: [], folderFrame: [], addFolder: [], stage: [], stageFrame: [], add: [] };
    for (let i = 0; i <= ROUNDS; i++) {
      shape.make();
      // git writes the new contents' objects the first time they are staged: written once
      // here, so neither the window nor the shell pays that, whichever runs first.
      git(repo, ["add", "-A"]);
      git(repo, ["reset", "-q"]);
      const statusMs = timed(() => git(repo, ["status", "--porcelain", "-z", "-uall"]));
      const [paintMs, paintFrame] = (await watched(focus, `count('${shape.group}') === '${shape.count}' && !!document.querySelector('[data-group=${shape.group}] [data-file]')`)).map(Number);
      if (paintMs < 0) throw new Error(`the ${name} files were not listed`);
      const folderButton = `const button = document.querySelector('[data-group=${shape.group}] [data-folder="${shape.folder}"] button[title="Stage folder"]');`;
      const [folderMs, folderFrame] = (await watched("button.click();", `count('Staged') === '${shape.count}' && count('${shape.group}') === '0'`, folderButton)).map(Number);
      if (folderMs < 0) throw new Error(`Stage folder did not list the ${name} files as staged`);
      git(repo, ["reset", "-q"]);
      const addFolderMs = timed(() => {
        git(repo, ["add", "--", shape.folder]);
        git(repo, ["status", "--porcelain", "-z", "-uall"]);
      });
      git(repo, ["reset", "-q"]);
      await watched(focus, `count('${shape.group}') === '${shape.count}' && count('Staged') === '0' && !!document.querySelector('[data-group=${shape.group}] [data-file]')`);
      const [stageMs, stageFrame] = (await watched("item.click();", `count('Staged') === '${shape.count}' && count('${shape.group}') === '0'`, openMenu(shape.group))).map(Number);
      if (stageMs < 0) throw new Error(`Stage All did not list the ${name} files as staged`);
      git(repo, ["reset", "-q"]);
      const addMs = timed(() => {
        git(repo, ["add", "-A"]);
        git(repo, ["status", "--porcelain", "-z", "-uall"]);
      });
      shape.undo();
      // The window reads the restored tree, so the next round starts from an empty list.
      await watched(focus, `count('${shape.group}') === '0' && count('Staged') === '0'`);
      if (i === 0) continue; // warm-up
      figures.paint.push(paintMs);
      figures.paintFrame.push(paintFrame);
      figures.status.push(statusMs);
      figures.folder.push(folderMs);
      figures.folderFrame.push(folderFrame);
      figures.addFolder.push(addFolderMs);
      figures.stage.push(stageMs);
      figures.stageFrame.push(stageFrame);
      figures.add.push(addMs);
    }
    const line = (what, ms, base, baseName, frames) => {
      const ratio = median(ms) / median(base);
      const longest = Math.max(...frames);
      console.log(
        `${what} (${shape.count} ${name} files): ${median(ms).toFixed(0)} ms (${spread(ms)}) over ${baseName} ${median(base).toFixed(0)} ms (${spread(base)}), ` +
          `ratio ${ratio.toFixed(2)} (goal at most ${GOAL}) ${ratio <= GOAL ? "OK" : "MISSED"}; longest frame ${longest.toFixed(0)} ms ` +
          `(median ${median(frames).toFixed(0)} ms, goal at most ${FRAME_GOAL_MS}) ${longest <= FRAME_GOAL_MS ? "OK" : "MISSED"} over ${ROUNDS} rounds`,
      );
    };
    line("list painted after focus", figures.paint, figures.status, "git status", figures.paintFrame);
    line("stage folder", figures.folder, figures.addFolder, `git add ${shape.folder} + git status`, figures.folderFrame);
    line("stage all", figures.stage, figures.add, "git add -A + git status", figures.stageFrame);
  }
} finally {
  await program.stop();
  cleanup();
}
