// A provider's refusal as a user can act on it: one short sentence for the
// status, the provider's own message when its body has one, and the whole
// body kept for a details control rather than poured into the error strip.
import type { ProviderHttpReply } from "./providerTransport";

/** A failed provider request whose raw answer stays reachable. */
export class ProviderHttpError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly rawBody: string,
  ) {
    super(message);
    this.name = "ProviderHttpError";
  }
}

/** The `error.message` (or a top-level `message`) of a JSON error body; nothing for HTML or prose. */
export function providerErrorMessage(body: string): string | undefined {
  let json: unknown;
  try {
    json = JSON.parse(body);
  } catch {
    return undefined;
  }
  if (Array.isArray(json)) json = json[0];
  if (json === null || typeof json !== "object") return undefined;
  const record = json as Record<string, unknown>;
  const error = record.error;
  const candidates = [error && typeof error === "object" ? (error as Record<string, unknown>).message : error, record.message];
  for (const candidate of candidates) if (typeof candidate === "string" && candidate.trim()) return candidate.trim().slice(0, 500);
  return undefined;
}

function retryAfterText(value: string | undefined): string {
  const given = value?.trim();
  if (!given) return "Wait a moment and try again.";
  if (/^\d+$/.test(given)) return `Try again in ${given} second${given === "1" ? "" : "s"}.`;
  return `Try again after ${given}.`;
}

/** The sentence for a status, naming the provider. */
export function statusSentence(label: string, status: number, retryAfter?: string): string {
  if (status === 401 || status === 403) return `${label} refused the API key (${status}). Check the key in Settings.`;
  if (status === 404) return `${label} does not know this model or address (404). Check the model and the provider's address.`;
  if (status === 408 || status === 504) return `${label} timed out (${status}). Try again, or review a smaller change.`;
  if (status === 429) return `${label} is limiting requests (429). ${retryAfterText(retryAfter)}`;
  if (status >= 500) return `${label} had a problem on its side (${status}). Try again later.`;
  return `${label} refused the request (${status}).`;
}

/** The error of a non-2xx reply: the sentence, then the provider's own message when there is one. */
export function providerHttpError(label: string, reply: ProviderHttpReply): ProviderHttpError {
  const sentence = statusSentence(label, reply.status, reply.headers?.["retry-after"]);
  const own = providerErrorMessage(reply.body ?? "");
  return new ProviderHttpError(own ? `${sentence} ${label} said: ${own}` : sentence, reply.status, reply.body ?? "");
}
