// scripts/test counts each suite from what it wrote: a skipped test is never counted as passed,
// and each skip keeps its reason.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ctestCounts, formatCounts, tapCounts, vitestCounts } from "../../tools/test_counts.mjs";

const gtestSkip = (name, reason) => `Note: Google Test filter = ${name}
[ RUN      ] ${name}
../tests/uasset/real_packages_test.cpp:44: Skipped
${reason}
[  SKIPPED ] ${name} (0 ms)
[  PASSED  ] 0 tests.
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] ${name}
`;

test("ctest's report: passed, failed, timed out, not built, skipped with Google Test's reason, disabled", () => {
  const xml = `<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="7" failures="2" disabled="1" skipped="3">
	<testcase name="A.passes" classname="A.passes" time="0.1" status="run">
		<system-out>[  PASSED  ] 1 test.</system-out>
	</testcase>
	<testcase name="A.fails" classname="A.fails" time="0.1" status="fail">
		<failure message=""/>
		<system-out>[  FAILED  ] A.fails</system-out>
	</testcase>
	<testcase name="A.hangs" classname="A.hangs" time="300" status="fail">
		<failure message="Timeout"/>
	</testcase>
	<testcase name="Real.one" classname="Real.one" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>${gtestSkip("Real.one", 'no packages at "/x/../shared" &amp; none &lt;here&gt;')}</system-out>
	</testcase>
	<testcase name="Real.two" classname="Real.two" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>${gtestSkip("Real.two", 'no packages at "/x/../shared" &amp; none &lt;here&gt;')}</system-out>
	</testcase>
	<testcase name="A.off" classname="A.off" time="0" status="disabled"/>
	<testcase name="A.unbuilt" classname="A.unbuilt" time="0" status="notrun">
		<skipped message="Unable to find executable"/>
		<system-out>Unable to find executable: /build/tests/tests_a</system-out>
	</testcase>
</testsuite>`;
  const counts = ctestCounts(xml);
  assert.deepEqual({ ...counts, skipped: counts.skipped.length }, { passed: 1, failed: 3, skipped: 3 });
  assert.equal(
    formatCounts(counts),
    '1 3 3\nno packages at "/x/../shared" & none <here>\tReal.one; Real.two\ndisabled\tA.off',
  );
  assert.equal(ctestCounts("Errors while running CTest"), null);
});

test("node's test runner, run for real: a skipped suite, a skip inside a test and a todo are skipped, each with its reason", () => {
  const dir = mkdtempSync(join(tmpdir(), "quorvane-counts-"));
  try {
    const file = join(dir, "sample.test.mjs");
    writeFileSync(
      file,
      `import { describe, it, test } from "node:test";
       describe("needs packages", { skip: "no packages here" }, () => { it("a", () => {}); it("b", () => {}); });
       describe("runs", () => { it("passes", () => {}); it("cannot here", (t) => t.skip("no chattr")); });
       test("fails", () => { throw new Error("no"); });
       test("later", { todo: "not built yet" }, () => {});
       test("plain skip", { skip: true }, () => {});`,
    );
    // A run of its own, not a part of this one (which NODE_TEST_CONTEXT would make it).
    const { NODE_TEST_CONTEXT, ...env } = process.env;
    const run = spawnSync(process.execPath, ["--test", "--test-reporter=tap", file], { encoding: "utf8", env });
    const once = tapCounts(run.stdout);
    assert.equal(once.passed, 1);
    assert.equal(once.failed, 1);
    assert.deepEqual(once.skipped, [
      { name: "needs packages", reason: "no packages here" },
      { name: "cannot here", reason: "no chattr" },
      { name: "later", reason: "to do: not built yet" },
      { name: "plain skip", reason: "no reason given" },
    ]);
    // The end-to-end runner prints one such report per file: they add up.
    const twice = tapCounts(run.stdout + run.stdout);
    assert.deepEqual([twice.passed, twice.failed, twice.skipped.length], [2, 2, 8]);
    assert.equal(tapCounts("node: bad option"), null);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("vitest's report: skipped and todo tests are named, a file that did not load is a failure", () => {
  const report = {
    testResults: [
      {
        name: "/repo/ui/a.test.ts",
        status: "passed",
        assertionResults: [
          { fullName: "a works", status: "passed" },
          { fullName: "a real back-end", status: "skipped" },
          { fullName: "a later", status: "todo" },
        ],
      },
      { name: "/repo/ui/b.test.ts", status: "failed", message: "Cannot find module", assertionResults: [] },
      { name: "/repo/ui/c.test.ts", status: "failed", assertionResults: [{ fullName: "c", status: "failed" }, { fullName: "d", status: "failed" }] },
    ],
  };
  const counts = vitestCounts(JSON.stringify(report), "/repo");
  assert.deepEqual([counts.passed, counts.failed], [1, 3]);
  assert.deepEqual(counts.skipped.map((s) => s.name), ["ui/a.test.ts > a real back-end", "ui/a.test.ts > a later"]);
  assert.equal(vitestCounts("not json"), null);
});
