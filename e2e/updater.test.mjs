// The updater in the real program: check, download and install from an HTTPS
// server on 127.0.0.1 with a test authority and a minisign key made here.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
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
const { launch } = await import("./lib/program.mjs");

const sh = (cmd) => execFileSync("sh", ["-c", cmd], { cwd: work, stdio: ["ignore", "pipe", "pipe"] }).toString();
sh(`openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=Test-CA`);
sh(`openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout srv.key -out srv.csr -subj /CN=127.0.0.1`);
writeFileSync(join(work, "ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
sh(`openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem -days 2 -extfile ext`);
sh(`minisign -G -W -f -p release.pub -s release.key`);
const pubkey = readFileSync(join(work, "release.pub")).toString("base64");

const log = join(work, "server.log");
const server = spawn("sh", ["-c", `cd site && exec openssl s_server -accept 127.0.0.1:0 -cert ../srv.pem -key ../srv.key -WWW > ${log} 2>&1`], { cwd: work });
let port = 0;
for (let i = 0; i < 200 && !port; i++) {
  const m = /ACCEPT 127\.0\.0\.1:(\d+)\n/.exec((() => { try { return readFileSync(log, "utf8"); } catch { return ""; } })());
  if (m) port = Number(m[1]);
  else await new Promise((r) => setTimeout(r, 25));
}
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

test("the program checks, refuses a bad release, then downloads, verifies and installs a good one", async (t) => {
  t.after(() => { server.kill(); rmSync(work, { recursive: true, force: true }); });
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
