// The review curtain and the AI settings pages in the real main window, the
// Anthropic API pointed at a local fake through the provider host
// configuration: a key typed on the AI page (or in the custom-provider
// dialog) lands in the credential store only, a review of local changes lists
// its findings with their cost, a follow-up is answered, a fix is written to
// the working file and shows in the diff, both reports are written where the
// save dialog pointed, and the secret gate keeps a key out of what is sent.
// Needs a Secret Service (run under dbus-run-session with an unlocked
// gnome-keyring-daemon).
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync, mkdirSync } from "node:fs";
import { join } from "node:path";
import { act, launch, quietPeriod, temporaryHome, waitFor, waitUntil } from "./lib/program.mjs";

const KEY = "sk-ant-api03-e2e-only-0123456789abcdef";
const CUSTOM_KEY = "sk-custom-e2e-only-9876543210fedcba";
const SECRET = `ghp_${"Zq9Xw8Vu7T".repeat(3)}s6R5p4`;
// Key material made at run time, so no key stands in the source.
const KEY_BODY = Array.from({ length: 12 }, (_, i) => (i === 0 ? "MIIE" : "") + Buffer.alloc(48, 17 * i + 5).toString("base64").slice(i === 0 ? 4 : 0));
KEY_BODY[11] = `${KEY_BODY[11].slice(0, 20)}==`;
const KEY_BLOCK = [["-----BEGIN RSA", "PRIVATE KEY-----"].join(" "), ...KEY_BODY, "-----END RSA PRIVATE KEY-----"];
const { home, cleanup } = temporaryHome();
const env = { ...process.env, HOME: home, GIT_CONFIG_NOSYSTEM: "1" };
const git = (cwd, ...args) => execFileSync("git", args, { cwd, env, encoding: "utf8" }).trim();

const REVIEW = JSON.stringify({
  summary: "The empty-token check lets everyone in.",
  comments: [
    { filePath: "src/auth.ts", lineStart: 2, lineEnd: 2, severity: "critical", message: "An empty token is accepted: `return true` should be `return false`. <b>not bold</b>", suggestion: "```ts\n  if (!token) return false;\n```", reasoning: "Callers treat true as authenticated." },
    { filePath: "src/auth.ts", lineStart: 3, lineEnd: 3, severity: "suggestion", message: "Compare with `length > 0` for clarity." },
  ],
});

let program;
let work;
let server;
let answerFile;
/** What the next native open or save dialog answers. */
const answerDialogs = (path) => writeFileSync(answerFile, path);
const bodies = [];
const replies = [];
const localRequests = [];

const page = (script, arg) => program.session.execute(script, [arg]);
const click = (selector) => act(program.session, `const el = document.querySelector(arguments[0]); if (!el) throw new Error('missing ' + arguments[0]); el.click(); return true;`, selector);
const typeInto = (selector, value) =>
  act(program.session, `const el = document.querySelector(arguments[0].selector); if (!el) throw new Error('missing ' + arguments[0].selector);
        const proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
        Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, arguments[0].value);
        el.dispatchEvent(new Event('input', { bubbles: true })); return true;`, { selector, value });
const until = async (script) => {
  try {
    await waitFor(program.session, script, { timeout: 20000 });
  } catch (error) {
    const curtain = await page("return document.querySelector('[data-testid=review-curtain]')?.innerText ?? ''").catch(() => "");
    throw new Error(`${error.message}\n--- curtain ---\n${curtain}`);
  }
};
const openSettings = async (tab) => {
  if (!(await page("return !!document.querySelector('[data-testid=settings-modal]')"))) await click("[data-testid=toolbar-settings]");
  await until("return !!document.querySelector('[data-testid=settings-modal]')");
  await click(`[data-settings-tab=${tab}]`);
  await until(`return !!document.querySelector('[data-testid=settings-page-${tab}]')`);
};
const closeSettings = () => click("[data-testid=settings-close]");
const curtainOpen = () => page("return document.querySelector('[data-testid=toolbar-ai-review]')?.getAttribute('aria-pressed') === 'true'");
const openCurtain = async () => {
  if (!(await curtainOpen())) await click("[data-testid=toolbar-ai-review]");
  await until("return !!document.querySelector('[data-testid=review-curtain]')");
};
const text = (selector) => page(`return document.querySelector(arguments[0])?.textContent ?? ''`, selector);
const shot = async (name) => {
  await program.screenshot(name);
};

