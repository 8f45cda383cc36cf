// Hostile input from the page side and from the repository it shows: a page
// script naming a program to run, folders swapped for links while a file is
// read, devices, pipes and huge files where small files are expected, patterns
// that would change files outside the one asked for, and direction controls in
// a commit's text. Each is refused or shown as it is, and what lies outside the
// repository is left as it was.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, symlinkSync, truncateSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, screenshotDir, testLimit, waitFor, waitUntil } from "./lib/program.mjs";
import { openRepositoryInWindow, passWelcome } from "./support/mainWindow.mjs";
import { gitAsTester as git, oneCommitRepo } from "./support/oneCommitRepo.mjs";

/** The program on PATH, or a stand-in of the same name that runs the file it is handed, as the wrapper does. */
function wrapper(name, folder) {
  const installed = ["/usr/bin", "/bin"].map((dir) => join(dir, name)).find((path) => existsSync(path));
  if (installed) return installed;
  try {
    const found = execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    if (found) return found;
  } catch {
    // not installed here
  }
  const standIn = join(folder, name);
  writeFileSync(standIn, '#!/bin/sh\nexec "$1"\n');
  chmodSync(standIn, 0o755);
  return standIn;
}

/** Stores `program` as the custom editor, as a page script can, once the page has stored its own settings. */
async function chooseEditor(program, command) {
  await waitUntil("the page to store its settings", async () => (await program.call("read_settings_file", { storeName: "quorvane-settings" })).value);
  return program.call("write_settings_file", {
    storeName: "quorvane-settings",
    content: JSON.stringify({ state: { externalEditor: "custom", customEditorCommand: command }, version: 1 }),
  });
}

