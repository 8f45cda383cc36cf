// A provider's answer read as a review: parsed it is a result, anything else
// (prose, JSON cut off at the token limit) is a failed review that keeps the
// raw answer to show and the tokens it cost.
import type { ParsedReview, ReviewResult } from "./reviewExchange";
import { holdsSeveralAnswers, parseReviewText, splitQAReport } from "./reviewParsing";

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
  if (!parsed) throw new UnreadableAnswerError(reply, tokensUsed, estimatedCost);
  const result: ReviewResult = { comments: parsed.comments, summary: parsed.summary, tokensUsed, estimatedCost };
  const qaReport = split.qaReport ?? (qaRequested ? parsed.qaReport : undefined);
  if (qaReport !== undefined) result.qaReport = qaReport;
  return result;
}
