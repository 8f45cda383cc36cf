// Reads what one test suite wrote and prints its counts for scripts/test:
//
//   node tools/test_counts.mjs ctest|tap|vitest|fuzz FILE
//
// The first line is "PASSED FAILED SKIPPED"; each further line names skipped tests that share
// one reason: "REASON<TAB>NAME; NAME; ...". Nothing is printed when no counts can be read
// from the file (the suite did not get as far as reporting), and the caller counts that as a
// failure. ctest's FILE is its JUnit report (--output-junit), vitest's its JSON report; tap and
// fuzz read the suite's own output.
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const stripColours = (text) => text.replace(/\x1b\[[0-9;]*m/g, "");

const xmlText = (text) =>
  text.replace(/&(lt|gt|quot|apos|amp|#(\d+)|#x([0-9a-fA-F]+));/g, (_, name, dec, hex) =>
    dec ? String.fromCodePoint(Number(dec)) : hex ? String.fromCodePoint(parseInt(hex, 16)) : { lt: "<", gt: ">", quot: '"', apos: "'", amp: "&" }[name],
  );

/** What Google Test printed after "Skipped" (GTEST_SKIP's message), or null. */
function gtestSkipReason(output) {
  const match = /:\d+: Skipped\n([\s\S]*?)\n*\[  SKIPPED \]/.exec(output);
  return match && match[1].trim() ? match[1].trim().replace(/\s*\n\s*/g, " ") : null;
}

/**
 * ctest's JUnit report: each testcase passed (run), failed (fail, or notrun because it could not
 * start), was skipped by the test itself (notrun with a SKIP_ message) or disabled.
 */
export function ctestCounts(xml) {
  if (!/<testsuite[\s>]/.test(xml)) return null;
  const counts = { passed: 0, failed: 0, skipped: [] };
  for (const [, attributes, body = ""] of xml.matchAll(/<testcase\b([^>]*?)(?:\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const name = xmlText(/\bname="([^"]*)"/.exec(attributes)?.[1] ?? "?");
    const status = /\bstatus="([^"]*)"/.exec(attributes)?.[1];
    const message = xmlText(/<skipped message="([^"]*)"/.exec(body)?.[1] ?? "");
    // A test ctest could not start ("Unable to find executable") did not run either, but that is a failure.
    const skippedByTest = status === "disabled" || (status === "notrun" && message.startsWith("SKIP_"));
    if (status === "run") counts.passed++;
    else if (skippedByTest) {
      const output = xmlText(/<system-out>([\s\S]*?)<\/system-out>/.exec(body)?.[1] ?? "");
      counts.skipped.push({ name, reason: gtestSkipReason(output) ?? (status === "disabled" ? "disabled" : "skipped without a reason") });
    } else counts.failed++;
  }
  return counts;
}

/**
 * node's test runner in TAP form, one or more runs: "# pass N" and "# fail N" / "# cancelled N"
 * lines are summed, and every "ok ... # SKIP reason" or "# TODO" line is a skipped test, a
 * skipped suite among them (node does not count the tests of a skipped suite at all).
 */
export function tapCounts(text) {
  const counts = { passed: 0, failed: 0, skipped: [] };
  let seen = false;
  for (const line of stripColours(text).split("\n")) {
    let match;
    if ((match = /^(?:# |ℹ )pass (\d+)$/.exec(line))) {
      counts.passed += Number(match[1]);
      seen = true;
    } else if ((match = /^(?:# |ℹ )(?:fail|cancelled) (\d+)$/.exec(line))) counts.failed += Number(match[1]);
    else if ((match = /^\s*(?:not )?ok \d+ - (.*?) # (SKIP|TODO)\b\s*(.*)$/i.exec(line)))
      counts.skipped.push({ name: match[1], reason: (match[2].toUpperCase() === "TODO" ? "to do: " : "") + (match[3] || "no reason given") });
  }
  return seen ? counts : null;
}

/** vitest's JSON report; a file that failed outside its tests (it did not load) is one failure. */
export function vitestCounts(json, root = "") {
  let report;
  try {
    report = JSON.parse(json);
  } catch {
    return null;
  }
  if (!Array.isArray(report.testResults)) return null;
  const counts = { passed: 0, failed: 0, skipped: [] };
  for (const file of report.testResults) {
    const where = root && file.name.startsWith(root) ? file.name.slice(root.length).replace(/^\//, "") : file.name;
    let failedHere = 0;
    for (const test of file.assertionResults) {
      if (test.status === "passed") counts.passed++;
      else if (test.status === "failed") failedHere++;
      else counts.skipped.push({ name: `${where} > ${test.fullName}`, reason: test.status === "todo" ? "to do" : "skipped by its file (skip, skipIf or only)" });
    }
    counts.failed += failedHere || (file.status === "failed" ? 1 : 0);
  }
  return counts;
}

/** scripts/fuzz: one "no finding" or "FAILED" line per target. */
export function fuzzCounts(text) {
  const counts = { passed: 0, failed: 0, skipped: [] };
  let seen = false;
  for (const line of stripColours(text).split("\n")) {
    if (/^fuzz: .*: no finding/.test(line)) counts.passed++, (seen = true);
    else if (/^fuzz: .*: FAILED/.test(line)) counts.failed++, (seen = true);
  }
  return seen ? counts : null;
}

/** The printed form: counts, then one line per reason with the tests it skipped. */
export function formatCounts(counts) {
  if (!counts) return "";
  const byReason = new Map();
  for (const { name, reason } of counts.skipped) byReason.set(reason, [...(byReason.get(reason) ?? []), name]);
  return [`${counts.passed} ${counts.failed} ${counts.skipped.length}`, ...[...byReason].map(([reason, names]) => `${reason}\t${names.join("; ")}`)].join("\n");
}

const readers = { ctest: ctestCounts, tap: tapCounts, vitest: (text) => vitestCounts(text, process.cwd()), fuzz: fuzzCounts };

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const [kind, file] = process.argv.slice(2);
  const reader = readers[kind];
  if (!reader) {
    console.error(`usage: test_counts.mjs ${Object.keys(readers).join("|")} FILE`);
    process.exit(2);
  }
  let text = "";
  try {
    text = readFileSync(file, "utf8");
  } catch {
    process.exit(0); // no report: no counts
  }
  const printed = formatCounts(reader(text));
  if (printed) console.log(printed);
}
