// How long the program waits for something outside it to answer is a WaitLimit
// (src/platform/wait_limit.hpp), which QUORVANE_TEST_SLOWNESS stretches as it
// stretches the tests' own limits: a fixed figure that a loaded test machine
// misses would fail a test on a sound tree. This finds every fixed duration
// written in the back-end; each is a WaitLimit or is named below with the reason
// it is not a limit on an answer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { assertEveryDurationExplained, filesUnder } from "./fixed_durations.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

// file, a piece of the line, why it stays a fixed figure.
const notAnswerLimits = [
  ["src/platform/http_client.cpp", "poll_step_ms = 50", "how often a transfer looks for a cancel"],
  ["src/platform/process.cpp", "child_exit_poll_ms = 50", "how often a run looks whether its child ended"],
  ["src/platform/process.cpp", "output_file_poll_ms = 50", "how often a run reads its output file"],
  ["src/platform/single_instance.cpp", "std::chrono::milliseconds(50)", "the pause between tries to reach a program not yet listening"],
  ["src/platform/approval_dialog.hpp", "std::chrono::seconds(600)", "how long a question waits for the user"],
  ["src/framework/start_message.hpp", "std::chrono::seconds(120)", "how long a start's message waits for the user"],
  ["src/framework/page_recovery.hpp", "std::chrono::seconds(60)", "the span a budget of page reloads is counted over"],
  ["src/git/left_behind.cpp", "std::chrono::seconds(1)", "the age from which a git of another program counts as working"],
  ["src/lib/worker_pool.hpp", "std::chrono::seconds(20)", "how long an idle worker is kept"],
  ["src/lib/worker_pool.hpp", "std::chrono::milliseconds(50)", "the quiet before freed memory is given back"],
  ["src/commands/ai/provider_http.cpp", "std::chrono::milliseconds(1)", "the least timeout a request is given"],
];

const unit = "(?:nanoseconds|microseconds|milliseconds|seconds|minutes|hours)";
const fixedDuration = new RegExp(
  [
    `chrono::${unit}\\s*[({]\\s*[1-9]`, // std::chrono::seconds(5), std::chrono::seconds{5}
    `chrono::${unit}\\s+\\w+\\s*(?:[{(]|=\\s*)[1-9]`, // std::chrono::seconds name{5}
    `\\b\\w*(?:_ms|timeout\\w*)\\s*=\\s*[1-9]`, // int timeout_ms = 10000
    `\\bg_timeout_add(?:_seconds)?\\s*\\(\\s*[1-9]`,
    `\\b[1-9][\\d']*(?:ms|min|h)\\b`, // chrono literals
  ].join("|"),
);

/** The lines of `text` that write a fixed duration, with their numbers (1-based). */
export function fixedDurations(text) {
  const found = [];
  text.split("\n").forEach((line, at) => {
    const code = line.replace(/\/\/.*$/, "");
    if (fixedDuration.test(code)) found.push({ line: at + 1, text: code.trim() });
  });
  return found;
}

test("the reader finds each way a duration is written, and skips comments", () => {
  const text = [
    "constexpr std::chrono::seconds answer{5};",
    "auto a = std::chrono::milliseconds(250);",
    "constexpr int timeout_ms = 10000;",
    "g_timeout_add_seconds(3, tick, nullptr);",
    "using namespace std::chrono_literals; auto b = 300ms;",
    "// waits 5 seconds: std::chrono::seconds(5)",
    "std::chrono::milliseconds limit = other;",
    "std::chrono::milliseconds age{0};",
    "constexpr WaitLimit limit{std::chrono::seconds(5)};",
  ].join("\n");
  assert.deepEqual(
    fixedDurations(text).map((hit) => hit.line),
    [1, 2, 3, 4, 5, 9],
  );
});

test("every fixed duration in the back-end is a stretched wait limit or is named with why it is not one", () => {
  assertEveryDurationExplained({
    root,
    files: filesUnder(join(root, "src"), (name) => /\.(cpp|hpp|h)$/.test(name)),
    find: fixedDurations,
    isLimit: (hit) => hit.text.includes("WaitLimit"),
    named: notAnswerLimits,
  });
});
