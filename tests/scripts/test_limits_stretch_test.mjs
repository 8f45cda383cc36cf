// Every C++ test's time limit is its written limit times QUORVANE_TEST_SLOWNESS, read when
// ctest runs, and every test counts exit status 77 as skipped. Checked on ctest's own list of
// every test, for random slownesses; a slowness below 1 or not a number is refused.
//   node test_limits_stretch_test.mjs CTEST BUILD_DIR
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";

const [ctest, buildDir] = process.argv.slice(2);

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
console.log(`the limits of ${limits.size} tests stretch with ${slownesses.length} slownesses`);
