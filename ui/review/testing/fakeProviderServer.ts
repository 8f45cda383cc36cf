// Test helper: a local HTTP server on 127.0.0.1 that answers like an AI
// provider's API. Each test scripts the replies; every request is recorded.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface RecordedRequest {
  method: string;
  path: string;
  headers: Record<string, string>;
  body: string;
  json: Record<string, unknown>;
}

export interface FakeReply {
  status?: number;
  body?: unknown;
  headers?: Record<string, string>;
  /** Never answers (the client's time-out or cancel must end the request). */
  hang?: boolean;
}

export type Responder = (request: RecordedRequest) => FakeReply;

export interface FakeProviderServer {
  url: string;
  requests: RecordedRequest[];
  /** Queues replies, answered in order; the last one repeats. */
  reply(...replies: (FakeReply | Responder)[]): void;
  close(): Promise<void>;
}

function readBody(request: IncomingMessage): Promise<string> {
  return new Promise((resolve) => {
    const chunks: Buffer[] = [];
    request.on("data", (chunk: Buffer) => chunks.push(chunk));
    request.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
  });
}

export async function startFakeProvider(): Promise<FakeProviderServer> {
  const requests: RecordedRequest[] = [];
  let queue: (FakeReply | Responder)[] = [{ status: 500, body: { error: { message: "no reply scripted" } } }];
  const hanging = new Set<ServerResponse>();
  const server: Server = createServer(async (req, res) => {
    const body = await readBody(req);
    let json: Record<string, unknown> = {};
    try {
      json = body ? JSON.parse(body) : {};
    } catch {
      json = {};
    }
    const headers: Record<string, string> = {};
    for (const [k, v] of Object.entries(req.headers)) headers[k] = Array.isArray(v) ? v.join(", ") : v ?? "";
    const recorded: RecordedRequest = { method: req.method ?? "", path: req.url ?? "", headers, body, json };
    requests.push(recorded);
    const next = queue.length > 1 ? queue.shift()! : queue[0];
    const reply = typeof next === "function" ? next(recorded) : next;
    if (reply.hang) {
      hanging.add(res);
      res.on("close", () => hanging.delete(res));
      return;
    }
    const text = typeof reply.body === "string" ? reply.body : JSON.stringify(reply.body ?? {});
    res.writeHead(reply.status ?? 200, { "Content-Type": "application/json", ...reply.headers });
    res.end(text);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    reply: (...replies) => {
      queue = replies;
    },
    close: () =>
      new Promise<void>((resolve) => {
        for (const res of hanging) res.destroy();
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}

// Replies in each provider's wire format.

export const anthropicText = (text: string, inputTokens = 100, outputTokens = 50): FakeReply => ({
  body: { content: [{ type: "text", text }], stop_reason: "end_turn", usage: { input_tokens: inputTokens, output_tokens: outputTokens } },
});

export const anthropicToolUse = (uses: { id: string; name: string; input: Record<string, unknown> }[]): FakeReply => ({
  body: {
    content: [{ type: "text", text: "Let me look." }, ...uses.map((u) => ({ type: "tool_use", ...u }))],
    stop_reason: "tool_use",
    usage: { input_tokens: 10, output_tokens: 5 },
  },
});

export const chatText = (content: string, prompt = 100, completion = 50): FakeReply => ({
  body: {
    choices: [{ message: { role: "assistant", content } }],
    usage: { prompt_tokens: prompt, completion_tokens: completion, total_tokens: prompt + completion },
  },
});

export const chatToolCalls = (calls: { id: string; name: string; args: Record<string, unknown> }[]): FakeReply => ({
  body: {
    choices: [
      {
        message: {
          role: "assistant",
          content: null,
          tool_calls: calls.map((c) => ({ id: c.id, type: "function", function: { name: c.name, arguments: JSON.stringify(c.args) } })),
        },
      },
    ],
    usage: { prompt_tokens: 10, completion_tokens: 5, total_tokens: 15 },
  },
});

export const geminiText = (text: string, usage?: { promptTokenCount: number; candidatesTokenCount: number; totalTokenCount: number }): FakeReply => ({
  body: { candidates: [{ content: { parts: [{ text }] } }], ...(usage ? { usageMetadata: usage } : {}) },
});

export const apiError = (status: number, message?: string): FakeReply => ({
  status,
  body: message ? { error: { message } } : "upstream failure",
});
