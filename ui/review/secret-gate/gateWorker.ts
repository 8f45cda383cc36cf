// Runs the secret gate's work in a Web Worker. Where the page has no worker
// (the page tests), or the worker cannot start, the same operations run in
// place, so the result never depends on where they ran.
import { nextTask } from "../../lib/nextTask";
import type { GateOperation, GateOperations, GateReply, GateRequest } from "./gateOperations";
import { SliceChannel } from "./gateSlices";

interface Waiting {
  request: GateRequest;
  resolve(value: unknown): void;
  reject(reason: Error): void;
}

let worker: Worker | null | undefined;
/** The page's end of the link with the worker. */
let channel: SliceChannel | null = null;
let nextId = 1;
const waiting = new Map<number, Waiting>();

function settle(entry: Waiting, reply: GateReply): void {
  waiting.delete(entry.request.id);
  if (reply.ok) entry.resolve(reply.value);
  else entry.reject(new Error(reply.message));
}

// The operations themselves (the scanner and its rules) are loaded only where
// they run in place: the window's first paint does not wait for them.
let inPlace: Promise<typeof import("./gateOperations")> | null = null;

function answerInPlace(entry: Waiting): void {
  inPlace ??= import("./gateOperations");
  void inPlace.then(
    ({ answerGateRequest }) => settle(entry, answerGateRequest(entry.request)),
    (failure: unknown) => settle(entry, { id: entry.request.id, ok: false, message: String(failure) }),
  );
}

/** The work of a worker that failed runs in place; later requests do not try it again. */
function abandonWorker(): void {
  worker?.terminate();
  worker = null;
  channel = null;
  for (const entry of [...waiting.values()]) answerInPlace(entry);
}

function gateWorker(): Worker | null {
  if (worker !== undefined) return worker;
  if (typeof Worker === "undefined") return (worker = null);
  try {
    worker = new Worker(new URL("./secretGate.worker.ts", import.meta.url), { type: "module" });
  } catch {
    return (worker = null);
  }
  const started = worker;
  const link = (channel = new SliceChannel((data) => started.postMessage(data)));
  worker.onmessage = (event: MessageEvent<unknown>) => {
    const received = link.receive(event.data);
    if (!received) return;
    const reply = received.message as GateReply;
    const entry = waiting.get(reply.id);
    if (entry) settle(entry, reply);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    abandonWorker();
  };
  return worker;
}

/** One of the gate's operations, off the main thread where the page can. */
export function offMainThread<K extends GateOperation>(
  operation: K,
  ...args: Parameters<GateOperations[K]>
): Promise<ReturnType<GateOperations[K]>> {
  const request: GateRequest = { id: nextId++, operation, args };
  return new Promise((resolve, reject) => {
    const entry: Waiting = { request, resolve: resolve as (value: unknown) => void, reject };
    const target = gateWorker();
    if (!target) {
      // Still after the caller's turn, as the worker's answer would be.
      answerInPlace(entry);
      return;
    }
    waiting.set(request.id, entry);
    // A slice per task; a worker that failed meanwhile has answered in place.
    void channel?.send(request, nextTask, () => worker === target);
  });
}
