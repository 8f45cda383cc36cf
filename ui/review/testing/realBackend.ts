// Test helper: the `invoke` mock of the review tests. Provider requests go to
// the local fake servers over node's own HTTP client (honouring time-out and
// cancel, with the transport's failure texts); git and repository-tool
// commands run against a real repository through the program's own
// dispatcher (the invoke_command test program). Settings files and keys stay
// in memory; a test may answer any other command itself.
import { execFile, execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { resolve } from "node:path";
import type { Mock } from "vitest";
import { isPlainHttpAllowed } from "../../ai/addressPolicy";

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
      { method: String(args.method), headers: (args.headers ?? {}) as Record<string, string> },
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

/** Runs one command through the real dispatcher; undefined when the program does not know it. */
function realCommand(cmd: string, args: Record<string, unknown>): Promise<{ known: boolean; ok: boolean; value: unknown }> {
  return new Promise((resolvePromise) => {
    execFile(INVOKE_COMMAND, [cmd, JSON.stringify(args)], { maxBuffer: 64 * 1024 * 1024 }, (error, stdout) => {
      const code = error && typeof error.code === "number" ? error.code : 0;
      if (code === 2) return resolvePromise({ known: false, ok: false, value: null });
      const lines = stdout.trim().split("\n");
      const reply = JSON.parse(lines[lines.length - 1]) as { ok: boolean; value: unknown };
      resolvePromise({ known: true, ok: reply.ok, value: reply.value });
    });
  });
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

export function realBackend(invokeMock: Mock): RealBackend {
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
    const reply = await realCommand(cmd, JSON.parse(JSON.stringify(args)));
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
