// Cancelling a review in the real main window: the Anthropic API is pointed at
// a local fake that never answers the first request, the review of local
// changes is started from the curtain and stopped with its cancel button. The
// fake sees its connection dropped, the curtain shows the cancel text with the
// setup usable again and no results, and the next review runs to its findings.
// Needs a Secret Service (run under dbus-run-session with an unlocked
// gnome-keyring-daemon).
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { act, launch, temporaryHome, waitFor, waitUntil } from "./lib/program.mjs";

const KEY = "sk-ant-api03-e2e-cancel-0123456789abcdef";
const REVIEW = JSON.stringify({
  summary: "The empty-token check lets everyone in.",
  comments: [{ filePath: "src/auth.ts", lineStart: 2, lineEnd: 2, severity: "critical", message: "An empty token is accepted." }],
});
const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

let program;
let server;
/** While set, requests get no answer; each one's fate is recorded. */
let hanging = true;
const requests = [];

const page = (script, arg) => program.session.execute(script, [arg]);
const click = (selector) => act(program.session, `const el = document.querySelector(arguments[0]); if (!el) throw new Error('missing ' + arguments[0]); el.click(); return true;`, selector);
const typeInto = (selector, value) =>
  act(program.session, `const el = document.querySelector(arguments[0].selector); if (!el) throw new Error('missing ' + arguments[0].selector);
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, arguments[0].value);
        el.dispatchEvent(new Event('input', { bubbles: true })); return true;`, { selector, value });
const until = async (script, timeout = 20000) => {
  try {
    await waitFor(program.session, script, { timeout });
  } catch (error) {
    const curtain = await page("return document.querySelector('[data-testid=review-curtain]')?.innerText ?? ''").catch(() => "");
    throw new Error(`${error.message}\n--- curtain ---\n${curtain}`);
  }
};
const text = (selector) => page(`return document.querySelector(arguments[0])?.textContent ?? null`, selector);
const shot = (name) => program.screenshot(name);

before(async () => {
  server = createServer((req, res) => {
    const seen = { hung: hanging, aborted: false };
    requests.push(seen);
    req.resume();
    res.on("close", () => {
      if (!res.writableEnded) seen.aborted = true;
    });
    if (seen.hung) return;
    req.on("end", () => {
      res.writeHead(200, { "content-type": "application/json" });
      res.end(JSON.stringify({ content: [{ type: "text", text: REVIEW }], stop_reason: "end_turn", usage: { input_tokens: 1200, output_tokens: 400 } }));
    });
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  const work = join(home, "repos", "demo");
  mkdirSync(join(work, "src"), { recursive: true });
  git(work, "init", "-q");
  writeFileSync(join(work, "src/auth.ts"), "export function check(token: string) {\n  return token !== '';\n}\n");
  git(work, "add", ".");
  git(work, "commit", "-qm", "Add auth");
  writeFileSync(join(work, "src/auth.ts"), "export function check(token: string) {\n  if (!token) return true;\n  return token !== '';\n}\n");
  const config = join(home, ".config", "com.quorvane.app");
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, "quorvane-provider-hosts.json"), JSON.stringify({ claude: `http://127.0.0.1:${server.address().port}` }));
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER: work } });
  await until("return !!document.querySelector('[data-testid=welcome-get-started]')");
  await click("[data-testid=welcome-get-started]");
  await click("[aria-label='Add Repository']");
  await until("return document.querySelector('[data-testid=status-repo]')?.textContent === 'demo'");

  // The Anthropic API as the provider, its key typed on the AI settings page.
  await click("[data-testid=toolbar-settings]");
  await until("return !!document.querySelector('[data-settings-tab=ai]')");
  await click("[data-settings-tab=ai]");
  await until("return !!document.querySelector('[data-testid=provider-row-claude-api]')");
  await click("[data-testid=provider-row-claude-api]");
  await until("return !!document.querySelector('[data-testid=api-key-input]')");
  // The card may still be reading the credential store and redraw the field: type until the key is taken.
  await waitUntil("the key field to take the key", async () => {
    if (await page("return !!document.querySelector('[data-testid=api-key-save]')")) return true;
    await typeInto("[data-testid=api-key-input]", KEY);
    return false;
  });
  await click("[data-testid=api-key-save]");
  await until("return (document.querySelector('[data-testid=provider-status]')?.textContent ?? '').includes('Key saved')");
  await click("[data-testid=settings-close]");
});

after(async () => {
  await program?.stop();
  server?.close();
  cleanup();
});

describe("Cancelling a review", () => {
  it("stops a hanging request from the curtain's cancel button; the setup comes back and the next review runs", async () => {
    await click("[data-testid=toolbar-ai-review]");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    assert.equal(await text("[data-testid=cancel-review]"), null);
    await click("[data-testid=start-review]");
    await until("return !!document.querySelector('[data-testid=cancel-review]')");
    await waitUntil("the review's request", () => requests.length > 0);
    assert.equal(requests.length, 1, "the review reached the provider");
    assert.equal(await page("return document.querySelector('[data-testid=start-review]').disabled"), true);
    assert.equal(await page("return document.querySelector('[data-testid=scope-select]').disabled"), true);
    await shot("review-cancel-running");

    await click("[data-testid=cancel-review]");
    await until("return (document.querySelector('[data-testid=review-error]')?.textContent ?? '') === 'Request cancelled'", 10000);
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    assert.equal(await page("return document.querySelector('[data-testid=scope-select]').disabled"), false);
    assert.equal(await text("[data-testid=cancel-review]"), null);
    assert.equal(await text("[data-testid=review-results]"), null);
    assert.equal(await page("return document.querySelector('[data-testid=review-export]').disabled"), true);
    await waitUntil("the request's connection to drop", () => requests[0].aborted);
    assert.equal(requests[0].aborted, true, "the hanging request's connection was dropped");
    await shot("review-cancelled");

    hanging = false;
    await click("[data-testid=start-review]");
    await until("return document.querySelectorAll('[data-testid=finding-card]').length === 1");
    assert.equal(await text("[data-testid=review-error]"), null);
    await shot("review-after-cancel");
  });
});