describe("a program named by a setting", () => {
  let program;
  let repo;
  let answer;
  let bin;
  const approvals = () => join(program.home, ".config/com.quorvane.app/.approved-programs.json");

  before(async () => {
    bin = mkdtempSync(join(tmpdir(), "quorvane-e2e-bin-"));
    answer = join(bin, "approval-answer");
    writeFileSync(answer, "refuse\n");
    program = await launch({ env: { QUORVANE_E2E_APPROVAL_ANSWER_FILE: answer } });
    repo = oneCommitRepo("quorvane-e2e-programs-");
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
    rmSync(bin, { recursive: true, force: true });
  });

  it("is refused without the user's approval outside the page, whatever it is", async () => {
    // A script shipped in the repository, which each wrapper would run.
    const marker = join(bin, "ran");
    const script = join(repo, "tools.sh");
    writeFileSync(script, `#!/bin/sh\ntouch '${marker}'\n`);
    chmodSync(script, 0o755);
    const ldLinux = ["/lib64/ld-linux-x86-64.so.2", "/lib/ld-linux-aarch64.so.1"].find((p) => existsSync(p));
    const table = ["pydoc3", "perl5.36-x86_64-linux-gnu", "ionice", "unshare", "strace", "watch", "dbus-run-session",
      "ssh-agent", "prlimit", "valgrind", "run-parts", "cmake"].map((name) => wrapper(name, bin));
    table.push(ldLinux ?? wrapper("ld-linux-x86-64.so.2", bin));
    for (const command of table) {
      assert.equal((await chooseEditor(program, command)).ok, true);
      const reply = await program.call("open_in_editor", { editor: command, path: script });
      assert.deepEqual(reply, { ok: false, value: `The code editor '${command}' was not approved, so it was not started` }, command);
    }
    assert.equal(existsSync(marker), false);
    assert.equal(existsSync(approvals()), false);
  });

  it("opens files once approved, and the page cannot write the approval itself", async () => {
    const opened = join(bin, "opened");
    const editor = join(bin, "my-editor");
    writeFileSync(editor, `#!/bin/sh\nprintf '%s\\n' "$@" > '${opened}'\n`);
    chmodSync(editor, 0o755);
    assert.equal((await chooseEditor(program, editor)).ok, true);
    writeFileSync(answer, "allow\n");
    const file = join(repo, "a.txt");
    assert.deepEqual(await program.call("open_in_editor", { editor, path: file }), { ok: true, value: null });
    await waitUntil("the editor to start", () => existsSync(opened) && readFileSync(opened, "utf8") === `${file}\n`);
    const kept = readFileSync(approvals(), "utf8");
    assert.ok(kept.includes(editor));

    // Kept: asked no more, even when the answer would now be no.
    writeFileSync(answer, "refuse\n");
    rmSync(opened);
    assert.deepEqual(await program.call("open_in_editor", { editor, path: file }), { ok: true, value: null });
    await waitUntil("the editor to start again", () => existsSync(opened));

    const forged = JSON.stringify({ approved: [{ command: "/usr/bin/ionice", realPath: "/usr/bin/ionice" }] });
    for (const storeName of [".approved-programs", "../com.quorvane.app/.approved-programs", ".approved-programs.json"]) {
      const reply = await program.call("write_settings_file", { storeName, content: forged });
      assert.equal(reply.ok, false, storeName);
    }
    assert.equal(readFileSync(approvals(), "utf8"), kept);
  });

  it("that is approved but ends at once with an error did not open the file, and says what it wrote", async () => {
    for (const [name, body, says] of [
      ["no-interpreter-editor", "#!/usr/bin/env quorvane-no-such-interpreter\n", /^it ended at once with exit code 127: .*quorvane-no-such-interpreter/],
      ["failing-editor", "#!/bin/sh\necho 'cannot open display' >&2\nexit 1\n", /^it ended at once with exit code 1: cannot open display$/],
    ]) {
      const editor = join(bin, name);
      writeFileSync(editor, body);
      chmodSync(editor, 0o755);
      assert.equal((await chooseEditor(program, editor)).ok, true);
      writeFileSync(answer, "allow\n");
      const reply = await program.call("open_in_editor", { editor, path: join(repo, "a.txt") });
      assert.equal(reply.ok, false, name);
      const prefix = `Failed to open editor '${editor}': `;
      assert.ok(reply.value.startsWith(prefix), reply.value);
      assert.match(reply.value.slice(prefix.length), says);
    }
  });

  it("is not asked about again after a refusal until the setting names another program", async () => {
    const opened = join(bin, "opened-after-refusal");
    const editor = join(bin, "refused-editor");
    writeFileSync(editor, `#!/bin/sh\nprintf '%s\\n' "$@" > '${opened}'\n`);
    chmodSync(editor, 0o755);
    const file = join(repo, "a.txt");
    const refused = { ok: false, value: `The code editor '${editor}' was not approved, so it was not started` };
    assert.equal((await chooseEditor(program, editor)).ok, true);
    writeFileSync(answer, "refuse\n");
    assert.deepEqual(await program.call("open_in_editor", { editor, path: file }), refused);
    // Were the question raised again, this answer would start it.
    writeFileSync(answer, "allow\n");
    const queued = await Promise.all(Array.from({ length: 10 }, () => program.call("open_in_editor", { editor, path: file })));
    for (const reply of queued) assert.deepEqual(reply, refused);
    assert.equal((await chooseEditor(program, editor)).ok, true);
    assert.deepEqual(await program.call("open_in_editor", { editor, path: file }), refused);
    assert.equal(existsSync(opened), false);

    assert.equal((await chooseEditor(program, join(bin, "my-editor"))).ok, true);
    assert.equal((await chooseEditor(program, editor)).ok, true);
    assert.deepEqual(await program.call("open_in_editor", { editor, path: file }), { ok: true, value: null });
    await waitUntil("the editor to start", () => existsSync(opened));
  });
});

describe("the native approval dialog", () => {
  it("names the exact program, over the window", async () => {
    const bin = mkdtempSync(join(tmpdir(), "quorvane-e2e-dialog-"));
    const editor = join(bin, "editor\u202Etxt.exe");
    writeFileSync(editor, "#!/bin/sh\n");
    chmodSync(editor, 0o755);
    const program = await launch();
    try {
      assert.equal((await chooseEditor(program, editor)).ok, true);
      // The call waits for the answer: it is not awaited here.
      await program.session.execute(
        `window.__approval = null;
         window.__QUORVANE_IPC__.invoke("open_in_editor", { editor: arguments[0], path: arguments[1] }).then(
           (value) => { window.__approval = { ok: true, value }; }, (value) => { window.__approval = { ok: false, value }; });`,
        [editor, join(bin, "x.txt")],
      );
      await waitUntil("the dialog to show", async () => {
        const early = await program.session.execute("return window.__approval");
        assert.equal(early, null, `answered without a dialog: ${JSON.stringify(early)}`);
        return execFileSync("xwininfo", ["-root", "-tree"]).toString().includes("Quorvane: allow a program?");
      });
      mkdirSync(screenshotDir, { recursive: true });
      const picture = join(screenshotDir, "approval-dialog.png");
      // The harness's screenshot shows only the page; the whole screen shows the dialog.
      await new Promise((resolve) => setTimeout(resolve, 500));
      execFileSync("import", ["-window", "root", picture]);
      assert.ok(existsSync(picture));
      assert.equal(existsSync(join(program.home, ".config/com.quorvane.app/.approved-programs.json")), false);
    } finally {
      await program.stop();
      rmSync(bin, { recursive: true, force: true });
    }
  });
});

