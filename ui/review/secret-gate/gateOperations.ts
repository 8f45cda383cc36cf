// The work a review does over whole diffs (reading them, scanning and redacting
// them), as one table the page runs either in its worker or, where there is no
// worker, in place.
import type { DiffResult } from "../../git/types";
import { scanDiffForSecrets } from "../../secrets/secretScanner";
import { diffToUnifiedText } from "../findings/diffText";
import { redactReviewInput, scanReviewInput } from "./reviewGate";

export const GATE_OPERATIONS = {
  scanReviewInput,
  redactReviewInput,
  /** The findings of every added line of a diff. */
  scanDiff: (diff: string) => scanDiffForSecrets(diff).findings,
  /** The working-tree scan: the findings with the counts of the scan. */
  scanDiffResult: scanDiffForSecrets,
  /** A commit's diff, given as the JSON text of its DiffResult, as unified text. */
  unifiedDiffOfReply: (json: string) => diffToUnifiedText(JSON.parse(json) as DiffResult),
};

export type GateOperations = typeof GATE_OPERATIONS;
export type GateOperation = keyof GateOperations;

export interface GateRequest {
  id: number;
  operation: GateOperation;
  args: unknown[];
}

export type GateReply = { id: number; ok: true; value: unknown } | { id: number; ok: false; message: string };

/** Runs one request; a failure is a reply too, so the caller's promise always settles. */
export function answerGateRequest({ id, operation, args }: GateRequest): GateReply {
  try {
    const run = GATE_OPERATIONS[operation] as (...a: unknown[]) => unknown;
    return { id, ok: true, value: run(...args) };
  } catch (failure) {
    return { id, ok: false, message: failure instanceof Error ? failure.message : String(failure) };
  }
}
