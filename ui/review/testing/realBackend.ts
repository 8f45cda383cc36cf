// Test helper: the `invoke` mock of the review tests. Provider requests go to
// the local fake servers over node's own HTTP client (honouring time-out and
// cancel, with the transport's failure texts); git and repository-tool
// commands run against a real repository through the program's own
// dispatcher (the invoke_command test program). Settings files and keys stay
// in memory; a test may answer any other command itself.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { existsSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { createInterface } from "node:readline";
import { resolve } from "node:path";
import type { Mock } from "vitest";
import { isPlainHttpAllowed } from "../../ai/addressPolicy";
import { Channel } from "../../lib/channel";

type Handler = (args: Record<string, unknown>) => unknown;

export const INVOKE_COMMAND =
  process.env.QUORVANE_INVOKE_COMMAND ?? resolve(__dirname, "../../../build/tests/invoke_command");
export const hasInvokeCommand = existsSync(INVOKE_COMMAND);

export interface RealBackend {
  calls: { cmd: string; args: Record<string, unknown> }[];
  on(cmd: string, handler: Handler): void;
  keys: Map<string, string>;
  /** Commands sent, without settings-file traffic. */
  commands(): string[];
}

const inflight = new Map<string, () => void>();

function providerHttp(args: Record<string, unknown>): Promise<unknown> {
  const url = String(args.url);
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return Promise.reject(`Invalid URL: ${url}`);
  }
  if (parsed.protocol === "http:" && !isPlainHttpAllowed(url)) {
    return Promise.reject("Plain http is only allowed to loopback and private addresses");
  }
  if (parsed.protocol !== "http:") return Promise.reject(`Network error: tests reach only local fake servers (${url})`);
  const method = String(args.method);
  if (!["GET", "POST", "PUT"].includes(method)) return Promise.reject(`Unsupported method: ${method}`);
  return new Promise((resolvePromise, reject) => {
    let settled = false;
    const finish = (fn: () => void) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      if (typeof args.requestId === "string") inflight.delete(args.requestId);
      fn();
    };
    const req = httpRequest(
      url,
      { method, headers: (args.headers ?? {}) as Record<string, string> },
      (res) => {
        const chunks: Buffer[] = [];
        res.on("data", (c: Buffer) => chunks.push(c));
        res.on("end", () => {
          const headers: Record<string, string> = {};
          for (const [k, v] of Object.entries(res.headers)) headers[k.toLowerCase()] = Array.isArray(v) ? v.join(", ") : v ?? "";
          finish(() => resolvePromise({ status: res.statusCode ?? 0, headers, body: Buffer.concat(chunks).toString("utf8") }));
        });
      },
    );
    req.on("error", (error) => finish(() => reject(`Network error: ${error.message}`)));
    const timer =
      typeof args.timeoutMs === "number"
        ? setTimeout(() => {
            finish(() => reject("Request timed out"));
            req.destroy();
          }, args.timeoutMs)
        : undefined;
    if (typeof args.requestId === "string") {
      inflight.set(args.requestId, () => {
        finish(() => reject("Request cancelled"));
        req.destroy();
      });
    }
    if (typeof args.body === "string") req.write(args.body);
    req.end();
  });
}

type Outcome = { known: boolean; ok: boolean; value: unknown };

/**
 * One long-running dispatcher (invoke_command --serve) per environment: every
 * command of a test runs in the same back-end, so a cancel reaches the command
 * it names, and progress messages arrive on the call's channel while it runs.
 * The dispatcher ends with the test process (its input closes).
 */
class DispatcherProcess {
  private child: ChildProcess;
  private nextCall = 1;
  private calls = new Map<number, { settle: (outcome: Outcome) => void; channels: Map<number, Channel> }>();

  constructor(env: NodeJS.ProcessEnv) {
    this.child = spawn(INVOKE_COMMAND, ["--serve"], { env, stdio: ["pipe", "pipe", "inherit"] });
    this.child.unref();
    const stdin = this.child.stdin as unknown as { unref?: () => void };
    const stdout = this.child.stdout as unknown as { unref?: () => void };
    stdin.unref?.();
    stdout.unref?.();
    createInterface({ input: this.child.stdout! }).on("line", (text) => this.handle(JSON.parse(text)));
  }

  run(cmd: string, args: Record<string, unknown>): Promise<Outcome> {
    const call = this.nextCall++;
    const channels = new Map<number, Channel>();
    for (const value of Object.values(args)) if (value instanceof Channel) channels.set(value.id, value);
    return new Promise((settle) => {
      this.calls.set(call, { settle, channels });
      this.child.stdin!.write(JSON.stringify({ call, cmd, args: JSON.parse(JSON.stringify(args)) }) + "\n");
    });
  }

  private handle(line: Record<string, unknown>) {
    const entry = this.calls.get(Number(line.call));
    if (!entry) return;
    if (typeof line.channel === "number") {
      const channel = entry.channels.get(line.channel);
      const index = Number(line.index);
      channel?.deliver(line.end ? { index, end: true } : { index, message: line.message });
      return;
    }
    this.calls.delete(Number(line.call));
    if (line.unknown) entry.settle({ known: false, ok: false, value: null });
    else entry.settle({ known: true, ok: line.ok === true, value: line.value });
  }
}

