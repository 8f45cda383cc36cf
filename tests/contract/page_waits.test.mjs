// How long the page waits for an answer (a provider's reply, the model list, a
// Claude Code run) is a WaitLimit (ui/lib/waitLimit.ts), stretched by the factor
// the program and the page tests take from QUORVANE_TEST_SLOWNESS: a fixed figure
// a loaded test machine misses would fail a test on a sound tree. This finds
// every fixed duration written in the page (a named duration, a timer's delay);
// each is a WaitLimit or is named below with the reason it is no limit on an
// answer (how long a note shows, an animation, how often something is looked at).
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { assertEveryDurationExplained, filesUnder } from "./fixed_durations.mjs";

const root = fileURLToPath(new URL("../..", import.meta.url));

// file, a piece of the line, why it stays a fixed figure.
const notAnswerLimits = [
  ["ui/ai/AiSettingsPage.tsx", "setDone(false), 2000", "how long the models' refreshed mark shows"],
  ["ui/ai/AiSettingsPage.tsx", "setFailure(null), 8000", "how long the model list's failure shows"],
  ["ui/ai/tunables.ts", "timeoutSec:", "the presets of the user's own time-out setting, shown in the settings as they are"],
  ["ui/settings/settingsStore.ts", "NETWORK_SILENCE_SECONDS = ", "the default and bounds of the user's network silence setting, shown in the settings as they are"],
  ["ui/git-ops/SilentWritingGitNotice.tsx", "SILENT_GIT_LOOK_MS", "how often the silent gits are looked for while a call waits"],
  ["ui/git-ops/toolbar/PushNotice.tsx", "NOTICE_MS", "how long the push notice shows"],
  ["ui/review/findings/ApplyFixDialog.tsx", "setCopied(false), 2000", "how long the copied mark shows"],
  ["ui/review/curtain/ReviewPanel.tsx", "setCopied(false), 2000", "how long the copied mark shows"],
  ["ui/settings/dialog/SupportSettings.tsx", "setCopied(false), 2000", "how long the copied mark shows"],
  ["ui/settings/dialog/AppearanceSettings.tsx", "setCopied(false), 2000", "how long the copied mark shows"],
  ["ui/controls/CodeBlock.tsx", "COPIED_FOR_MS", "how long the copied mark shows"],
  ["ui/uasset/BlueprintDiffWindow.tsx", "FLASH_MS", "how long a node found flashes"],
  ["ui/git/history/historyJumps.ts", "FLIGHT_MS = 150", "how long after a jump the list counts as flying"],
  ["ui/secrets/secretScanner.ts", "SLICE_MS = 8", "how long one slice of the scan runs before the page paints"],
  ["ui/lib/stepsInSlices.ts", "SLICE_MS = 8", "how long one slice of steps runs before the page paints"],
  ["ui/lib/useRowsInSlices.ts", "BUSY_FRAME_MS = 25", "the frame length from which the page counts as busy"],
];

// A name that says it holds a duration, given a figure: NOTICE_MS = 8000, timeoutMs: 30_000, timeoutSec: 240.
const namedDuration = /\b\w*(?:_MS|Ms|_SECONDS?|Sec|Seconds?|_MINUTES?|Minutes?)\b\s*[=:]\s*[1-9]/;
const timer = /\b(?:setTimeout|setInterval)\s*\(/g;

/** The text of a call's last argument, `text` read from just inside its opening bracket; null without one. */
function lastArgument(text) {
  let depth = 0;
  let start = 0;
  let quote = null;
  for (let at = 0; at < text.length; at++) {
    const c = text[at];
    if (quote) {
      if (c === "\\") at++;
      else if (c === quote) quote = null;
      continue;
    }
    if (c === '"' || c === "'" || c === "`") quote = c;
    else if ("([{".includes(c)) depth++;
    else if (")]}".includes(c)) {
      if (depth === 0) return start === 0 ? null : text.slice(start, at).trim();
      depth--;
    } else if (c === "," && depth === 0) start = at + 1;
  }
  return null;
}

const lineOf = (text, at) => text.slice(0, at).split("\n").length;

/** Each fixed duration written in `text`, with its line (1-based) and what stands there. */
export function fixedDurations(text) {
  const code = text.replace(/\/\*[\s\S]*?\*\//g, (comment) => comment.replace(/[^\n]/g, " ")).replace(/\/\/.*$/gm, "");
  const lines = code.split("\n");
  const found = [];
  lines.forEach((line, at) => {
    if (namedDuration.test(line)) found.push({ line: at + 1, text: line.trim() });
  });
  for (const call of code.matchAll(timer)) {
    const delay = lastArgument(code.slice(call.index + call[0].length));
    // No delay, or none: the next turn, not a wait.
    if (delay === null || delay === "" || /^0+$/.test(delay)) continue;
    const line = lineOf(code, call.index);
    const end = lineOf(code, call.index + call[0].length + code.slice(call.index + call[0].length).indexOf(delay));
    found.push({ line, text: `${lines[line - 1].trim()} … ${lines[end - 1].trim()}` });
  }
  return found.sort((a, b) => a.line - b.line);
}

const isWaitLimit = (hit) => /\bWaitLimit\b|\.stretched\(\)/.test(hit.text);

test("the reader finds each way the page writes a duration, and skips comments and turns", () => {
  const text = [
    "export const NOTICE_MS = 8000;", // 1
    "setTimeout(() => setCopied(false), 2000);", // 2
    "const timer = setTimeout(() => {", // 3
    "  done(call(a, b));",
    "}, NOTICE_MS);",
    "setTimeout(resolve, 0);", // 6: a turn
    "requestAnimationFrame(() => setTimeout(resolve));", // 7: a turn
    "send({ prompt, timeoutMs: 30_000 });", // 8
    "{ thorough: { maxTurns: 24, timeoutSec: 240 } }", // 9
    "// waits: setTimeout(x, 500) and NOTICE_MS = 10", // 10: a comment
    "/* timeoutMs: 5 */ const scanDurationMs = performance.now() - started;", // 11
    "const giveUp = setTimeout(stop, MODEL_LIST_LIMIT.stretched());", // 12
    "setInterval(look, `${a, b}`.length, LOOK_MS);", // 13
  ].join("\n");
  const hits = fixedDurations(text);
  assert.deepEqual(
    hits.map((hit) => hit.line),
    [1, 2, 3, 8, 9, 12, 13],
  );
  assert.match(hits[2].text, /NOTICE_MS/, "a timer's delay on a later line is shown with the call");
  assert.deepEqual(hits.filter(isWaitLimit).map((hit) => hit.line), [12]);
});

test("every fixed duration in the page is a stretched wait limit or is named with why it is not one", () => {
  assertEveryDurationExplained({
    root,
    files: filesUnder(
      join(root, "ui"),
      (name) => /\.(ts|tsx|js|mjs)$/.test(name) && !/\.(test|generated)\.|\.d\.ts$/.test(name),
      (folder) => folder === "dist" || folder === "testing" || folder === "node_modules",
    ),
    find: fixedDurations,
    isLimit: isWaitLimit,
    named: notAnswerLimits,
  });
});
