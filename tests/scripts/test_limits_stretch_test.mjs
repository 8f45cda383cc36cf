// Every C++ test's time limit is its written limit times QUORVANE_TEST_SLOWNESS, read when
// ctest runs, and every test counts exit status 77 as skipped. Checked on ctest's own list of
// every test, for random slownesses; a slowness below 1 or not a number is refused.
// The build's own limits (listing each program's tests) take the slowness rounded up.
//   node test_limits_stretch_test.mjs CTEST CMAKE BUILD_DIR SOURCE_DIR
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [ctest, cmake, buildDir, sourceDir] = process.argv.slice(2);

function listed(slowness) {
  const env = { ...process.env };
  if (slowness === undefined) delete env.QUORVANE_TEST_SLOWNESS;
  else env.QUORVANE_TEST_SLOWNESS = slowness;
  const run = spawnSync(ctest, ["--test-dir", buildDir, "--show-only=json-v1"], { env, encoding: "utf8" });
  return { status: run.status, stderr: run.stderr, tests: run.status === 0 ? JSON.parse(run.stdout).tests : [] };
}
const propertiesOf = (test) => Object.fromEntries((test.properties ?? []).map((p) => [p.name, p.value]));

const base = listed(undefined);
assert.equal(base.status, 0, base.stderr);
assert.ok(base.tests.length > 10, "ctest lists the suite");
const limits = new Map(base.tests.map((t) => [t.name, propertiesOf(t).TIMEOUT]));
for (const [name, limit] of limits) {
  assert.ok(limit > 0, `${name} has a time limit`);
  assert.equal(propertiesOf(base.tests.find((t) => t.name === name)).SKIP_RETURN_CODE, 77, `${name} reports a skip`);
}

const slownesses = ["1", "3", " 2 ", "1.5"];
for (let i = 0; i < 6; i++) slownesses.push((1 + Math.random() * 9).toFixed(1 + (i % 3)));
for (const slowness of slownesses) {
  const run = listed(slowness);
  assert.equal(run.status, 0, `slowness ${slowness}: ${run.stderr}`);
  assert.equal(run.tests.length, limits.size);
  const factor = Number(slowness);
  for (const test of run.tests) {
    const expected = Math.ceil(Math.round(limits.get(test.name) * factor * 1000) / 1000);
    assert.equal(propertiesOf(test).TIMEOUT, expected, `${test.name} at slowness ${slowness}`);
  }
}

for (const refused of ["0.5", "abc", "-2", "1e3"]) {
  const run = listed(refused);
  assert.notEqual(run.status, 0, `slowness ${refused} is refused`);
  assert.match(run.stderr, /QUORVANE_TEST_SLOWNESS must be a number of at least 1/);
}
// The configure step's reading: a whole number of at least 1, the slowness rounded up.
const module = join(sourceDir, "cmake", "test_slowness.cmake");
const scratch = mkdtempSync(join(tmpdir(), "quorvane-slowness-"));
const script = join(scratch, "whole.cmake");
writeFileSync(script, `include([=[${module}]=])\nquorvane_test_slowness_whole(w)\nmessage("\${w}")\n`);
const configured = [
  ["", 1], ["1", 1], ["3", 3], [" 2 ", 2], ["2.5", 3], ["1.0", 1], ["1.", 1], ["0", 1], ["abc", 1], ["-2", 1], ["1e3", 1],
  ...Array.from({ length: 8 }, () => {
    const value = (1 + Math.random() * 20).toFixed(Math.floor(Math.random() * 4));
    return [value, Math.ceil(Number(value))];
  }),
];
for (const [slowness, whole] of configured) {
  const run = spawnSync(cmake, ["-P", script], { encoding: "utf8", env: { ...process.env, QUORVANE_TEST_SLOWNESS: slowness } });
  assert.equal(run.status, 0, `configure-time slowness "${slowness}": ${run.stderr}`);
  assert.equal(run.stderr.trim(), String(whole), `configure-time slowness "${slowness}"`);
}
rmSync(scratch, { recursive: true, force: true });
console.log(`the limits of ${limits.size} tests stretch with ${slownesses.length} slownesses`);
