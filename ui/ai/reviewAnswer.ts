// A provider's answer read as a review: parsed it is a result, anything else
// (prose, JSON cut off at the token limit) is a failed review that keeps the
// raw answer to show and the tokens it cost.
import type { ParsedReview, ReviewResult } from "./reviewExchange";
import { extractReviewJson, holdsSeveralAnswers, isEmptyReviewJson, parseReviewText, splitQAReport } from "./reviewParsing";

export const UNREADABLE_ANSWER = "The AI's answer could not be read as a review.";

export class UnreadableAnswerError extends Error {
  constructor(
    readonly rawAnswer: string,
    readonly tokensUsed: number,
    readonly estimatedCost: number,
  ) {
    super(UNREADABLE_ANSWER);
    this.name = "UnreadableAnswerError";
  }
}

/** Words that say a change has a fault: prose holding them gainsays a review without findings. */
const FAULT_CLAIM =
  /\b(?:critical|severe|vulnerab\w*|exploit\w*|injection|insecure|unsafe|security (?:issue|hole|risk|flaw|problem)|bugs?|buggy|crash\w*|broken|incorrect|wrong|leaks?|race condition|must (?:be )?fix\w*|should (?:be )?fix\w*|needs? (?:to be )?fix\w*)\b/i;
/** A denial of faults: "no critical issues", "nothing wrong", "not a bug". */
const DENIAL = /\b(?:no|not|nothing|without|never|none|neither|nor)\b[^.!?\n]{0,40}$/i;
const FENCE = /^ {0,3}(?:```|~~~).*$/gm;

/** Whether a sentence of the prose claims a fault it does not deny. */
function claimsFault(prose: string): boolean {
  for (const match of prose.matchAll(new RegExp(FAULT_CLAIM.source, "gi"))) {
    const sentenceStart = Math.max(prose.lastIndexOf(".", match.index), prose.lastIndexOf("\n", match.index), prose.lastIndexOf("!", match.index)) + 1;
    if (!DENIAL.test(prose.slice(sentenceStart, match.index))) return true;
  }
  return false;
}

/**
 * The part of a reply that is the review and its prose: all before a QA
 * report's heading; when a report was asked for without one, all up to the
 * review's object (the text after it is the report).
 */
function reviewProse(reply: string, qaRequested: boolean): string {
  const headed = splitQAReport(reply, false);
  if (headed.qaReport !== undefined || !qaRequested) return headed.review;
  const json = extractReviewJson(reply)?.review;
  return json === undefined ? reply : reply.slice(0, reply.indexOf(json) + json.length);
}

/**
 * Whether the prose around an empty review outweighs it or gainsays it: an
 * example object quoted in an answer that names faults is no clean review.
 * The QA report asked for is no such prose: `reviewPart` comes without it.
 */
function proseBeliesEmptyReview(reviewPart: string): boolean {
  const json = extractReviewJson(reviewPart)?.review;
  if (json === undefined || !isEmptyReviewJson(json)) return false;
  const at = reviewPart.indexOf(json);
  const prose = (reviewPart.slice(0, at) + "\n" + reviewPart.slice(at + json.length)).replace(FENCE, "").trim();
  return prose.length > json.length || claimsFault(prose);
}

/** The review in a reply, or an UnreadableAnswerError carrying the reply and its cost. */
export function readReviewAnswer(
  reply: string,
  qaRequested: boolean,
  tokensUsed: number,
  estimatedCost: number,
  parse: (text: string) => ParsedReview | undefined = parseReviewText,
): ReviewResult {
  const split = splitQAReport(reply, qaRequested);
  const parsed = holdsSeveralAnswers(reply) ? undefined : parse(split.review);
  if (!parsed || proseBeliesEmptyReview(reviewProse(reply, qaRequested))) throw new UnreadableAnswerError(reply, tokensUsed, estimatedCost);
  const result: ReviewResult = { comments: parsed.comments, summary: parsed.summary, tokensUsed, estimatedCost };
  const qaReport = split.qaReport ?? (qaRequested ? parsed.qaReport : undefined);
  if (qaReport !== undefined) result.qaReport = qaReport;
  return result;
}
