// A commit git refuses because it knows no name or e-mail address, in the real
// window in German: one translated sentence that names user.name and
// user.email, git's own text behind a disclosure, the typed message kept, and
// the commit made from the window once the identity is set.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "./lib/program.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";
import { settingsHome } from "./support/settingsHome.mjs";
import { windowActions } from "./support/windowActions.mjs";

const locales = join(dirname(fileURLToPath(import.meta.url)), "../ui/i18n/locales");
const de = JSON.parse(readFileSync(join(locales, "de.json"), "utf8"));

const { home, cleanup } = settingsHome({ language: "de" });
// No identity anywhere git looks, and no guessing one from the machine's name.
const noIdentity = { GIT_AUTHOR_NAME: undefined, GIT_AUTHOR_EMAIL: undefined, GIT_COMMITTER_NAME: undefined, GIT_COMMITTER_EMAIL: undefined, EMAIL: undefined };
const env = { ...process.env, ...noIdentity, HOME: home, GIT_CONFIG_NOSYSTEM: "1", GIT_TERMINAL_PROMPT: "0" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();
const repo = join(home, "repos", "anonymous");

let program;
const { page, shot, click, typeInto, until } = windowActions(() => program);

before(async () => {
  writeFileSync(join(home, ".gitconfig"), "[init]\n\tdefaultBranch = main\n[user]\n\tuseConfigOnly = true\n");
  mkdirSync(repo, { recursive: true });
  git(repo, "init", "-q");
  writeFileSync(join(repo, "a.txt"), "a\n");
  git(repo, "add", ".");
  git(repo, "-c", "user.name=Earlier", "-c", "user.email=earlier@example.com", "commit", "-qm", "base");
  writeFileSync(join(repo, "a.txt"), "a changed\n");
  git(repo, "add", ".");
  program = await launch({ home, env: { ...noIdentity, QUORVANE_E2E_DIALOG_ANSWER: repo } });
  await openRepositoryInWindow(program.session, repo, { tab: "local", addLabel: de.sidebar.addRepository });
});

after(async () => {
  await program?.stop();
  cleanup();
});

describe("a commit without a git identity", () => {
  it("says in German what to set, keeps git's text behind details and the message typed, and commits once set", async () => {
    await until("return !!document.querySelector('[data-group] [data-file=\"a.txt\"]')");
    await typeInto("[data-testid=commit-summary]", "Meine Änderung");
    await until("return !document.querySelector('[data-testid=commit-button]').disabled");
    await click("[data-testid=commit-button]");
    await until("return !!document.querySelector('[data-testid=local-error-summary]')");

    const sentence = de.localChanges.identityUnknown;
    assert.ok(sentence.includes("user.name") && sentence.includes("user.email"));
    assert.equal(await page("return document.querySelector('[data-testid=local-error-summary]').textContent"), sentence);
    // git's own text is there, folded away under its label.
    assert.equal(await page("return document.querySelector('[data-testid=local-error-details] summary').textContent"), de.localChanges.gitMessage);
    assert.equal(await page("return document.querySelector('[data-testid=local-error-details]').open"), false);
    assert.ok((await page("return document.querySelector('[data-testid=local-error-details] pre').textContent")).includes("Please tell me who you are"));
    // Shown once, where the commit was made: the header's line does not repeat it.
    assert.equal(await page("return !!document.querySelector('[data-testid=sidebar-error]')"), false);
    assert.equal(await page("return document.querySelector('[data-testid=commit-summary]').value"), "Meine Änderung");
    assert.equal(git(repo, "log", "--format=%s"), "base");
    await until("return document.fonts.status === 'loaded'");
    await shot("identity-unknown-de");
    await page("document.querySelector('[data-testid=local-error-details]').open = true; return true;");
    await shot("identity-unknown-de-details");

    git(repo, "config", "user.name", "Jana Beispiel");
    git(repo, "config", "user.email", "jana@example.com");
    await click("[data-testid=commit-button]");
    // The tree is clean now: the box is gone with the staged change, and so is the failure.
    await until("return !!document.querySelector('[data-testid=local-placeholder]') && !document.querySelector('[data-testid=local-error]')");
    assert.equal(git(repo, "log", "-1", "--format=%s <%ae>"), "Meine Änderung <jana@example.com>");
  });
});
