// A merge that stops on renamed files, in the real window: a file both sides renamed
// and a file one side deleted while the other renamed it are one conflict row each,
// naming where each side put it, and settling the row settles every path of the
// rename, checked with git itself. A submodule's conflict says so on its row.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, temporaryHome } from "./lib/program.mjs";
import { openThroughDialog } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const lines = (from, fifth) => Array.from({ length: 20 }, (_, i) => (i === 4 && fifth ? fifth : String(from + i))).join("\n") + "\n";

let program;
let work;
const { page, shot, until } = windowActions(() => program);
const conflictRows = () =>
  page(`return [...document.querySelectorAll('[data-group="Conflicts"] [data-file]')]
    .map((r) => [r.getAttribute('data-file'), r.querySelector('[data-testid=conflict-kind]')?.textContent ?? ''])`);
const clickIn = (file, testId) =>
  page(`const b = document.querySelector(arguments[0]); if (!b) throw new Error('missing ' + arguments[0]); b.click(); return true;`,
    `[data-group="Conflicts"] [data-file="${file}"] [data-testid=${testId}]`);
const unmerged = () => git(work, "ls-files", "-u");

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n[protocol \"file\"]\n\tallow = always\n");
  const library = join(home, "repos", "library");
  mkdirSync(library, { recursive: true });
  git(library, "init", "-q");
  const libraryCommit = (text) => {
    writeFileSync(join(library, "lib.txt"), text);
    git(library, "add", "-A");
    git(library, "commit", "-qm", text);
    return git(library, "rev-parse", "HEAD");
  };
  libraryCommit("base\n");
  work = join(home, "repos", "work");
  mkdirSync(join(work, "Docs"), { recursive: true });
  git(work, "init", "-q");
  writeFileSync(join(work, "Docs/Guide.md"), lines(1));
  writeFileSync(join(work, "Notes.txt"), lines(100));
  git(work, "submodule", "add", "-q", library, "Library");
  git(work, "add", "-A");
  git(work, "commit", "-qm", "Base");
  const pinLibrary = (commit) => {
    git(join(work, "Library"), "fetch", "-q", library);
    git(join(work, "Library"), "checkout", "-q", commit);
    git(work, "add", "Library");
  };
  git(work, "checkout", "-qb", "topic");
  git(work, "mv", "Docs/Guide.md", "Docs/Manual.md");
  writeFileSync(join(work, "Docs/Manual.md"), lines(1, "their guide"));
  mkdirSync(join(work, "Old"));
  git(work, "mv", "Notes.txt", "Old/Notes.txt");
  pinLibrary(libraryCommit("theirs\n"));
  git(work, "commit", "-qam", "Theirs");
  git(work, "checkout", "-q", "main");
  git(work, "submodule", "update", "-q");
  git(work, "mv", "Docs/Guide.md", "Docs/Handbook.md");
  writeFileSync(join(work, "Docs/Handbook.md"), lines(1, "my guide"));
  git(work, "rm", "-q", "Notes.txt");
  git(library, "checkout", "-q", "HEAD~1");
  pinLibrary(libraryCommit("mine\n"));
  git(work, "commit", "-qam", "Mine");
  assert.throws(() => git(work, "merge", "topic"));
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("a merge that stopped on renamed files", () => {
  it("shows each rename as one row naming where each side put it, and the submodule as a submodule", async () => {
    await until("return document.querySelectorAll('[data-group=\"Conflicts\"] [data-file]').length === 3");
    assert.deepEqual(
      new Map(await conflictRows()),
      new Map([
        ["Docs/Handbook.md", "renamed from Docs/Guide.md: to Docs/Handbook.md by us, to Docs/Manual.md by them"],
        ["Old/Notes.txt", "renamed from Notes.txt: deleted by us, to Old/Notes.txt by them"],
        ["Library", "submodule"],
      ]),
    );
    const staged = await page(`return [...document.querySelectorAll('[data-group="Staged"] [data-file]')].map((r) => r.getAttribute('data-file'))`);
    assert.deepEqual(staged.filter((f) => /Guide|Manual|Notes/.test(f)), []);
    await shot("conflict-rename-rows");
  });

  it("says where each renamed file was and where each side put it at every pane width", async () => {
    const before = await program.session.windowRect();
    try {
      for (const width of [1400, 1150, 1000]) {
        await program.session.setWindowRect({ width, height: 700 });
        await until(`return window.innerWidth <= ${width + 6}`);
        // Each rename's note is drawn whole, on lines below the name: nothing of it is cut.
        const cut = await page(`return [...document.querySelectorAll('[data-group="Conflicts"] :is([data-file="Docs/Handbook.md"], [data-file="Old/Notes.txt"]) [data-testid=conflict-kind]')]
          .filter((e) => e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1 || e.getBoundingClientRect().bottom > e.closest('[data-file]').getBoundingClientRect().bottom + 1)
          .map((e) => e.textContent)`);
        assert.deepEqual(cut, []);
        assert.equal(await page(`return document.querySelectorAll('[data-group="Conflicts"] [data-testid=conflict-kind]').length`), 3);
        await shot(`conflict-rename-rows-${width}`);
      }
    } finally {
      await program.session.setWindowRect({ width: before.width, height: before.height });
    }
  });

  it("takes theirs of a rename: their path with their text, the other paths gone", async () => {
    await clickIn("Docs/Handbook.md", "take-theirs");
    await until(`return !document.querySelector('[data-group="Conflicts"] [data-file="Docs/Handbook.md"]')`);
    assert.equal(readFileSync(join(work, "Docs/Manual.md"), "utf8"), lines(1, "their guide"));
    assert.equal(git(work, "ls-files", "-s", "--", "Docs"), `100644 ${git(work, "rev-parse", "topic:Docs/Manual.md")} 0\tDocs/Manual.md`);
    assert.ok(!existsSync(join(work, "Docs/Handbook.md")) && !existsSync(join(work, "Docs/Guide.md")));
  });

  it("marks a rename resolved as it stands: the renamed file theirs kept is staged", async () => {
    await clickIn("Old/Notes.txt", "mark-resolved");
    await until(`return !document.querySelector('[data-group="Conflicts"] [data-file="Old/Notes.txt"]')`);
    assert.equal(git(work, "ls-files", "-s", "--", "Old", "Notes.txt"), `100644 ${git(work, "rev-parse", "topic:Old/Notes.txt")} 0\tOld/Notes.txt`);
    assert.match(unmerged(), /\tLibrary$/);
    assert.doesNotMatch(unmerged(), /Notes|Guide|Manual|Handbook/);
  });
});