/** A repository under ~/repos whose src/auth.ts has an uncommitted check that lets an empty token in. */
function authRepository(name) {
  const dir = join(home, "repos", name);
  mkdirSync(join(dir, "src"), { recursive: true });
  git(dir, "init", "-q");
  writeFileSync(join(dir, "src/auth.ts"), "export function check(token: string) {\n  return token !== '';\n}\n");
  git(dir, "add", ".");
  git(dir, "commit", "-qm", "Add auth");
  writeFileSync(join(dir, "src/auth.ts"), "export function check(token: string) {\n  if (!token) return true;\n  return token !== '';\n}\n");
  return dir;
}

function filesUnder(dir) {
  let out = [];
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    const info = statSync(path, { throwIfNoEntry: false });
    if (!info) continue;
    if (info.isDirectory()) out = out.concat(filesUnder(path));
    else if (info.isFile()) out.push(path);
  }
  return out;
}

before(async () => {
  server = createServer((req, res) => {
    let body = "";
    req.on("data", (c) => (body += c));
    req.on("end", () => {
      bodies.push(body);
      if (process.env.SHOW_BODIES) console.log("BODY", req.headers["content-length"], JSON.stringify(body.slice(0, 80)));
      const reply = replies.shift() ?? "Because callers treat `true` as signed in.";
      res.writeHead(200, { "content-type": "application/json" });
      // A local model server speaks chat completions; the Anthropic fake answers everything else.
      if (req.url === "/v1/chat/completions") {
        localRequests.push({ authorization: req.headers.authorization ?? null, body });
        res.end(JSON.stringify({ choices: [{ message: { role: "assistant", content: reply }, finish_reason: "stop" }], usage: { prompt_tokens: 900, completion_tokens: 300, total_tokens: 1200 } }));
        return;
      }
      res.end(JSON.stringify({ content: [{ type: "text", text: reply }], stop_reason: "end_turn", usage: { input_tokens: 1200, output_tokens: 400 } }));
    });
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  writeFileSync(join(home, ".gitconfig"), "[user]\n\tname = Tester\n\temail = tester@example.com\n[init]\n\tdefaultBranch = main\n");
  work = authRepository("demo");
  const config = join(home, ".config", "com.quorvane.app");
  mkdirSync(config, { recursive: true });
  writeFileSync(join(config, "quorvane-provider-hosts.json"), JSON.stringify({ claude: `http://127.0.0.1:${server.address().port}` }));
  answerFile = join(home, "dialog-answer");
  answerDialogs(work);
  program = await launch({ home, env: { QUORVANE_E2E_DIALOG_ANSWER_FILE: answerFile } });
  await until("return !!document.querySelector('[data-testid=welcome-get-started]')");
  await click("[data-testid=welcome-get-started]");
  await click("[aria-label='Add Repository']");
  await until("return document.querySelector('[data-testid=status-repo]')?.textContent === 'demo'");
});

after(async () => {
  await program?.stop();
  server?.close();
  cleanup();
});

describe("AI review views", () => {
  it("keeps a key typed on the AI page, and one typed in the custom-provider dialog, in the credential store and nowhere in HOME", async () => {
    await openSettings("ai");
    await until("return !!document.querySelector('[data-testid=provider-row-claude-api]')");
    await click("[data-testid=provider-row-claude-api]");
    await until("return !!document.querySelector('[data-testid=api-key-input]')");
    await typeInto("[data-testid=api-key-input]", `  ${KEY} `);
    await until("return !!document.querySelector('[data-testid=api-key-save]')");
    await click("[data-testid=api-key-save]");
    await until("return (document.querySelector('[data-testid=provider-status]')?.textContent ?? '').includes('Key saved')");
    const stored = await program.call("get_api_key", { provider: "claude" });
    assert.deepEqual(stored, { ok: true, value: KEY });
    await shot("ai-settings-page");

    // The effort of the active provider, in custom mode.
    await click("[data-testid=effort-custom]");
    await until("return !!document.querySelector('[data-testid=tunable-maxTurns]')");
    await page("document.querySelector('[data-testid=tunables-panel]').scrollIntoView(); return true");
    await shot("ai-settings-effort-custom");
    await click("[data-testid=effort-balanced]");

    // A custom provider through its dialog; it stays inactive, so the review below uses Claude.
    await click("[data-testid=add-custom-provider]");
    await until("return !!document.querySelector('[data-testid=custom-provider-dialog]')");
    await typeInto("[data-testid=cp-name]", "Team gateway");
    await typeInto("[data-testid=cp-url]", "https://gateway.example.com/openai/v1");
    await typeInto("[data-testid=cp-key]", CUSTOM_KEY);
    await typeInto("[data-testid=cp-model]", "llama-3.1-70b-versatile");
    await shot("custom-provider-dialog");
    await click("[data-testid=cp-format-raw]");
    await shot("custom-provider-dialog-raw");
    await click("[data-testid=cp-format-openai]");
    await click("[data-testid=cp-save]");
    await until("return !document.querySelector('[data-testid=custom-provider-dialog]') && !!document.querySelector('[data-testid=custom-providers]')");
    const id = await page("return document.querySelector('[data-provider-id]').getAttribute('data-provider-id')");
    assert.deepEqual(await program.call("get_api_key", { provider: `custom:${id}` }), { ok: true, value: CUSTOM_KEY });
    // Active, its box holds its effort; then back to Claude for the review below.
    await click(`[data-provider-id="${id}"] [data-testid=custom-provider-activate]`);
    await until(`return document.querySelector('[data-provider-id="${id}"] [data-testid=custom-provider-state]')?.textContent === 'Active'`);
    await page("document.querySelector('[data-testid=custom-providers]').scrollIntoView(); return true");
    await shot("ai-settings-custom-providers");
    await click("[data-testid=provider-row-claude-api]");
    await until("return !!document.querySelector('[data-testid=active-provider-card]')");
    await closeSettings();

    await quietPeriod(1500);
    const leaked = filesUnder(home).filter((f) => !f.startsWith(work) && [KEY, CUSTOM_KEY].some((k) => readFileSync(f).includes(k)));
    assert.deepEqual(leaked, []);
  });

  it("reviews local changes: findings with cost, a follow-up answered, a fix applied and shown in the diff", async () => {
    await openCurtain();
    replies.push(REVIEW);
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    await shot("review-curtain-setup");
    await click("[data-testid=start-review]");
    await until("return document.querySelectorAll('[data-testid=finding-card]').length === 2");
    assert.match(await text("[data-testid=usage-panel]"), /1\.6K tokens · <\$0\.01/);
    assert.match(await text("[data-testid=finding-card]"), /<b>not bold<\/b>/);
    assert.equal(await page("return document.querySelector('[data-testid=review-results] b')?.textContent ?? null"), null);
    await shot("review-curtain-results");

    await typeInto("[data-testid=chat-input]", "Why is this critical?");
    await click("[data-testid=chat-send]");
    await until("return !!document.querySelector('[data-testid=chat-assistant]')");
    assert.match(JSON.stringify(JSON.parse(bodies.at(-1))), /Why is this critical\?/);
    await shot("review-curtain-chat");

    await click("[data-testid=finding-apply]");
    await until("const b = document.querySelector('[data-testid=apply-fix-apply]'); return !!b && !b.disabled");
    await shot("apply-fix-dialog");
    await click("[data-testid=apply-fix-apply]");
    await until("return !document.querySelector('[data-testid=apply-fix-dialog]')");
    assert.match(readFileSync(join(work, "src/auth.ts"), "utf8"), /if \(!token\) return false;/);
    assert.match(git(work, "diff"), /\+  if \(!token\) return false;/);
    await shot("review-curtain-fix-applied");

    // The working-tree panel's diff of the file shows the fix.
    await click("[data-testid=toolbar-ai-review]");
    await until("return !document.querySelector('[data-testid=review-curtain]') || document.querySelector('[data-testid=toolbar-ai-review]').getAttribute('aria-pressed') === 'false'");
    await click("[data-tab=local]");
    await click('[data-file="src/auth.ts"]');
    await until("return (document.querySelector('[data-testid=local-diff-pane]')?.textContent ?? '').includes('if (!token) return false;')");
    await shot("local-changes-after-fix");
    await openCurtain();
  });

  it("writes the HTML and then the Markdown report where the save dialog pointed", async () => {
    mkdirSync(join(home, "exports"), { recursive: true });
    const waitFile = async (file) => {
      await waitUntil(`${file} to be written`, () => statSync(file, { throwIfNoEntry: false }));
      return readFileSync(file, "utf8");
    };
    const htmlFile = join(home, "exports", "Review-demo.html");
    answerDialogs(htmlFile);
    await click("[data-testid=review-export]");
    const html = await waitFile(htmlFile);
    assert.match(html, /<title>AI Code Review Summary<\/title>/);
    assert.match(html, /&lt;b&gt;not bold&lt;\/b&gt;/);

    const mdFile = join(home, "exports", "Review-demo.md");
    answerDialogs(mdFile);
    await click("[data-testid=review-export]");
    const markdown = await waitFile(mdFile);
    assert.match(markdown, /^# Code Review Report\n\n\*\*Generated:\*\* .+\n\*\*Repository:\*\* demo\n\*\*Branch:\*\* main\n/);
    assert.match(markdown, /### 🔴 CRITICAL — src\/auth\.ts:2\n\nAn empty token is accepted/);
    assert.match(markdown, /- \*\*Total Comments:\*\* 2\n- \*\*Critical:\*\* 1\n/);
    assert.equal(await page("return document.querySelector('[data-testid=review-error]')?.textContent ?? null"), null);
  });

  it("reviews through a local model server added in the custom-provider dialog, over plain http and without a key", async () => {
    await click("[data-testid=toolbar-ai-review]");
    await openSettings("ai");
    await click("[data-testid=add-custom-provider]");
    await until("return !!document.querySelector('[data-testid=custom-provider-dialog]')");
    await click("[data-testid=cp-format-local]");
    await typeInto("[data-testid=cp-name]", "Local llama");
    await typeInto("[data-testid=cp-url]", `http://127.0.0.1:${server.address().port}/v1/`);
    await typeInto("[data-testid=cp-model]", "llama3.1:70b");
    await click("[data-testid=cp-save]");
    await until("return !document.querySelector('[data-testid=custom-provider-dialog]')");
    const id = await page("return [...document.querySelectorAll('[data-provider-id]')].find((el) => el.textContent.includes('Local llama')).getAttribute('data-provider-id')");
    await click(`[data-provider-id="${id}"] [data-testid=custom-provider-activate]`);
    await closeSettings();

    await openCurtain();
    await click("[data-testid=setup-edit]");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    replies.push(REVIEW);
    await click("[data-testid=start-review]");
    await until("return document.querySelectorAll('[data-testid=finding-card]').length === 2");
    assert.equal(localRequests.length, 1);
    assert.equal(localRequests[0].authorization, null);
    assert.equal(JSON.parse(localRequests[0].body).model, "llama3.1:70b");
    assert.match(await text("[data-testid=usage-panel]"), /1\.2K tokens/);
    await shot("review-curtain-local-provider");

    await click("[data-testid=toolbar-ai-review]");
    await openSettings("ai");
    await click("[data-testid=provider-row-claude-api]");
    await until("return !!document.querySelector('[data-testid=active-provider-card]')");
    await closeSettings();
  });

  it("warns in the working-tree panel, stops at the secret gate, and Redact & Review sends no secret", async () => {
    writeFileSync(join(work, ".env"), `GITHUB_TOKEN=${SECRET}\n`);
    mkdirSync(join(work, "deploy"), { recursive: true });
    writeFileSync(join(work, "deploy/key.pem"), ["# deploy key", ...KEY_BLOCK, "# end of file", ""].join("\n"));
    git(work, "add", ".env", "deploy/key.pem");
    // A file git neither tracks nor ignores holds a plain password: the panel lists it too.
    mkdirSync(join(work, "config"), { recursive: true });
    writeFileSync(join(work, "config/db.ini"), "[database]\npassword = correcthorsebattery\n");
    // Opening the repository again reloads its status, which runs the scanner.
    await click("[data-testid=toolbar-ai-review]");
    answerDialogs(work);
    await click("[aria-label='Add Repository']");
    await click("[data-tab=local]");
    await until("return (document.querySelector('[data-testid=secret-findings-panel]')?.textContent ?? '').includes('3 potential secrets detected in your changes')");
    await click("[data-testid=secret-findings-panel] button");
    await until("return !!document.querySelector('[data-testid=secret-finding-row]')");
    assert.match(await text("[data-testid=secret-finding-row]"), /\.env:1GitHub Personal Access Token:••••••/);
    assert.match(await text("[data-testid=secret-findings-panel]"), /config\/db\.ini:2/);
    assert.ok(!(await text("[data-testid=secret-findings-panel]")).includes(SECRET));
    await shot("local-changes-secret-findings");
    rmSync(join(work, "config"), { recursive: true });

    await openCurtain();
    // The last review's setup is folded away above its results; open it for a new review.
    await click("[data-testid=setup-edit]");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    const before = bodies.length;
    await click("[data-testid=start-review]");
    await until("return !!document.querySelector('[data-testid=secret-gate]')");
    assert.equal(bodies.length, before);
    const gate = await text("[data-testid=secret-gate]");
    assert.ok(!gate.includes(SECRET));
    for (const line of KEY_BODY) assert.ok(!gate.includes(line));
    assert.match(gate, /deploy\/key\.pem:2-15 · RSA Private Key · MIIE\.\.\.==/);
    // Each finding opens on the exact text that would be sent around it.
    await page("document.querySelectorAll('[data-testid=gate-finding] summary').forEach((s) => s.click())");
    await until("return document.querySelectorAll('[data-testid=gate-preview]').length === 2");
    assert.match(await text("[data-testid=gate-preview]"), /\[REDACTED-SECRET\]/);
    await shot("review-secret-gate");
    replies.push(REVIEW);
    await click("[data-testid=redact-and-review]");
    await until("return document.querySelectorAll('[data-testid=finding-card]').length > 0");
    assert.equal(bodies.length, before + 1);
    // The request is the real one (the diff is in it), only the values are gone: the whole key block.
    const sent = JSON.stringify(JSON.parse(bodies.at(-1)));
    assert.match(sent, /GITHUB_TOKEN=/);
    assert.match(sent, /# end of file/);
    assert.ok(!sent.includes(SECRET));
    for (const line of KEY_BODY) assert.ok(!sent.includes(line), line);
    assert.match(await text("[data-testid=review-redacted]"), /Secrets redacted before sending: 2/);
    await shot("review-redacted-results");

    // An answer that is not a review is a failure, with the answer one click away.
    await click("[data-testid=setup-edit]");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    await click("[data-testid=start-review]");
    await until("return !!document.querySelector('[data-testid=secret-gate]')");
    replies.push("I looked at the change and it seems fine overall, but I ran out of room before writing the JSON");
    await click("[data-testid=redact-and-review]");
    await until("return !!document.querySelector('[data-testid=review-error-details]')");
    assert.match(await text("[data-testid=review-error]"), /could not be read as a review/);
    assert.ok(!(await page("return document.body.textContent")).includes("No issues found"));
    await click("[data-testid=review-error-details] summary");
    await shot("review-failed-unreadable");
  });

  it("stops at the gate for the common forms, and a review past a dismissed finding says what went out unredacted", async () => {
    const aws = ["wJalrXUtnFEMI/K7MDENG/", "bPxRfiCYzEXAMPLEKE"].join("");
    const jsonPass = ["ChatJson", "Pass#77x"].join("");
    const apiKey = ["AbCdEf", "0123456789GhIjKlMn"].join("");
    const redisPass = ["R3dis", "Pass"].join("");
    writeFileSync(join(work, ".env"), `GITHUB_TOKEN=${SECRET}\nAWS_SECRET_ACCESS_KEY=${aws}\n`);
    writeFileSync(join(work, "config.json"), `{"password": "${jsonPass}", "apiKey": "${apiKey}", "cache": "redis://:${redisPass}@cache:6379"}\n`);
    git(work, "add", ".env", "config.json");
    await click("[data-testid=toolbar-ai-review]");
    answerDialogs(work);
    await click("[aria-label='Add Repository']");
    await click("[data-tab=local]");
    // Once the repository has opened again, its scan of the changes counts the new files' findings too.
    await until(
      "return !document.querySelector(\"[aria-label='Add Repository']\").disabled && (document.querySelector('[data-testid=secret-findings-panel]')?.textContent ?? '').includes('6 potential secrets detected in your changes')",
    );
    if (!(await page("return !!document.querySelector('[data-testid=secret-finding-row]')"))) await click("[data-testid=secret-findings-panel] button");
    await until("return !!document.querySelector('[data-testid=secret-finding-row]')");
    // The user calls the token a false positive.
    await page(
      "[...document.querySelectorAll('[data-testid=secret-finding-row]')].find((r) => r.textContent.includes('GitHub Personal Access Token')).querySelector('[data-testid=secret-dismiss]').click(); return true;",
    );
    await until("return ![...document.querySelectorAll('[data-testid=secret-finding-row]')].some((r) => r.textContent.includes('GitHub Personal Access Token'))");

    await openCurtain();
    if (await page("return !!document.querySelector('[data-testid=setup-edit]')")) await click("[data-testid=setup-edit]");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    const before = bodies.length;
    await click("[data-testid=start-review]");
    await until("return !!document.querySelector('[data-testid=secret-gate]')");
    const gate = await text("[data-testid=gate-findings]");
    for (const name of ["AWS Secret Access Key", "Hardcoded Password", "Generic API Key", "Credentials in URL", "RSA Private Key"]) assert.ok(gate.includes(name), `${name} in ${gate}`);
    assert.ok(!gate.includes("GitHub Personal Access Token"));
    // The dismissed token is listed apart, before anything is sent, as what will go out unredacted.
    const dismissed = await text("[data-testid=gate-dismissed]");
    assert.match(dismissed, /Will be sent unredacted, because you dismissed them as false positives:/);
    assert.match(dismissed, /\.env:1 · GitHub Personal Access Token/);
    for (const secret of [SECRET, aws, jsonPass, apiKey, redisPass]) assert.ok(!(await text("[data-testid=secret-gate]")).includes(secret), secret);
    await shot("review-secret-gate-new-forms");
    replies.push(REVIEW);
    await click("[data-testid=redact-and-review]");
    await until("return !!document.querySelector('[data-testid=review-unredacted]')");
    assert.equal(bodies.length, before + 1);
    const sent = JSON.stringify(JSON.parse(bodies.at(-1)));
    for (const secret of [aws, jsonPass, apiKey, redisPass]) assert.ok(!sent.includes(secret), secret);
    // The dismissed token did go out, and the banner says so, naming it.
    assert.ok(sent.includes(SECRET));
    assert.match(await text("[data-testid=review-unredacted]"), /Sent without redaction, because you dismissed them as false positives: GitHub Personal Access Token at \.env:1\./);
    assert.match(await text("[data-testid=review-redacted]"), /Secrets redacted before sending: \d+/);
    await shot("review-dismissed-finding-banner");

    // A reply whose comments are not a list is a failed review, not a clean one.
    await click("[data-testid=setup-edit]");
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    await click("[data-testid=start-review]");
    await until("return !!document.querySelector('[data-testid=secret-gate]')");
    replies.push('{"summary":"x","comments":"none"}');
    await click("[data-testid=redact-and-review]");
    await until("return !!document.querySelector('[data-testid=review-error-details]')");
    assert.match(await text("[data-testid=review-error]"), /could not be read as a review/);
    assert.ok(!(await page("return document.body.textContent")).includes("No issues found"));
    git(work, "rm", "-q", "--cached", "config.json");
  });

  it("shows the profiles and rules pages of the settings dialog, the rules page with the repository's file", async () => {
    writeFileSync(join(work, ".quorvane.json"), JSON.stringify({ ignoreRules: ["Console.log in tests is fine"] }));
    await click("[data-testid=toolbar-ai-review]");
    await openSettings("profiles");
    await until("return document.querySelectorAll('[data-testid^=profile-card-]').length === 5");
    await shot("settings-profiles-page");
    await openSettings("rules");
    await until("return (document.querySelector('[data-testid=repo-rules]')?.textContent ?? '').includes('Console.log in tests is fine')");
    await shot("settings-rules-page");
    await closeSettings();
  });

  it("keeps a review with the repository it was made in: another repository shows none, and the fix goes into the reviewed one", async () => {
    const other = authRepository("other");
    const demoFile = readFileSync(join(work, "src/auth.ts"), "utf8");
    const switchTo = async (path, name) => {
      answerDialogs(path);
      await click("[aria-label='Add Repository']");
      await until(`return document.querySelector('[data-testid=status-repo]')?.textContent === '${name}'`);
    };
    await switchTo(other, "other");
    await openCurtain();
    replies.push(REVIEW);
    await until("const b = document.querySelector('[data-testid=start-review]'); return !!b && !b.disabled");
    await click("[data-testid=start-review]");
    await until("return document.querySelectorAll('[data-testid=finding-card]').length === 2");

    await switchTo(work, "demo");
    await openCurtain();
    await until("return !document.querySelector('[data-testid=finding-card]') && !!document.querySelector('[data-testid=start-review]')");
    await shot("review-panel-after-repository-switch");

    await switchTo(other, "other");
    await openCurtain();
    await until("return document.querySelectorAll('[data-testid=finding-card]').length === 2");
    await click("[data-testid=finding-apply]");
    await until("const b = document.querySelector('[data-testid=apply-fix-apply]'); return !!b && !b.disabled");
    await click("[data-testid=apply-fix-apply]");
    await until("return !document.querySelector('[data-testid=apply-fix-dialog]')");
    assert.match(readFileSync(join(other, "src/auth.ts"), "utf8"), /if \(!token\) return false;/);
    assert.equal(readFileSync(join(work, "src/auth.ts"), "utf8"), demoFile);
    await shot("review-panel-back-in-reviewed-repository");
  });
});
