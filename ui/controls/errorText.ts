/**
 * The text shown for a failure: a back-end message string unchanged, an
 * error's message, any other object's `message` field as text, else the
 * caller's fixed text.
 */
export function errorText(failure: unknown, fallback: string): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  if (failure !== null && typeof failure === "object" && "message" in failure) {
    return String((failure as { message: unknown }).message);
  }
  return fallback;
}
