// Runs the end-to-end suite: every e2e/*.test.mjs (or those whose names start with one of the
// arguments), several files at once. Each file gets its own virtual display, its own session
// bus with an unlocked keyring and its own HOME and temporary folder, so nothing one file
// leaves behind in the keyring, on the bus or on the screen can change what another sees.
// A file's output is printed whole once it ends, so the files' reports do not interleave.
//
// QUORVANE_E2E_JOBS sets how many files run at once (default: half the processors, since
// each file runs the program, its web processes, the driver and a display server).
import { spawn } from "node:child_process";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const wanted = process.argv.slice(2);
const withKeyring = join(here, "..", "tests", "support", "with_keyring.sh");
// How long each file took last time, so the longest start first and the run ends sooner.
const timesFile = join(here, "..", "build", "e2e-times.json");

function jobCount() {
  const raw = process.env.QUORVANE_E2E_JOBS;
  if (raw === undefined || raw.trim() === "") return Math.max(1, Math.floor(availableParallelism() / 2));
  const jobs = Number(raw);
  if (!Number.isInteger(jobs) || jobs < 1) throw new Error(`QUORVANE_E2E_JOBS must be a whole number of at least 1, not "${raw}"`);
  return jobs;
}

function readTimes() {
  try {
    return JSON.parse(readFileSync(timesFile, "utf8"));
  } catch {
    return {};
  }
}

/** Starts a display server that picks a free display itself; resolves with it and its process. */
function startDisplay() {
  return new Promise((resolve, reject) => {
    const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "pipe", "pipe"],
    });
    let number = "";
    let errors = "";
    server.stderr.on("data", (chunk) => (errors += chunk));
    server.stdio[3].on("data", (chunk) => {
      number += chunk;
      if (number.includes("\n")) resolve({ display: `:${number.trim()}`, server });
    });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`Xvfb ended (status ${code}) before it named its display: ${errors}`)));
  });
}

/** Runs one test file; resolves with its output and exit status. */
async function runFile(file) {
  const started = Date.now();
  let output = "";
  let status;
  let display;
  try {
    display = await startDisplay();
    const command = ["env", `DISPLAY=${display.display}`, process.execPath, "--test", "--test-reporter=tap", file];
    status = await new Promise((resolve) => {
      const child = spawn(withKeyring, command, { stdio: ["ignore", "pipe", "pipe"] });
      running.add(child);
      child.stdout.on("data", (chunk) => (output += chunk));
      child.stderr.on("data", (chunk) => (output += chunk));
      child.on("error", (error) => ((output += `\n${error.message}\n`), resolve(127)));
      child.on("exit", (code, signal) => (running.delete(child), resolve(code ?? (signal ? 128 : 1))));
    });
  } catch (error) {
    output += `\n${error.message}\n`;
    status = 1;
  } finally {
    display?.server.kill();
  }
  return { output, status, seconds: (Date.now() - started) / 1000 };
}

const running = new Set();
for (const signal of ["SIGINT", "SIGTERM"])
  process.on(signal, () => {
    for (const child of running) child.kill(signal);
    process.exit(130);
  });

const times = readTimes();
const files = readdirSync(here)
  .filter((f) => f.endsWith(".test.mjs"))
  .filter((f) => wanted.length === 0 || wanted.some((w) => f.startsWith(w)))
  .sort((a, b) => (times[b] ?? Infinity) - (times[a] ?? Infinity) || a.localeCompare(b));
const jobs = Math.min(jobCount(), Math.max(1, files.length));
console.log(`e2e: ${files.length} files, ${jobs} at once`);

let failed = 0;
const queue = [...files];
async function worker() {
  for (let name = queue.shift(); name; name = queue.shift()) {
    const { output, status, seconds } = await runFile(join(here, name));
    times[name] = seconds;
    process.stdout.write(`== e2e/${name} (${seconds.toFixed(0)} s)\n${output}`);
    if (status !== 0) {
      failed++;
      // A file that ended badly without a failed test to show (it crashed, or its display or
      // keyring did not start) still counts as a failure in the suite's totals.
      if (!/^# fail [1-9]/m.test(output) && !/^# cancelled [1-9]/m.test(output))
        process.stdout.write(`# e2e/${name} ended with status ${status} without a failed test\n# fail 1\n`);
    }
  }
}
await Promise.all(Array.from({ length: jobs }, worker));
try {
  mkdirSync(dirname(timesFile), { recursive: true });
  writeFileSync(timesFile, JSON.stringify(times, null, 1));
} catch {
  // the order of the next run is only a matter of speed
}
process.exit(failed === 0 ? 0 : 1);
