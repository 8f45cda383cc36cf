// The updater in the real program: check, download and install from an HTTPS
// server on 127.0.0.1 with a test authority and a minisign key made here; then
// the About page's buttons clicked through in the window, landing after the
// restart in the newer build (the test build that reports the next version).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const work = mkdtempSync(join(tmpdir(), "quorvane-e2e-update-"));
const installed = join(work, "install", "quorvane");
execFileSync("mkdir", ["-p", join(work, "install"), join(work, "site")]);
copyFileSync(join(root, "build/quorvane"), installed);
execFileSync("chmod", ["755", installed]);
process.env.QUORVANE_BINARY = installed;
const { launch, PAGE_READY, testLimit, waitFor, waitUntil } = await import("./lib/program.mjs");
const { newSession, startDriver } = await import("./lib/webdriver.mjs");
const { passWelcome } = await import("./support/mainWindow.mjs");

const sh = (cmd) => execFileSync("sh", ["-c", cmd], { cwd: work, stdio: ["ignore", "pipe", "pipe"] }).toString();
sh(`openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=Test-CA`);
sh(`openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout srv.key -out srv.csr -subj /CN=127.0.0.1`);
writeFileSync(join(work, "ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
sh(`openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem -days 2 -extfile ext`);
sh(`minisign -G -W -f -p release.pub -s release.key`);
const pubkey = readFileSync(join(work, "release.pub")).toString("base64");

const log = join(work, "server.log");
const server = spawn("sh", ["-c", `cd site && exec openssl s_server -accept 127.0.0.1:0 -cert ../srv.pem -key ../srv.key -WWW > ${log} 2>&1`], { cwd: work });
const port = await waitUntil("the update server's port", () => {
  const m = /ACCEPT 127\.0\.0\.1:(\d+)\n/.exec((() => { try { return readFileSync(log, "utf8"); } catch { return ""; } })());
  return m ? Number(m[1]) : 0;
}).catch(() => 0);
const base = `https://127.0.0.1:${port}`;
const newProgram = "#!/bin/sh\necho new\n";

function publish(version, contents, signedVersion = version) {
  const file = `quorvane-${version}`;
  writeFileSync(join(work, "site", file), contents);
  sh(`minisign -S -s release.key -m site/${file} -x site/${file}.minisig -t 'version:${signedVersion} file:${file}'`);
  const signature = readFileSync(join(work, "site", `${file}.minisig`)).toString("base64");
  writeFileSync(join(work, "site", "latest.json"), JSON.stringify({
    version, platforms: { "linux-x86_64": { url: `${base}/${file}`, signature } },
  }));
}

test.after(() => { server.kill(); rmSync(work, { recursive: true, force: true }); });

test("the program checks, refuses a bad release, then downloads, verifies and installs a good one", async () => {
  const program = await launch({ env: {
    QUORVANE_CA_BUNDLE: join(work, "ca.pem"),
    QUORVANE_TEST_UPDATE_ENDPOINT: `${base}/latest.json`,
    QUORVANE_TEST_UPDATE_PUBKEY: pubkey,
  } });
  try {
    publish("0.1.0", newProgram);
    assert.deepEqual(await program.call("plugin:updater|check", {}), { ok: true, value: null });

    publish("0.2.0", newProgram, "0.0.9");
    let found = await program.call("plugin:updater|check", {});
    assert.equal(found.value.version, "0.2.0");
    const refused = await program.call("plugin:updater|download", { rid: found.value.rid });
    assert.deepEqual(refused, { ok: false, value: "The update's signature was made for another release" });
    assert.notEqual(readFileSync(installed, "utf8").slice(0, 4), "#!/b");

    publish("0.2.0", newProgram);
    found = await program.call("plugin:updater|check", {});
    assert.deepEqual(await program.call("plugin:updater|download", { rid: found.value.rid }), { ok: true, value: null });
    assert.deepEqual(await program.call("plugin:updater|install", { rid: found.value.rid }), { ok: true, value: null });
    assert.equal(readFileSync(installed, "utf8"), newProgram);
    assert.equal(statSync(installed).mode & 0o777, 0o755);
  } finally {
    await program.stop();
  }
});

/** The same program built to report the next version, used here as the release to update to. */
function nextVersionBuild() {
  const dir = join(root, "build/next-version");
  const name = readdirSync(dir).find((f) => /^quorvane-\d+\.\d+\.\d+$/.test(f));
  assert.ok(name, "the build has no next-version program (build/next-version)");
  return { file: join(dir, name), version: name.slice("quorvane-".length) };
}

/** Serves `site/` over HTTPS, sending files slowly in small pieces so the download's progress can be watched. */
async function slowSite() {
  const site = createServer({ key: readFileSync(join(work, "srv.key")), cert: readFileSync(join(work, "srv.pem")) }, (request, response) => {
    let body;
    try {
      body = readFileSync(join(work, "site", new URL(request.url, "https://127.0.0.1").pathname.slice(1)));
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Length": body.length });
    const piece = Math.ceil(body.length / 40);
    let at = 0;
    const next = () => {
      if (response.destroyed) return;
      if (at >= body.length) return response.end();
      response.write(body.subarray(at, (at += piece)));
      setTimeout(next, 40);
    };
    next();
  });
  await new Promise((r) => site.listen(0, "127.0.0.1", r));
  return site;
}

test("the About page checks, downloads with its progress shown, installs and restarts into the new version", async () => {
  copyFileSync(join(root, "build/quorvane"), installed);
  const next = nextVersionBuild();
  const site = await slowSite();
  const siteBase = `https://127.0.0.1:${site.address().port}`;
  // The release is made as a release is: the release script signs the package and writes the manifest.
  execFileSync(join(root, "scripts/release"), [
    "--secret-key", join(work, "release.key"), "--base-url", siteBase, "--out", join(work, "site"),
    "--program", next.file, "--version", next.version,
  ], { stdio: ["ignore", "pipe", "pipe"] });
  const manifest = JSON.parse(readFileSync(join(work, "site", "latest.json"), "utf8"));
  assert.equal(manifest.platforms["linux-x86_64"].url, `${siteBase}/quorvane-${next.version}`);
  const program = await launch({ env: {
    QUORVANE_CA_BUNDLE: join(work, "ca.pem"),
    QUORVANE_TEST_UPDATE_ENDPOINT: `${siteBase}/latest.json`,
    QUORVANE_TEST_UPDATE_PUBKEY: pubkey,
  } });
  let attached;
  try {
    const { session } = program;
    const current = (await program.call("plugin:app|version")).value;
    assert.notEqual(current, next.version);
    const openAbout = async (page) => {
      await page.execute("document.querySelector('[data-testid=toolbar-settings]').click(); return true");
      await waitFor(page, "return !!document.querySelector('[data-settings-tab=about]')");
      await page.execute("document.querySelector('[data-settings-tab=about]').click(); return true");
      await waitFor(page, "return document.querySelector('[data-testid=app-version]')?.textContent !== '—'");
      return page.execute("return document.querySelector('[data-testid=app-version]').textContent");
    };
    await passWelcome(session);
    assert.equal(await openAbout(session), current);

    await session.execute("document.querySelector('[data-testid=check-updates]').click(); return true");
    const install = "[...document.querySelectorAll('[data-testid=about-page] button')].find((b) => b.textContent.includes('Install & restart'))";
    await waitFor(session, `return !!${install}`, { timeout: 30000 });
    assert.ok(await session.execute(`return document.querySelector('[data-testid=about-page]').textContent.includes('Update available: ${next.version}')`));
    await program.screenshot("updater-about-available");

    const pid = program.programPid();
    const runningBefore = statSync(`/proc/${pid}/exe`).ino;
    await session.execute(`${install}.click(); return true`);
    const percent = await waitFor(session, "return /\\d+%/.exec(document.querySelector('[data-testid=update-progress]')?.textContent ?? '')?.[0]", { timeout: 30000 });
    assert.match(percent, /^\d+%$/);
    await program.screenshot("updater-about-downloading");

    // The restart replaces the process image in place: same process, the installed new file.
    const landed = async () => {
      for (const end = Date.now() + testLimit(60000); Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
        try {
          const running = statSync(`/proc/${pid}/exe`).ino;
          if (running !== runningBefore && running === statSync(installed).ino) return true;
        } catch {
          // the process is between images
        }
      }
      return false;
    };
    assert.equal(await landed(), true, "the program did not restart into the installed update");
    assert.deepEqual(readFileSync(installed), readFileSync(next.file));

    // The restarted program serves the same inspector address; a second driver attaches to it.
    const inspector = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0").find((e) => e.startsWith("WEBKIT_INSPECTOR_SERVER="));
    const driver = await startDriver(process.env, [`--target=${inspector.split("=")[1]}`]);
    let page;
    for (const end = Date.now() + testLimit(30000); !page; await new Promise((r) => setTimeout(r, 200))) {
      try {
        page = await newSession(driver.base, installed, ["--automation"]);
      } catch (error) {
        if (Date.now() > end) throw new Error(`${error.message}\n${driver.log()}`);
      }
    }
    attached = { driver, page };
    await waitFor(page, PAGE_READY, { timeout: 30000 });
    assert.equal(await waitFor(page, "return !document.querySelector('[data-testid=welcome-dialog]') && !!document.querySelector('[data-testid=toolbar-settings]')"), true);
    assert.equal(await openAbout(page), next.version);
    mkdirSync(join(root, "build/e2e-screenshots"), { recursive: true });
    writeFileSync(join(root, "build/e2e-screenshots/updater-about-restarted.png"), await page.screenshot());
  } finally {
    if (attached) {
      await attached.page.delete();
      attached.driver.process.kill();
    }
    await program.stop();
    site.close();
  }
});
