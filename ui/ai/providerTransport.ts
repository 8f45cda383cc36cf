// Every provider request goes through the back-end's HTTP transport instead of
// the web view's fetch, so no cross-origin policy can refuse it. Each request
// has an id, so a time-out or the user's cancel can stop it on the back-end.
import { command, type CommandArgs } from "../lib/commands";
import type { ProviderHttpReply } from "../lib/records.generated";

export type HttpMethod = "GET" | "POST" | "PUT";

export interface ProviderHttpRequest {
  url: string;
  method: HttpMethod;
  headers?: Record<string, string>;
  body?: string;
  /** Absent means the request may take as long as it needs. */
  timeoutMs?: number;
  /** Aborting it cancels the request on the back-end. */
  signal?: AbortSignal;
}

export type { ProviderHttpReply };

/** The transport's own failure texts. */
export const TRANSPORT_TIMEOUT = "Request timed out";
export const TRANSPORT_CANCELLED = "Request cancelled";
export const TRANSPORT_NETWORK_PREFIX = "Network error: ";

/** Requests still running, by id. */
const active = new Set<string>();
let fallbackIds = 0;

function newRequestId(): string {
  return typeof crypto !== "undefined" && typeof crypto.randomUUID === "function"
    ? crypto.randomUUID()
    : `request-${Date.now()}-${++fallbackIds}`;
}

/** The text of a transport failure (the back-end rejects with plain strings). */
export function transportFailureText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

export function isTimeoutFailure(failure: unknown): boolean {
  return transportFailureText(failure) === TRANSPORT_TIMEOUT;
}

export function isNetworkFailure(failure: unknown): boolean {
  return transportFailureText(failure).startsWith(TRANSPORT_NETWORK_PREFIX);
}

/** Sends one request; every HTTP status is a reply, only transport failures reject (with an Error). */
export async function providerRequest(request: ProviderHttpRequest): Promise<ProviderHttpReply> {
  if (request.signal?.aborted) throw new Error(TRANSPORT_CANCELLED);
  const requestId = newRequestId();
  const args: CommandArgs<"provider_http_request"> = {
    url: request.url,
    method: request.method,
    headers: request.headers ?? {},
    requestId,
  };
  if (request.body !== undefined) args.body = request.body;
  if (request.timeoutMs !== undefined) args.timeoutMs = Math.max(1, Math.round(request.timeoutMs));
  const onAbort = () => void cancelProviderRequest(requestId);
  request.signal?.addEventListener("abort", onAbort, { once: true });
  active.add(requestId);
  try {
    return await command("provider_http_request", args);
  } catch (failure) {
    throw new Error(transportFailureText(failure));
  } finally {
    active.delete(requestId);
    request.signal?.removeEventListener("abort", onAbort);
  }
}

export async function cancelProviderRequest(requestId: string): Promise<void> {
  try {
    await command("cancel_provider_http_request", { requestId });
  } catch {
    // The request has already ended.
  }
}

/** Cancels every request still running (the user's "cancel"). */
export async function cancelAllProviderRequests(): Promise<void> {
  await Promise.all([...active].map((id) => cancelProviderRequest(id)));
}

export const isSuccessStatus = (status: number) => status >= 200 && status < 300;

/** The reply body as JSON, or undefined when it is not JSON. */
export function replyJson(reply: ProviderHttpReply): unknown {
  try {
    return JSON.parse(reply.body);
  } catch {
    return undefined;
  }
}
