// Conflicts git could not merge by lines, in the real window on a real merge: a
// binary file, a Git LFS file (a local LFS store, no remote) and an Unreal package
// offer Keep mine and Take theirs on their rows, Mark resolved asks before it keeps
// mine alone, and the package's asset view compares mine with theirs. Each step is
// checked with git itself.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, temporaryHome } from "./lib/program.mjs";
import { openThroughDialog } from "./support/mainWindowRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const fixtures = process.env.QUORVANE_UNREAL_FIXTURES || resolve(here, "../../shared/fixtures/unreal");
const haveFixtures = existsSync(join(fixtures, "ue4.27/TestActorBP.uasset"));

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const bytes = (text) => Buffer.concat([Buffer.from(text), Buffer.from([0, 1, 2, 0])]);

let program;
let work;
const { page, shot, clickText, until } = windowActions(() => program);
const row = (file) => `[data-group="Conflicts"] [data-file="${file}"]`;
const clickIn = (selector, testId) =>
  page(`const b = document.querySelector(arguments[0]); if (!b) throw new Error('missing ' + arguments[0]); b.click(); return true;`, `${selector} [data-testid=${testId}]`);
const select = (file) => page(`document.querySelector(arguments[0]).click(); return true;`, row(file));
const staged = (file) => git(work, "ls-files", "-s", "--", file);

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  work = join(home, "repos", "work");
  mkdirSync(join(work, "Content"), { recursive: true });
  git(work, "init", "-q");
  git(work, "lfs", "install", "--local");
  const sides = {
    base: { "notes.txt": "one\ntwo\n", "Hero.bin": bytes("base"), "Theme.lfs": bytes("base theme") },
    theirs: { "notes.txt": "one\ntheirs\n", "Hero.bin": bytes("theirs"), "Theme.lfs": bytes("their theme") },
    ours: { "notes.txt": "one\nmine\n", "Hero.bin": bytes("mine"), "Theme.lfs": bytes("my theme") },
  };
  if (haveFixtures) {
    sides.base["Content/Hero.uasset"] = readFileSync(join(fixtures, "ue4.27/TestActorBP.uasset"));
    sides.theirs["Content/Hero.uasset"] = readFileSync(join(fixtures, "ue5.4/SimpleRefsSoftRef.uasset"));
    sides.ours["Content/Hero.uasset"] = readFileSync(join(fixtures, "ue5.4/SimpleRefsGraphRef.uasset"));
  }
  const commit = (files, message) => {
    for (const [file, content] of Object.entries(files)) writeFileSync(join(work, file), content);
    git(work, "add", "-A");
    git(work, "commit", "-qm", message);
  };
  writeFileSync(join(work, ".gitattributes"), "*.lfs filter=lfs diff=lfs merge=lfs -text\n");
  commit(sides.base, "Base");
  git(work, "checkout", "-qb", "topic");
  commit(sides.theirs, "Theirs");
  git(work, "checkout", "-q", "main");
  commit(sides.ours, "Mine");
  assert.throws(() => git(work, "merge", "topic"));
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await openThroughDialog(program.session);
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("a conflict git could not merge by lines", () => {
  it("offers its two sides on its row, and a text conflict does not", async () => {
    await until("return !!document.querySelector(arguments[0])", `${row("Hero.bin")} [data-testid=keep-mine]`);
    const offered = await page(`return [...document.querySelectorAll('[data-group="Conflicts"] [data-file]')]
      .map((r) => [r.getAttribute('data-file'), !!r.querySelector('[data-testid=take-theirs]'), r.querySelector('[data-testid=conflict-kind]')?.textContent])`);
    assert.deepEqual(
      new Map(offered.map(([file, sides]) => [file, sides])),
      new Map([["Hero.bin", true], ["Theme.lfs", true], ["notes.txt", false], ...(haveFixtures ? [["Content/Hero.uasset", true]] : [])]),
    );
    assert.ok(offered.every(([, , kind]) => kind === "both modified"));
    // The text file's diff first, then the binary file: the pane shows only the binary file's sides.
    await select("notes.txt");
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('mine')");
    await select("Hero.bin");
    await until("return !!document.querySelector('[data-testid=whole-conflict]')");
    assert.match(await page("return document.querySelector('[data-testid=local-diff-pane]').textContent"), /left mine in the working tree/);
    await shot("conflict-binary-row-choices");
  });

  it("asks before Mark resolved keeps mine alone, and takes theirs from the question", async () => {
    await clickIn(row("Hero.bin"), "mark-resolved");
    await until("return /left mine in the working tree/.test(document.querySelector('[role=dialog]')?.textContent ?? '')");
    assert.match(staged("Hero.bin"), / [123]\tHero\.bin/);  // still in conflict while the question stands
    await shot("conflict-binary-mark-resolved");
    await clickText("Take theirs", "document.querySelector('[role=dialog]')");
    await until(`return !document.querySelector(arguments[0])`, row("Hero.bin"));
    assert.equal(staged("Hero.bin"), `100644 ${git(work, "rev-parse", "topic:Hero.bin")} 0\tHero.bin`);
    assert.deepEqual(readFileSync(join(work, "Hero.bin")), bytes("theirs"));
  });

  it("takes theirs of a Git LFS file: its own pointer, its object's content", async () => {
    assert.match(readFileSync(join(work, "Theme.lfs"), "utf8"), /^<<<<<<< /m);  // git's merge of the two pointers
    await clickIn(row("Theme.lfs"), "take-theirs");
    await until(`return !document.querySelector(arguments[0])`, row("Theme.lfs"));
    assert.equal(staged("Theme.lfs"), `100644 ${git(work, "rev-parse", "topic:Theme.lfs")} 0\tTheme.lfs`);
    assert.deepEqual(readFileSync(join(work, "Theme.lfs")), bytes("their theme"));
    assert.equal(git(work, "status", "--porcelain", "--", "Theme.lfs"), "M  Theme.lfs");
  });

  it("compares a package's two sides in its asset view, then keeps mine", { skip: !haveFixtures && `no Unreal packages at ${fixtures}` }, async () => {
    await select("Content/Hero.uasset");
    await until("return document.querySelector('[data-testid=uasset-sides]')?.textContent === 'Mine → theirs'");
    await until("return Number(document.querySelector('[data-count=changed]')?.textContent.slice(1)) + Number(document.querySelector('[data-count=added]')?.textContent.slice(1)) > 0");
    await shot("conflict-asset-sides");
    await clickIn(row("Content/Hero.uasset"), "keep-mine");
    await until(`return !document.querySelector(arguments[0])`, row("Content/Hero.uasset"));
    assert.equal(staged("Content/Hero.uasset"), `100644 ${git(work, "rev-parse", "HEAD:Content/Hero.uasset")} 0\tContent/Hero.uasset`);
  });
});