describe("files a repository holds where the program reads", () => {
  let program;
  let outside;
  before(async () => {
    program = await launch();
    outside = mkdtempSync(join(tmpdir(), "quorvane-e2e-outside-"));
    writeFileSync(join(outside, "f.txt"), "theirs\n");
  });
  after(async () => {
    await program?.stop();
    rmSync(outside, { recursive: true, force: true });
  });

  it("are read from the repository's folder, never through a folder swapped for a link, by git neither", async () => {
    const repo = oneCommitRepo("quorvane-e2e-swap-");
    try {
      mkdirSync(join(repo, "sub"));
      writeFileSync(join(repo, "sub/f.txt"), "mine\n");
      git(repo, "add", "-A");
      git(repo, "commit", "-q", "-m", "sub");
      writeFileSync(join(repo, "sub/f.txt"), "mine, changed\n");
      // A shell loop swaps the folder for a link to the outside and back while the page reads.
      const swapper = spawn("sh", ["-c",
        `cd '${repo}' && while :; do mv sub sub.kept && ln -s '${outside}' sub && rm sub && mv sub.kept sub; done`], { detached: true });
      const readers = [
        ["repo_read_file", { repoPath: repo, filePath: "sub/f.txt" }],
        ["read_file_base64", { repoPath: repo, filePath: "sub/f.txt" }],
        ["get_file_with_changes", { path: repo, filePath: "sub/f.txt", staged: false }],
        ["repo_grep", { repoPath: repo, pattern: "mine|theirs" }],
        ["get_local_changes_diff", { path: repo, scope: "all" }],
      ];
      const leaked = {};
      try {
        for (let round = 0; round < 40; round++)
          for (const [cmd, args] of readers) {
            const text = JSON.stringify(await program.call(cmd, args));
            if (text.includes("theirs") || text.includes("dGhlaXJzCg==")) leaked[cmd] = (leaked[cmd] ?? 0) + 1;
          }
      } finally {
        const ended = new Promise((resolve) => swapper.once("exit", resolve));
        process.kill(-swapper.pid, "SIGKILL"); // the loop and the command it runs now
        await ended;
      }
      assert.deepEqual(leaked, {});
      assert.equal(readFileSync(join(outside, "f.txt"), "utf8"), "theirs\n");
      assert.deepEqual(readdirSync(outside), ["f.txt"]);
    } finally {
      rmSync(repo, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  });

  it("are only ever small regular files, and none is waited on", async () => {
    const folder = mkdtempSync(join(tmpdir(), "quorvane-e2e-devices-"));
    try {
      symlinkSync("/dev/zero", join(folder, ".git"));
      const zero = await program.call("get_commits_for_graph", { path: folder, limit: 10 });
      assert.equal(zero.ok, false, JSON.stringify(zero));
      rmSync(join(folder, ".git"));
      execFileSync("mkfifo", [join(folder, ".git")]);
      const pipe = await program.call("get_commits_for_graph", { path: folder, limit: 10 });
      assert.equal(pipe.ok, false, JSON.stringify(pipe));

      const repo = oneCommitRepo("quorvane-e2e-ignore-");
      try {
        execFileSync("mkfifo", [join(repo, ".gitignore")]);
        assert.deepEqual(await program.call("add_to_gitignore", { path: repo, pattern: "x" }),
          { ok: false, value: "'.gitignore' in this repository is a named pipe, socket or device, not a file, so git was not run" });
        rmSync(join(repo, ".gitignore"));
        writeFileSync(join(repo, ".gitignore"), "");
        truncateSync(join(repo, ".gitignore"), 2 * 1024 ** 3);
        assert.deepEqual(await program.call("add_to_gitignore", { path: repo, pattern: "x" }),
          { ok: false, value: "'.gitignore' in this repository is larger than 100 MB, so git was not run" });
        rmSync(join(repo, ".gitignore"));
        assert.deepEqual(await program.call("add_to_gitignore", { path: repo, pattern: "a".repeat(1 << 20) }),
          { ok: false, value: "A .gitignore pattern must be at most 4096 bytes" });
        assert.equal(existsSync(join(repo, ".gitignore")), false);
      } finally {
        rmSync(repo, { recursive: true, force: true });
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  it("let Git LFS change nothing when its pattern or attributes file is refused", async () => {
    const repo = oneCommitRepo("quorvane-e2e-lfs-");
    try {
      const hooks = () => readdirSync(join(repo, ".git/hooks")).filter((name) => !name.endsWith(".sample"));
      assert.deepEqual(await program.call("lfs_track", { path: repo, pattern: "../x" }),
        { ok: false, value: "Invalid track pattern" });
      assert.deepEqual(hooks(), []);
      assert.equal(existsSync(join(repo, ".gitattributes")), false);
      writeFileSync(join(outside, "attributes"), "kept\n");
      symlinkSync(join(outside, "attributes"), join(repo, ".gitattributes"));
      const linked = await program.call("lfs_track", { path: repo, pattern: "*.bin" });
      assert.equal(linked.ok, false);
      assert.match(linked.value, /^The repository's \.gitattributes is a symbolic link/);
      assert.deepEqual(hooks(), []);
      assert.equal(readFileSync(join(outside, "attributes"), "utf8"), "kept\n");
    } finally {
      rmSync(repo, { recursive: true, force: true });
    }
  });
});

describe("direction controls in a repository's text", () => {
  let program;
  let repo;
  before(async () => {
    repo = oneCommitRepo("quorvane-e2e-bidi-");
    writeFileSync(join(repo, "invoice\u202Etxt.exe"), "x\n");
    git(repo, "add", "-A");
    execFileSync("git", ["-c", "user.name=Mallory \u202Ekcab", "-c", "user.email=m@example.invalid", "commit", "-q",
      "-m", "\u202EODOT: remove kcehc ssecca xiF"], { cwd: repo });
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    await openRepositoryInWindow(program.session, repo, { tab: "commits" });
    await waitFor(program.session, "return document.querySelectorAll('[data-commit-hash]').length === 2");
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
  });

  it("are shown as markers in the history list and the bar above the diff", async () => {
    const { session } = program;
    const row = await session.execute(`
      const row = document.querySelector('[data-commit-hash]');
      return { text: row.textContent, markers: row.querySelectorAll('[data-bidi-control="U+202E"]').length };`);
    assert.equal(row.markers, 2, row.text);
    assert.ok(row.text.includes("U+202EODOT: remove kcehc ssecca xiF"), row.text);
    assert.ok(!row.text.includes("\u202E"), row.text);
    await program.screenshot("bidi-history-list");

    await session.execute("document.querySelector('[data-commit-hash]').click()");
    await waitFor(session, "return !!document.querySelector('[data-commit-detail] [data-file-path]')", { timeout: testLimit(30000) });
    await session.execute("document.querySelector('[data-commit-detail] [data-file-path]').click()");
    await waitFor(session, `return [...document.querySelectorAll('[data-commit-detail] .bg-toolbar .bidi-control')].length === 1`,
      { timeout: testLimit(30000) });
    const bar = await session.execute("return document.querySelector('[data-commit-detail] .bg-toolbar').textContent");
    assert.ok(bar.startsWith("invoiceU+202Etxt.exe"), bar);
    await program.screenshot("bidi-diff-bar");

    // The light theme's marker reads at 4.5:1 or better.
    const contrast = await session.execute(`
      document.documentElement.setAttribute("data-theme", "light");
      const style = getComputedStyle(document.querySelector(".bidi-control"));
      const lum = (c) => {
        const [r, g, b] = c.match(/\\d+/g).slice(0, 3).map((v) => {
          const s = Number(v) / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const [a, b] = [lum(style.color), lum(style.backgroundColor)].sort((x, y) => y - x);
      return (a + 0.05) / (b + 0.05);`);
    assert.ok(contrast >= 4.5, String(contrast));
  });
});

describe("hidden characters in a repository's name and branch", () => {
  let program;
  let repo;
  before(async () => {
    repo = oneCommitRepo("quorvane-e2e-game\u202Egpj.exe-");
    git(repo, "checkout", "-q", "-b", "main\u200B");
    // Default-ignorable code points and letters drawn blank: each looks like "main" or "v1.0".
    for (const name of ["main\u034F", "main\u115F", "main\u3164", "v1.0\uFE0F", "v1.0\u2800"]) git(repo, "branch", name);
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
    await openRepositoryInWindow(program.session, repo, { tab: "commits" });
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
  });

  it("are named in the status bar, the sidebar's repository name, the repository list and the branch list", async () => {
    const { session } = program;
    await waitFor(session, "return document.querySelector('[data-testid=status-branch]')?.textContent === 'mainU+200B'",
      { timeout: testLimit(30000) });
    const shown = await session.execute(`
      const text = (selector) => document.querySelector(selector)?.textContent ?? "";
      return { status: text('[data-testid=status-repo]'), name: text('[data-testid=sidebar-repo-name]'),
        listed: text('[data-repo]'), page: document.body.textContent };`);
    for (const text of [shown.status, shown.name, shown.listed]) assert.ok(text.includes("gameU+202Egpj.exe"), text);
    assert.equal(await session.execute("return document.querySelector('[data-testid=sidebar-current-branch]').textContent"), "mainU+200B");
    assert.ok(shown.page.includes("mainU+200B"), "the branch list names the zero-width space");
    for (const name of ["mainU+034F", "mainU+115F", "mainU+3164", "v1.0U+FE0F", "v1.0U+2800"])
      await waitFor(session, `return document.body.textContent.includes(${JSON.stringify(name)})`, { timeout: testLimit(10000) });
    assert.ok(!/[\u200B\u202E\u034F\u115F\u3164\uFE0F\u2800]/.test(shown.page), "no hidden character is shown raw");
    await program.screenshot("hidden-characters-sidebar-and-status-bar");
  });
});

describe("a repository whose own configuration leads git elsewhere", () => {
  let program;
  let repo;
  let elsewhere;
  before(async () => {
    repo = oneCommitRepo("quorvane-e2e-redirected-");
    elsewhere = mkdtempSync(join(tmpdir(), "quorvane-e2e-elsewhere-"));
    writeFileSync(join(elsewhere, "kept.txt"), "kept\n");
    git(repo, "config", "core.worktree", elsewhere);
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: repo } });
  });
  after(async () => {
    await program?.stop();
    rmSync(repo, { recursive: true, force: true });
    rmSync(elsewhere, { recursive: true, force: true });
  });

  it("is refused when opened from the window, saying where it leads", async () => {
    const { session } = program;
    await passWelcome(session);
    await waitFor(session, "const b = document.querySelector('[aria-label=\"Add Repository\"]'); if (!b) return false; b.click(); return true;");
    const refusal = `The repository's work tree is set to '${elsewhere}' (core.worktree), not to this folder`;
    // The sidebar gives its first words; a click shows the whole refusal with the place it names.
    await waitFor(session, `return (document.querySelector('[data-testid=sidebar-error]')?.textContent ?? '') === ${JSON.stringify(`${refusal.slice(0, 40)}...`)}`,
      { timeout: testLimit(30000) });
    assert.equal(await session.execute("return document.querySelector('[data-testid=status-repo]')?.textContent ?? ''"), "No repository open");
    assert.deepEqual(readdirSync(elsewhere), ["kept.txt"]);
    await program.screenshot("redirected-repository-refused");
    const dialogs = () => (execFileSync("xwininfo", ["-root", "-tree"]).toString().match(/"Quorvane": \(/g) ?? []).length;
    const before = dialogs();
    await session.execute("document.querySelector('[data-testid=sidebar-error]').click(); return true");
    await waitUntil("the refusal's dialog to show", async () => dialogs() > before);
    mkdirSync(screenshotDir, { recursive: true });
    // The harness's screenshot shows only the page; the whole screen shows the dialog.
    execFileSync("import", ["-window", "root", join(screenshotDir, "redirected-repository-refusal-dialog.png")]);
  });
});
