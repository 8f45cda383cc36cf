// The asset diff view in the real main window (a commit's asset picked in the
// history) and the asset window, on a repository holding real Unreal packages
// in several revisions, committed here at test time and opened through "Add Repository".
// The packages are read from QUORVANE_UNREAL_FIXTURES (default ../shared/fixtures/unreal
// beside the repository) and never copied into the project.
import { after, before, describe, it as test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { act, launch, quietPeriod, temporaryHome, waitFor, waitUntil } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const fixtures = process.env.QUORVANE_UNREAL_FIXTURES || resolve(here, "../../shared/fixtures/unreal");
const haveFixtures = existsSync(join(fixtures, "ue4.27/TestActorBP.uasset"));
// Without the packages each test is skipped on its own, so the suite's counts name every one.
const skip = !haveFixtures && `no Unreal packages at ${fixtures} (set QUORVANE_UNREAL_FIXTURES to their folder)`;
const it = (name, ...rest) => {
  const fn = rest.pop();
  const options = rest[0] ?? {};
  return test(name, { ...options, skip: skip || options.skip }, fn);
};

const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

let program;
let repo;
const revs = [];

const shot = async (name) => {
  await program.screenshot(name);
};
const page = (script, arg) => program.session.execute(script, [arg]);
const until = (expr) => waitFor(program.session, `return ${expr}`);

async function open(query) {
  const href = await page("return location.href.split('?')[0]");
  await program.session.navigate(`${href}?${new URLSearchParams(query)}`);
}

/** Selects commit `hash` in the history and the asset `file` among its files, as a user clicks them. */
async function openCommitAsset(hash, file) {
  await until(`!!document.querySelector('[data-commit-hash="${hash}"]')`);
  await page(`document.querySelector('[data-commit-hash="${hash}"]').click(); return true`);
  await until(`!!document.querySelector('[data-commit-file-tree] [data-file-path="${file}"]')`);
  await page(`document.querySelector('[data-commit-file-tree] [data-file-path="${file}"]').click(); return true`);
}

/** Drags inside an element by (dx, dy) screen pixels, then zooms with `wheel` wheel steps at its centre. */
const dragAndZoom = (selector, dx, dy, wheel) =>
  page(`const el = document.querySelector(arguments[0].selector); const r = el.getBoundingClientRect();
        const x = r.left + r.width / 2, y = r.top + r.height / 2;
        const opts = (cx, cy) => ({ bubbles: true, clientX: cx, clientY: cy, button: 0, pointerId: 1 });
        el.dispatchEvent(new PointerEvent('pointerdown', opts(x, y)));
        el.dispatchEvent(new PointerEvent('pointermove', opts(x + arguments[0].dx, y + arguments[0].dy)));
        el.dispatchEvent(new PointerEvent('pointerup', opts(x + arguments[0].dx, y + arguments[0].dy)));
        for (let i = 0; i < Math.abs(arguments[0].wheel); i++)
          el.dispatchEvent(new WheelEvent('wheel', { bubbles: true, cancelable: true, clientX: x, clientY: y, deltaY: arguments[0].wheel > 0 ? -100 : 100 }));
        return true;`, { selector, dx, dy, wheel });

describe("asset diff views", () => {
  before(async () => {
    if (skip) return;
    repo = join(home, "repos", "game");
    mkdirSync(join(repo, "Content"), { recursive: true });
    git(repo, "init", "-q");
    git(repo, "config", "user.name", "Tester");
    git(repo, "config", "user.email", "tester@example.com");
    const commit = (from, to, message) => {
      copyFileSync(join(fixtures, from), join(repo, "Content", to));
      git(repo, "add", "-A");
      git(repo, "commit", "-qm", message);
      revs.push(git(repo, "rev-parse", "HEAD"));
    };
    commit("ue4.27/TestActorBP.uasset", "BP_Hero.uasset", "Add hero Blueprint");
    commit("ue4.27/TestMaterial.uasset", "M_Base.uasset", "Add base material");
    commit("ue5.7/BP_FirstPersonCharacter.uasset", "BP_Hero.uasset", "Rebuild hero on the first-person template");
    // A copy, then the same copy cut short in its export data, as an interrupted copy leaves it.
    commit("ue5.7/BP_FirstPersonCharacter.uasset", "BP_Cut.uasset", "Add a hero copy");
    writeFileSync(join(repo, "Content/BP_Cut.uasset"), readFileSync(join(fixtures, "ue5.7/BP_FirstPersonCharacter.uasset")).subarray(0, 100_000));
    git(repo, "add", "-A");
    git(repo, "commit", "-qm", "Cut the hero copy short");
    revs.push(git(repo, "rev-parse", "HEAD"));
    // A package in the editor's split form (export data in its .uexp), then a commit that deletes only the .uexp.
    const whole = readFileSync(join(fixtures, "ue5.7/BP_FirstPersonCharacter.uasset"));
    writeFileSync(join(repo, "Content/Split.uasset"), whole.subarray(0, 100_000));
    writeFileSync(join(repo, "Content/Split.uexp"), whole.subarray(100_000));
    git(repo, "add", "-A");
    git(repo, "commit", "-qm", "Add a split package");
    revs.push(git(repo, "rev-parse", "HEAD"));
    git(repo, "rm", "-q", "Content/Split.uexp");
    git(repo, "commit", "-qm", "Delete the split package's export data");
    revs.push(git(repo, "rev-parse", "HEAD"));
    // A later commit moves the material into a folder of its own.
    mkdirSync(join(repo, "Content/Materials"), { recursive: true });
    git(repo, "mv", "Content/M_Base.uasset", "Content/Materials/M_Base.uasset");
    git(repo, "commit", "-qm", "Move the base material");
    revs.push(git(repo, "rev-parse", "HEAD"));
    // The hero saved again by an engine newer than the reader knows (its file version raised).
    const newer = Buffer.from(readFileSync(join(fixtures, "ue5.7/BP_FirstPersonCharacter.uasset")));
    newer.writeInt32LE(1100, 16);
    writeFileSync(join(repo, "Content/BP_Hero.uasset"), newer);
    git(repo, "add", "-A");
    git(repo, "commit", "-qm", "Save the hero with a newer engine");
    revs.push(git(repo, "rev-parse", "HEAD"));
    // A split package whose .uexp alone the working tree changes.
    writeFileSync(join(repo, "Content/Split2.uasset"), whole.subarray(0, 100_000));
    writeFileSync(join(repo, "Content/Split2.uexp"), whole.subarray(100_000));
    git(repo, "add", "-A");
    git(repo, "commit", "-qm", "Add a second split package");
    revs.push(git(repo, "rev-parse", "HEAD"));
    writeFileSync(join(repo, "Content/Split2.uexp"), Buffer.concat([whole.subarray(100_000), Buffer.from("tail")]));
    // The working tree goes back to the first version of the Blueprint.
    copyFileSync(join(fixtures, "ue4.27/TestActorBP.uasset"), join(repo, "Content/BP_Hero.uasset"));
    program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    await openRepositoryInWindow(program.session, repo, { tab: "commits" });
  });
  after(async () => {
    await program?.stop();
    cleanup();
  });

  it("shows the header counts, the Blueprint graph with change colours and the change list grouped by export", async () => {
    await openCommitAsset(revs[2], "Content/BP_Hero.uasset");
    await until("!!document.querySelector('[data-testid=uasset-header]')");
    const header = await page("return document.querySelector('[data-testid=uasset-header]').textContent");
    assert.match(header, /\+\d+~\d+−\d+/);
    // The asset's class comes from its export table: a Blueprint, whatever the file is called.
    assert.match(header, /^Blueprint\+/);
    await until("document.querySelectorAll('[data-testid=uasset-graph] [data-node]').length > 0");
    const statuses = await page("return [...new Set([...document.querySelectorAll('[data-testid=uasset-graph] [data-node]')].map(e => e.dataset.status))].sort()");
    assert.ok(statuses.includes("added"), statuses.join());
    const groups = await page("return document.querySelectorAll('[data-change-group]').length");
    assert.ok(groups > 3);
    // It opens framed on the changes at a zoom that can be read.
    await until("!!document.querySelector('[data-testid=uasset-graph] [data-zoom]')");
    const zoom = await page("return parseInt(document.querySelector('[data-testid=uasset-graph] [data-zoom]').textContent, 10)");
    assert.ok(zoom >= 60, `opened at ${zoom}%`);
    await shot("uasset-blueprint-view");
    const before = await page("return document.querySelector('[data-testid=uasset-graph] [data-camera-group]').getAttribute('transform')");
    await dragAndZoom("[data-testid=uasset-graph]", -250, 150, 8);
    await until(`document.querySelector('[data-testid=uasset-graph] [data-camera-group]').getAttribute('transform') !== ${JSON.stringify(before)}`);
    await shot("uasset-blueprint-zoomed");
  });

  it("says a package whose export data is cut short is not fully read, and shows what it did not read as no change", async () => {
    await openCommitAsset(revs[4], "Content/BP_Cut.uasset");
    await until("!!document.querySelector('[data-testid=uasset-not-fully-read]')");
    const banner = await page("return document.querySelector('[data-testid=uasset-not-fully-read]').textContent");
    assert.match(banner, /Not fully read: \d+ exports could not be read/);
    const header = await page("return document.querySelector('[data-testid=uasset-header]').textContent");
    assert.match(header, /^Blueprint/);
    assert.match(header, /\+0~\d+−0/);
    // The nodes the cut side did not read stand where the whole copy has them, marked.
    await until("document.querySelectorAll('[data-testid=uasset-graph] [data-not-read=new]').length > 0");
    const statuses = await page("return [...new Set([...document.querySelectorAll('[data-testid=uasset-graph] [data-node]')].map(e => e.dataset.status))]");
    assert.ok(!statuses.includes("removed"), statuses.join());
    await shot("uasset-not-fully-read-graph");
    await page("[...document.querySelectorAll('button')].find(b => b.textContent === 'Changes')?.click(); return true;");
    await until("document.querySelectorAll('[data-testid=uasset-changes] [data-not-read=new]').length > 0");
    assert.equal(await page("return document.querySelectorAll('[data-testid=uasset-changes] [aria-label=removed]').length"), 0);
    const list = "document.querySelector('[data-testid=uasset-changes]')";
    await page(`const list = ${list}; list.scrollTop = list.scrollHeight; return true;`);
    await until("/Aim\\.K2Node_FunctionEntry_0 \\(K2Node_FunctionEntry\\): export data missing or outside the file/.test(document.querySelector('[data-testid=uasset-notes]')?.textContent ?? '')");
    await page(`${list}.scrollTop = 0; return true;`);
    await shot("uasset-not-fully-read");
  });

  it("lists a package whose .uexp alone was deleted as changed, and opens its asset diff", async () => {
    await until(`!!document.querySelector('[data-commit-hash="${revs[6]}"]')`);
    await page(`document.querySelector('[data-commit-hash="${revs[6]}"]').click(); return true`);
    await until("!!document.querySelector('[data-commit-file-tree] [data-file-path=\"Content/Split.uexp\"]')");
    await openCommitAsset(revs[6], "Content/Split.uasset");
    await until("!!document.querySelector('[data-testid=uasset-not-fully-read]')");
    const header = await page("return document.querySelector('[data-testid=uasset-header]').textContent");
    assert.match(header, /^Blueprint/);
    assert.match(header, /\+0~\d+−0/);
    await shot("uasset-uexp-deleted");
  });

  it("names a package saved by a newer engine in a banner on both tabs, with no bare \"No property changes\"", async () => {
    await openCommitAsset(revs[8], "Content/BP_Hero.uasset");
    await until("!!document.querySelector('[data-testid=uasset-newer-engine]') && document.querySelectorAll('[data-testid=uasset-graph] [data-node]').length > 0");
    assert.match(await page("return document.querySelector('[data-testid=uasset-newer-engine]').textContent"), /file version 1100/);
    await shot("uasset-newer-engine-graph");
    await page("[...document.querySelectorAll('button')].find(b => b.textContent === 'Changes')?.click(); return true;");
    await until("!!document.querySelector('[data-testid=uasset-no-changes]')");
    assert.equal(await page("return document.querySelector('[data-testid=uasset-no-changes]').textContent"), "No property changes in what could be read");
    assert.ok(await page("return !!document.querySelector('[data-testid=uasset-newer-engine]')"));
    await shot("uasset-newer-engine-changes");
  });

  it("opens a working-tree package whose .uexp alone changed without a binary-file error", async () => {
    await page("document.querySelector('[data-tab=local]').click(); return true;");
    await until("!!document.querySelector('[data-file=\"Content/Split2.uasset\"]')");
    await page("document.querySelector('[data-file=\"Content/Split2.uasset\"]').click(); return true;");
    await until("!!document.querySelector('[data-testid=uasset-header]')");
    await quietPeriod(500);
    assert.equal(await page("return document.querySelector('[data-testid=local-error]')?.textContent ?? ''"), "");
    assert.doesNotMatch(await page("return document.body.innerText"), /Binary file/);
    await shot("uasset-companion-only-change");
    await page("document.querySelector('[data-tab=commits]').click(); return true;");
  });

  it("draws only the change rows near the view of a long list, and the rest as it scrolls", async () => {
    await openCommitAsset(revs[3], "Content/BP_Cut.uasset");
    await until("!!document.querySelector('[data-testid=uasset-header]')");
    await page("[...document.querySelectorAll('button')].find(b => b.textContent === 'Changes')?.click(); return true;");
    // The editor-internal rows make the list longer; until their reply is drawn the shorter list
    // may still be on screen, so the count is waited for to grow.
    const count = "Number(document.querySelector('[data-testid=uasset-changes] [data-change-lines]')?.dataset.changeLines ?? 0)";
    const shorter = await waitFor(program.session, `const n = ${count}; return n > 0 && n`);
    await page("[...document.querySelectorAll('[data-testid=uasset-header] label')].find(l => /editor-internal/.test(l.textContent)).querySelector('input').click(); return true;");
    const lines = await waitFor(program.session, `const n = ${count}; return n > ${shorter} && n`);
    assert.ok(lines > 300, `${lines} lines`);
    const drawn = () => page("return document.querySelectorAll('[data-testid=uasset-changes] [data-change-row], [data-testid=uasset-changes] [data-change-group]').length");
    assert.ok((await drawn()) < 120, `${await drawn()} of ${lines} lines drawn`);
    const last = () => page("const rows = [...document.querySelectorAll('[data-testid=uasset-changes] [data-change-row]')]; return rows.at(-1)?.dataset.changeRow ?? ''");
    const before = await last();
    await page("const list = document.querySelector('[data-testid=uasset-changes]'); list.scrollTop = list.scrollHeight / 2; return true;");
    await until(`(() => { const rows = [...document.querySelectorAll('[data-testid=uasset-changes] [data-change-row]')]; return (rows.at(-1)?.dataset.changeRow ?? '') !== ${JSON.stringify(before)}; })()`);
    assert.ok((await drawn()) < 120);
    await shot("uasset-change-list-scrolled");
  });

  it("shows a new material's graph", async () => {
    await openCommitAsset(revs[1], "Content/M_Base.uasset");
    await until("/new asset/.test(document.querySelector('[data-testid=uasset-header]')?.textContent ?? '')");
    await until("document.querySelectorAll('[data-testid=uasset-graph] [data-node]').length > 0");
    const header = await page("return document.querySelector('[data-testid=uasset-header]').textContent");
    assert.match(header, /new asset/);
    await shot("uasset-material-view");
  });

  it("keeps the header readable and the graph and change list usable in 1024 x 700 and 1000 x 600 windows", async () => {
    const before = await program.session.windowRect();
    try {
      for (const [width, height] of [[1024, 700], [1000, 600]]) {
        await program.session.setWindowRect({ width, height });
        await until(`window.innerWidth <= ${width + 6} && window.innerHeight <= ${height + 10}`);
        await openCommitAsset(revs[2], "Content/BP_Hero.uasset");
        await until("document.querySelectorAll('[data-testid=uasset-graph] [data-node]').length > 0");
        // No part of the header is cut: each shows all of its text.
        const cut = await page(`return [...document.querySelectorAll('[data-testid=uasset-header] > *, [data-testid=uasset-header] label span')]
          .filter((e) => e.scrollWidth > e.clientWidth + 1).map((e) => e.textContent)`);
        assert.deepEqual(cut, []);
        const header = await page("return document.querySelector('[data-testid=uasset-header]').textContent");
        assert.match(header, /^Blueprint\+\d+~\d+−\d+/);
        assert.match(header, /Show editor-internal/);
        await shot(`uasset-view-${width}x${height}`);
        // A view too short for both scrolls as a whole; neither the graph nor the list is crushed.
        const sizes = await page("return ['uasset-graph', 'uasset-changes'].map((id) => document.querySelector(`[data-testid=${id}]`).getBoundingClientRect().height)");
        assert.ok(sizes[0] >= 200, `graph ${sizes[0]} px tall at ${width} x ${height}`);
        assert.ok(sizes[1] >= 150, `change list ${sizes[1]} px tall at ${width} x ${height}`);
        await page("const v = document.querySelector('[data-slot=uasset-diff]'); v.scrollTop = v.scrollHeight; return true;");
        await shot(`uasset-view-${width}x${height}-scrolled`);
        await page("document.querySelector('[data-slot=uasset-diff]').scrollTop = 0; return true;");
      }
    } finally {
      await program.session.setWindowRect({ width: before.width, height: before.height });
    }
  });

  // Last of the main window's steps: the asset window it opens lies over the main window.
  it("opens one asset window per comparison, and a second press only focuses it", async () => {
    await openCommitAsset(revs[2], "Content/BP_Hero.uasset");
    const press = () => act(program.session, "const b = [...document.querySelectorAll('button')].find(b => b.textContent === 'Open graph diff'); if (!b) return false; b.click(); return true;");
    await press();
    const assetWindows = async () => (await program.call("plugin:window|get_all_windows")).value.filter((l) => l.startsWith("blueprint-diff-"));
    await waitUntil("the asset window", async () => (await assetWindows()).length > 0);
    assert.equal((await assetWindows()).length, 1);
    await press();
    await quietPeriod(500);
    assert.equal((await assetWindows()).length, 1);
  });

  it("compares three revisions in the asset window with synchronised cameras", async () => {
    await open({ window: "blueprint-diff", repo, file: "Content/BP_Hero.uasset", oldRev: revs[0], newRev: revs[2] });
    await until("[...document.querySelectorAll('button')].some(b => b.textContent === 'Add revision')").catch(async (e) => {
      await shot("uasset-window-failed");
      throw new Error(`${e.message}: ${await page("return document.body.innerText.slice(0, 400)")}`);
    });
    await page("[...document.querySelectorAll('button')].find(b => b.textContent === 'Add revision').click(); return true;");
    await until("!!document.querySelector('[data-testid=bp-column-2] [data-camera-group]')");
    assert.equal(await page("return document.title"), "Blueprint Diff: BP_Hero.uasset");
    // The linked cameras open on the changes, at a zoom that can be read.
    await until("/%$/.test(document.querySelector('[data-testid=zoom-readout]').textContent)");
    const zoom = await page("return parseInt(document.querySelector('[data-testid=zoom-readout]').textContent, 10)");
    assert.ok(zoom >= 60, `opened at ${zoom}%`);
    await shot("uasset-window-three-revisions-opened");
    await page("document.querySelector('button[aria-label=\"Fit to view\"]').click(); return true;");
    // The shared camera takes in every revision: the middle one's nodes lie elsewhere than the others'.
    for (const column of [0, 1, 2]) await until(`document.querySelectorAll('[data-testid=bp-column-${column}] [data-node]').length > 0`);
    await dragAndZoom("[data-testid=bp-column-1]", -60, 30, -1);
    const transforms = await page("return [0,1,2].map(i => document.querySelector('[data-testid=bp-column-' + i + '] [data-camera-group]').getAttribute('transform'))");
    assert.equal(new Set(transforms).size, 1, transforms.join(" | "));
    assert.equal(await page("return document.querySelectorAll('[data-active-pair]').length"), 2);
    await shot("uasset-window-three-revisions");
  });

  it("says in the asset window what a cut package could not read, as the main view does", async () => {
    await open({ window: "blueprint-diff", repo, file: "Content/BP_Cut.uasset", oldRev: revs[3], newRev: revs[4] });
    await until("!!document.querySelector('[data-testid=uasset-not-fully-read]')");
    const banner = await page("return document.querySelector('[data-testid=uasset-not-fully-read]').textContent");
    assert.match(banner, /Not fully read: \d+ exports could not be read/);
    await until("document.querySelectorAll('[data-testid=bp-change-list] [data-not-read=new]').length > 0");
    const list = await page("return document.querySelector('[data-testid=bp-change-list]').textContent");
    assert.doesNotMatch(list, /No property changes/);
    await shot("uasset-window-not-fully-read");
    await page("const l = document.querySelector('[data-testid=bp-change-list] [data-change-lines]')?.parentElement ?? document.querySelector('[data-testid=bp-change-list] .overflow-y-auto'); if (l) l.scrollTop = l.scrollHeight; return true;");
    await until("/export data missing or outside the file/.test(document.querySelector('[data-testid=bp-change-list] [data-testid=uasset-notes]')?.textContent ?? '')");
  });

  it("follows a material a later commit moved into the added working-tree column", async () => {
    await open({ window: "blueprint-diff", repo, file: "Content/M_Base.uasset", oldRev: revs[1], newRev: revs[2] });
    await until("[...document.querySelectorAll('button')].some(b => b.textContent === 'Add revision')");
    await page("[...document.querySelectorAll('button')].find(b => b.textContent === 'Add revision').click(); return true;");
    await until("document.querySelectorAll('[data-testid=bp-column-2] [data-node]').length > 0");
    assert.equal(await page("return document.querySelectorAll('[data-testid=bp-column-2] [data-status=removed]').length"), 0);
    const column = await page("return document.querySelector('[data-testid=bp-column-2]').textContent");
    assert.doesNotMatch(column, /Not present on this side/);
    await shot("uasset-window-moved-material");
  });

  it("labels a commit's parent side with the parent's short hash and subject", async () => {
    await open({ window: "blueprint-diff", repo, file: "Content/BP_Hero.uasset", oldRev: `${revs[2]}^`, newRev: revs[2] });
    const short = git(repo, "rev-parse", "--short", revs[1]);
    await until(`(document.querySelector('[data-testid=bp-column-0]')?.textContent ?? '').includes(${JSON.stringify(`Add base material · ${short}`)})`);
    const picker = await page("return document.querySelector('select[aria-label=\"Revision for pane 1\"]').selectedOptions[0].textContent");
    assert.match(picker, new RegExp(`^${short} · .* · Add base material$`));
    await shot("uasset-window-parent-label");
  });
});