const dispatchers = new Map<string, DispatcherProcess>();

/** Runs one command through the real dispatcher of the given environment. */
function realCommand(cmd: string, args: Record<string, unknown>, env: NodeJS.ProcessEnv): Promise<Outcome> {
  const key = JSON.stringify(env);
  let dispatcher = dispatchers.get(key);
  if (!dispatcher) dispatchers.set(key, (dispatcher = new DispatcherProcess(env)));
  return dispatcher.run(cmd, args);
}

function git(repoPath: string, args: string[]): { status: number; out: string; err: string } {
  try {
    return { status: 0, out: execFileSync("git", ["-C", repoPath, ...args], { encoding: "utf8" }), err: "" };
  } catch (error) {
    const e = error as { status?: number; stdout?: string; stderr?: string };
    return { status: e.status ?? 1, out: e.stdout ?? "", err: (e.stderr ?? "").trim() };
  }
}

/**
 * Stand-ins for the repository tools while the back-end does not have them:
 * the same git calls and reply texts, run from node.
 */
const repositoryToolStandIns: Record<string, Handler> = {
  repo_read_file: (a) => {
    const root = String(a.repoPath);
    const path = String(a.filePath);
    if (path.split(/[\\/]/).some((p) => p.toLowerCase() === ".git")) throw "Reading .git internals is not allowed";
    if (path.split(/[\\/]/).includes("..")) throw "Path traversal ('..') is not allowed";
    if (git(root, ["check-ignore", "-q", "--", path]).status === 0) {
      throw `'${path}' is gitignored (often local secrets or machine-specific config) and is not readable by the AI review`;
    }
    let text: string;
    try {
      text = execFileSync("cat", [resolve(root, path)], { encoding: "utf8" });
    } catch {
      throw `File not found: ${path}`;
    }
    const lines = text.split("\n");
    if (lines[lines.length - 1] === "") lines.pop();
    const start = typeof a.offset === "number" && a.offset > 0 ? a.offset : 1;
    const max = typeof a.limit === "number" && a.limit < 2000 ? a.limit : 2000;
    const shown = lines.slice(start - 1, start - 1 + max);
    if (shown.length === 0) return `(no lines in range — file has ${lines.length} lines)`;
    return shown.map((l, i) => `${String(start + i).padStart(5)}| ${l}\n`).join("");
  },
  repo_grep: (a) => {
    const args = ["grep", "-n", "-I", "-E", "-e", String(a.pattern)];
    if (typeof a.fileGlob === "string" && a.fileGlob.trim()) args.push("--", a.fileGlob);
    const run = git(String(a.repoPath), args);
    if (run.status === 1) return "No matches found.";
    if (run.status !== 0) throw run.err;
    return run.out.trimEnd().split("\n").slice(0, 200).join("\n");
  },
  repo_list_files: (a) => {
    const filter = typeof a.filter === "string" ? a.filter.toLowerCase() : "";
    const kept = git(String(a.repoPath), ["ls-files"]).out.split("\n").filter((p) => p && p.toLowerCase().includes(filter));
    return kept.length ? kept.join("\n") : "No files found.";
  },
};

export interface RealBackendOptions {
  /** The back-end's environment (default: this process's), e.g. a PATH with a stand-in program first. */
  env?: NodeJS.ProcessEnv;
}

export function realBackend(invokeMock: Mock, options: RealBackendOptions = {}): RealBackend {
  const env = options.env ?? process.env;
  const calls: RealBackend["calls"] = [];
  const settingsFiles = new Map<string, string>();
  const keys = new Map<string, string>();
  const handlers = new Map<string, Handler>([
    ["read_settings_file", (a) => settingsFiles.get(String(a.storeName)) ?? null],
    ["write_settings_file", (a) => (settingsFiles.set(String(a.storeName), String(a.content)), null)],
    ["provider_http_request", providerHttp],
    [
      "cancel_provider_http_request",
      (a) => {
        inflight.get(String(a.requestId))?.();
        return null;
      },
    ],
    ["set_api_key", (a) => (keys.set(String(a.provider).trim(), String(a.key)), null)],
    ["get_api_key", (a) => keys.get(String(a.provider).trim()) ?? null],
    ["delete_api_key", (a) => (keys.delete(String(a.provider).trim()), null)],
  ]);
  invokeMock.mockImplementation(async (cmd: string, args: Record<string, unknown> = {}) => {
    calls.push({ cmd, args });
    const handler = handlers.get(cmd);
    if (handler) return handler(args);
    const reply = await realCommand(cmd, args, env);
    if (!reply.known) {
      const standIn = repositoryToolStandIns[cmd];
      if (standIn) return standIn(args);
      throw `unknown command ${cmd}`;
    }
    if (!reply.ok) throw reply.value;
    return reply.value;
  });
  return {
    calls,
    keys,
    on: (cmd, handler) => void handlers.set(cmd, handler),
    commands: () => calls.map((c) => c.cmd).filter((c) => c !== "read_settings_file" && c !== "write_settings_file"),
  };
}
