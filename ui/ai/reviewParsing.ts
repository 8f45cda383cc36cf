// Turns a model's reply back into findings: the QA report split, the brace
// matcher that finds the JSON answer among prose, and the lenient field reader.
import { SEVERITIES, type ParsedReview, type ReviewComment, type Severity } from "./reviewExchange";

export const LEFTOVER_PROSE_MIN = 40;

/** A whole line announcing the QA report: "## QA Report", "**QA Report:**" and their relatives. */
export const QA_REPORT_HEADING = /^ {0,3}(?:#{1,4}[ \t]*(?:QA Report|\*\*QA Report:?\*\*)|\*\*QA Report:?\*\*):?[ \t]*\r?$/;
const FENCE_LINE = /^ {0,3}(?:```|~~~)/;

export interface SplitReply {
  review: string;
  qaReport?: string;
}

/** The review part and the QA report of a reply; the heading counts only outside code fences. */
export function splitQAReport(reply: string, qaRequested: boolean): SplitReply {
  let offset = 0;
  let insideFence = false;
  for (const line of reply.split("\n")) {
    if (FENCE_LINE.test(line)) {
      insideFence = !insideFence;
    } else if (!insideFence && QA_REPORT_HEADING.test(line)) {
      const review = reply.slice(0, offset).trim();
      const qaReport = reply.slice(offset + line.length + 1).trim();
      return qaReport ? { review, qaReport } : { review };
    }
    offset += line.length + 1;
  }
  if (qaRequested) {
    const extracted = extractReviewJson(reply);
    if (extracted?.qaReport) return extracted;
  }
  return { review: reply };
}

/** The index of the brace that closes the one at `start`, braces inside JSON strings not counted. */
export function findMatchingBrace(text: string, start: number): number {
  let depth = 0;
  let inString = false;
  for (let i = start; i < text.length; i += 1) {
    const c = text[i];
    if (inString) {
      if (c === "\\") i += 1;
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
    } else if (c === "{") {
      depth += 1;
    } else if (c === "}") {
      depth -= 1;
      if (depth === 0) return i;
    }
  }
  return -1;
}

/** How many texts a reading remembers: the reply, its object, the parts around them. */
const REMEMBERED_TEXTS = 4;

/**
 * The last texts read and what they gave: reading one reply asks for its
 * object and the object's value several times (is there a second answer, is
 * the prose around an empty review more than it), and a reply of thousands of
 * findings is megabytes, so each is worked out once.
 */
function lastOf<T>(read: (text: string) => T): (text: string) => T {
  const remembered = new Map<string, T>();
  return (text) => {
    if (remembered.has(text)) return remembered.get(text) as T;
    const value = read(text);
    remembered.set(text, value);
    if (remembered.size > REMEMBERED_TEXTS) remembered.delete(remembered.keys().next().value as string);
    return value;
  };
}

/** The object a text holds as JSON; callers only read it. */
const parseJsonObject = lastOf((text: string): Record<string, unknown> | undefined => {
  try {
    const value: unknown = JSON.parse(text);
    return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : undefined;
  } catch {
    return undefined;
  }
});

function cleanRest(rest: string): string {
  let out = rest.trim();
  out = out.replace(/^(?:```|~~~)[^\S\n]*\n?/, "").trim();
  out = out.replace(/(?:^|\n)[ \t]*(?:```|~~~)[ \t]*$/, "").trim();
  const firstBreak = out.indexOf("\n");
  const firstLine = firstBreak >= 0 ? out.slice(0, firstBreak) : out;
  if (QA_REPORT_HEADING.test(firstLine)) out = (firstBreak >= 0 ? out.slice(firstBreak + 1) : "").trim();
  return out;
}

/** The first brace-matched JSON object with a summary or comments key, and what follows it. */
export const extractReviewJson = lastOf(findReviewJson);

function findReviewJson(text: string): SplitReply | undefined {
  for (let start = text.indexOf("{"); start >= 0; start = text.indexOf("{", start + 1)) {
    const end = findMatchingBrace(text, start);
    if (end < 0) continue;
    const candidate = text.slice(start, end + 1);
    const parsed = parseJsonObject(candidate);
    if (!parsed || !("summary" in parsed || "comments" in parsed)) continue;
    const rest = cleanRest(text.slice(end + 1));
    return rest ? { review: candidate, qaReport: rest } : { review: candidate };
  }
  return undefined;
}

const nonEmptyText = (value: unknown): string | undefined => (typeof value === "string" && value !== "" ? value : undefined);
const isLineNumber = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** A severity the model wrote in its own way ("Critical", "high") is never shown below a warning. */
function severityOf(value: unknown): Severity {
  const written = typeof value === "string" ? value.trim().toLowerCase() : "";
  return SEVERITIES.includes(written as Severity) ? (written as Severity) : "warning";
}

/**
 * A comment is a finding only with a file, a line and a message; anything
 * else (a number, an empty object) is no finding, and a reply made of such
 * entries is not a review, however clean it looks.
 */
function readComment(raw: unknown): ReviewComment | undefined {
  if (raw === null || typeof raw !== "object" || Array.isArray(raw)) return undefined;
  const c = raw as Record<string, unknown>;
  const filePath = typeof c.filePath === "string" ? c.filePath.trim() : "";
  const message = typeof c.message === "string" ? c.message.trim() : "";
  if (!filePath || !message || !isLineNumber(c.lineStart)) return undefined;
  const lineStart = c.lineStart !== 0 ? c.lineStart : 1;
  const comment: ReviewComment = {
    filePath: c.filePath as string,
    lineStart,
    lineEnd: isLineNumber(c.lineEnd) ? c.lineEnd : lineStart,
    severity: severityOf(c.severity),
    message: c.message as string,
  };
  const suggestion = nonEmptyText(c.suggestion);
  const reasoning = nonEmptyText(c.reasoning);
  if (suggestion) comment.suggestion = suggestion;
  if (reasoning) comment.reasoning = reasoning;
  return comment;
}

/**
 * A JSON review answer. Only an object whose `comments` is a list of findings
 * is a review: without one ("none", or the findings under another name), or
 * with an entry that is no finding, nothing says the code is clean.
 */
export function parseReviewJson(text: string): ParsedReview | undefined {
  const parsed = parseJsonObject(text);
  if (!parsed || !Array.isArray(parsed.comments)) return undefined;
  const comments: ReviewComment[] = [];
  for (const raw of parsed.comments) {
    const comment = readComment(raw);
    if (!comment) return undefined;
    comments.push(comment);
  }
  const review: ParsedReview = { comments, summary: nonEmptyText(parsed.summary) ?? "Review complete." };
  const qa = typeof parsed.qaReport === "string" ? parsed.qaReport : typeof parsed.qa_report === "string" ? parsed.qa_report : undefined;
  if (qa !== undefined) review.qaReport = qa;
  return review;
}

/** Whether a JSON review answer holds a list of findings and the list is empty; its findings are not read. */
export function isEmptyReviewJson(text: string): boolean {
  const comments = parseJsonObject(text)?.comments;
  return Array.isArray(comments) && comments.length === 0;
}

/** Two answers in one reply: which one holds the findings is anybody's guess. */
export function holdsSeveralAnswers(text: string): boolean {
  const first = extractReviewJson(text);
  if (!first) return false;
  return extractReviewJson(text.slice(text.indexOf(first.review) + first.review.length)) !== undefined;
}

function stripFences(text: string): string {
  let out = text.trim();
  if (out.startsWith("```json")) out = out.slice(7);
  else if (out.startsWith("```")) out = out.slice(3);
  if (out.endsWith("```")) out = out.slice(0, -3);
  return out.trim();
}

/** The findings of a reply: the whole reply as JSON, else the JSON object found inside it. */
export function parseReviewText(text: string): ParsedReview | undefined {
  const direct = parseReviewJson(stripFences(text));
  if (direct) return direct;
  const extracted = extractReviewJson(text);
  if (!extracted) return undefined;
  const review = parseReviewJson(extracted.review);
  if (!review) return undefined;
  if (holdsSeveralAnswers(text)) return undefined;
  const at = text.indexOf(extracted.review);
  const leftover = (text.slice(0, at) + "\n" + text.slice(at + extracted.review.length))
    .split("\n")
    .filter((line) => !FENCE_LINE.test(line))
    .join("\n")
    .trim();
  if (leftover.length > LEFTOVER_PROSE_MIN) {
    review.comments.push({ filePath: "review", lineStart: 0, lineEnd: 0, severity: "info", message: leftover });
  }
  return review;
}
