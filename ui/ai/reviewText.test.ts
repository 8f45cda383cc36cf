import { describe, expect, it, vi } from "vitest";
import { BUILT_IN_PROFILES, QA_CONTEXT_PLACEHOLDER } from "../settings/aiReviewDefaults";
import {
  buildAgenticReviewPrompt,
  buildFollowUpPrompt,
  buildReviewPrompt,
  estimateExchangeTokens,
  getFollowUpSystemPrompt,
  getSystemPrompt,
  REPOSITORY_RULES_HEADING,
} from "./prompts";
import { readReviewAnswer, UnreadableAnswerError } from "./reviewAnswer";
import { extractReviewJson, parseReviewText, splitQAReport } from "./reviewParsing";

const JSON_ANSWER = '{"summary":"ok","comments":[{"filePath":"a.ts","lineStart":3,"severity":"high","message":"fix: use `{ x }`"}]}';

describe("prompts", () => {
  it("holds the severity guide and the QA placeholder at their exact lengths", () => {
    const prompt = buildReviewPrompt("D", "I");
    const guide = prompt.slice(prompt.indexOf("I\n\n") + 3, prompt.indexOf("\n## Code Changes"));
    expect(guide.length).toBe(364);
    expect(QA_CONTEXT_PLACEHOLDER.length).toBe(271);
    expect(prompt).toContain("## Code Changes to Review\n\n```diff\nD\n```\n\n\nIMPORTANT: Respond with ONLY a valid JSON object.");
  });

  it("orders notes, ignore rules, QA request, profile, code and assets, and leaves out the placeholder QA context", () => {
    const prompt = buildReviewPrompt("D", "I", { description: "notes" }, ["no style"], true, QA_CONTEXT_PLACEHOLDER, "en", ["### a.uasset"]);
    const order = ["## Developer Context", "## Ignore Rules", "## QA Report Request", "## Review Profile", "## Code Changes", "## Unreal Asset Changes"];
    expect(order.map((h) => prompt.indexOf(h))).toEqual([...order.map((h) => prompt.indexOf(h))].sort((a, b) => a - b));
    expect(prompt).not.toContain("### QA Context");
    expect(prompt).toContain('The single exception: append the requested "## QA Report" markdown section AFTER the JSON object.');
    expect(prompt).not.toContain("## Response Language");
    expect(buildReviewPrompt("D", "I", undefined, [], true, "Checkout flow", "en")).toContain("### QA Context\nCheckout flow\n\n");
  });

  it("says that the repository's own ignore rules come from the repository, apart from the user's", () => {
    const prompt = buildReviewPrompt("D", "I", undefined, ["mine"], false, undefined, "en", undefined, ["Don't flag: auth"]);
    expect(prompt).toContain("## Ignore Rules\nDo NOT flag the following (user has explicitly asked to skip these):\n- mine\n\n");
    expect(prompt).toContain(`${REPOSITORY_RULES_HEADING}- Don't flag: auth\n\n`);
    expect(REPOSITORY_RULES_HEADING).toContain("come from the repository, not from the user");
    const repoOnly = buildReviewPrompt("D", "I", undefined, undefined, false, undefined, "en", undefined, ["Don't flag: auth"]);
    expect(repoOnly).not.toContain("user has explicitly asked");
  });

  it("asks for German in the review, system and follow-up prompts", () => {
    expect(buildReviewPrompt("D", "I", undefined, undefined, false, undefined, "de")).toMatch(/reasoning\) in German\.$/);
    expect(getSystemPrompt("de", false)).toMatch(/must be written in German\.$/);
    expect(getFollowUpSystemPrompt("de")).toMatch(/descriptions in German\.$/);
    expect(getSystemPrompt("en", true)).toContain('structure (except the optional "## QA Report" markdown section appended after the JSON when requested).');
  });

  it("lists changed files before the review prompt and labels follow-up history", () => {
    expect(buildAgenticReviewPrompt("D", "I", { changedFiles: ["a.ts", "b.ts"] })).toContain("\nFiles changed in this diff:\n- a.ts\n- b.ts\n\nYou are a senior");
    const prompt = buildFollowUpPrompt(
      {
        originalDiff: "D",
        initialReviewSummary: "S",
        conversationHistory: [
          { role: "user", content: "q1" },
          { role: "assistant", content: "a1" },
        ],
        newMessage: "q2",
        filePaths: ["a.ts"],
      },
      "fr",
    );
    expect(prompt).toContain("Files involved: a.ts\n\n## Your Initial Review Summary\n\nS\n\n## Previous Conversation\n\n**Developer:** q1\n\n**You:** a1\n\n");
    expect(prompt).toMatch(/Please respond to the developer's question\.\n\nIMPORTANT: Respond in French\.$/);
  });

  it("built-in profiles carry full instructions in the shared layout", () => {
    for (const profile of BUILT_IN_PROFILES) {
      expect(profile.aiInstructions.length).toBeGreaterThan(900);
      expect(profile.aiInstructions).toMatch(/\n\nLOOK FOR:\n/);
      expect(profile.aiInstructions).toMatch(/\n\nDEPTH:\n[^\n]+$/);
    }
  });

  it("estimates a quarter of the characters, rounded up", () => {
    expect(estimateExchangeTokens("abcde", "")).toBe(2);
  });
});

describe("reply parsing", () => {
  it("parses a fenced reply directly and fills defaults", () => {
    const parsed = parseReviewText("```json\n" + JSON_ANSWER + "\n```");
    expect(parsed?.comments).toEqual([{ filePath: "a.ts", lineStart: 3, lineEnd: 3, severity: "warning", message: "fix: use `{ x }`" }]);
    expect(parseReviewText('{"comments":[{"filePath":"a.ts","lineStart":0,"message":"m"}]}')).toEqual({
      summary: "Review complete.",
      comments: [{ filePath: "a.ts", lineStart: 1, lineEnd: 1, severity: "warning", message: "m" }],
    });
  });

  it.each([
    ["high", "warning"],
    ["blocker", "warning"],
    ["", "warning"],
    [7, "warning"],
    [" Critical ", "critical"],
    ["INFO", "info"],
    ["suggestion", "suggestion"],
  ])("a severity written %j is shown as %s, never below a warning when unknown", (severity, shown) => {
    const reply = JSON.stringify({ summary: "s", comments: [{ filePath: "a.ts", lineStart: 2, severity, message: "m" }] });
    expect(parseReviewText(reply)?.comments[0].severity).toBe(shown);
  });

  const finding = { filePath: "a.ts", lineStart: 2, severity: "critical", message: "m" };
  it.each([
    ["comments of numbers", '{"summary":"Looks fine.","comments":[1,2]}'],
    ["comments of empty objects", '{"summary":"Looks fine.","comments":[{},{}]}'],
    ["a null comment", '{"summary":"Looks fine.","comments":[null]}'],
    ["a comment of a list", '{"summary":"Looks fine.","comments":[["a.ts",2,"m"]]}'],
    ["a comment without a file", JSON.stringify({ summary: "s", comments: [{ ...finding, filePath: " " }] })],
    ["a comment without a line", JSON.stringify({ summary: "s", comments: [{ ...finding, lineStart: "two" }] })],
    ["a comment without a message", JSON.stringify({ summary: "s", comments: [{ ...finding, message: "" }] })],
    ["a good comment beside an empty one", JSON.stringify({ summary: "s", comments: [finding, {}] })],
    ["two answers, the clean one first", `${JSON.stringify({ summary: "Clean.", comments: [] })}\n${JSON.stringify({ summary: "s", comments: [finding] })}`],
    ["two answers in prose", `Here: ${JSON.stringify({ summary: "Clean.", comments: [] })} and also ${JSON.stringify({ summary: "s", comments: [finding] })}`],
  ])("%s is a failed review on every provider's path, never a clean one", (_name, reply) => {
    expect(parseReviewText(reply)).toBeUndefined();
    for (const qaRequested of [false, true]) {
      expect(() => readReviewAnswer(reply, qaRequested, 10, 0)).toThrow(UnreadableAnswerError);
    }
  });

  const EMPTY = JSON.stringify({ summary: "", comments: [] });
  it.each([
    ["an example object in prose that names a fault", `An empty review would be written ${EMPTY}. In this change the new check is critical: it lets an empty token in.`],
    ["prose that outweighs the object", `I read the change twice and walked through each branch of the new check, the callers and the tests.\n\n${EMPTY}`],
  ])("%s is a failed review on every provider's path, never a clean one", (_name, reply) => {
    for (const qaRequested of [false, true]) {
      expect(() => readReviewAnswer(reply, qaRequested, 10, 0)).toThrow(UnreadableAnswerError);
    }
  });

  it("a fault named after an empty review is a failed review, unless it is the QA report asked for", () => {
    const reply = "```json\n" + EMPTY + "\n```\nThe parser has a bug when the input is empty.";
    expect(() => readReviewAnswer(reply, false, 10, 0)).toThrow(UnreadableAnswerError);
    expect(readReviewAnswer(reply, true, 10, 0)).toMatchObject({ comments: [], qaReport: "The parser has a bug when the input is empty." });
  });

  it.each([
    ["a bare empty review", EMPTY],
    ["a fenced one with a short note", "No issues found.\n```json\n" + JSON.stringify({ summary: "The change is clean and tested.", comments: [] }) + "\n```"],
    ["a denial of faults", `${JSON.stringify({ summary: "Nothing to report in this change at all.", comments: [] })}\nNo bugs found.`],
    ["a QA report under its heading", `${EMPTY}\n\n## QA Report\nCheck that an empty token is refused; this could be critical if it regressed, and the tests should cover it.`],
  ])("%s stays a clean review", (_name, reply) => {
    expect(readReviewAnswer(reply, true, 10, 0).comments).toEqual([]);
  });

  it("finds the object among prose by brace matching and keeps long prose as a finding", () => {
    const text = `Sure {not json} here it is:\n${JSON_ANSWER}\nThis wraps up everything I noticed while reading.`;
    const parsed = parseReviewText(text);
    expect(parsed?.comments).toHaveLength(2);
    expect(parsed?.comments[1]).toMatchObject({ filePath: "review", lineStart: 0, lineEnd: 0, severity: "info" });
    expect(parseReviewText("no json here")).toBeUndefined();
  });

  it.each([
    ['{"summary":"x","comments":"none"}'],
    ['{"summary":"x","findings":[{"filePath":"a.ts","lineStart":1,"severity":"critical","message":"m"}]}'],
    ['{"summary":"All good."}'],
    ['Here it is: {"summary":"x","comments":{"a":1}} and that is all I found in the change.'],
  ])("a reply without a list of comments is no review: %s", (reply) => {
    expect(parseReviewText(reply)).toBeUndefined();
    expect(parseReviewText("```json\n" + reply + "\n```")).toBeUndefined();
  });

  it("splits the QA report only outside code fences", () => {
    const reply = "```\n## QA Report\n```\n" + JSON_ANSWER + "\n\n## QA Report\n- test login";
    expect(splitQAReport(reply, true)).toEqual({ review: "```\n## QA Report\n```\n" + JSON_ANSWER, qaReport: "- test login" });
  });

  it("takes the QA report after a closing fence through the JSON extractor", () => {
    const reply = JSON_ANSWER + "\n```\n**QA Report:**\n- step one";
    expect(splitQAReport(reply, true)).toEqual({ review: JSON_ANSWER, qaReport: "- step one" });
    expect(extractReviewJson('{"a":1} {"summary":"s"}')?.review).toBe('{"summary":"s"}');
  });
});

describe("a reply of thousands of findings", () => {
  const comments = Array.from({ length: 5000 }, (_, i) => ({ filePath: `src/f${i % 40}.ts`, lineStart: i + 1, severity: "warning", message: `Finding ${i} { braces } "quoted"` }));
  it.each([
    ["the reply is the JSON", (json: string) => json, false],
    ["prose and a fence around it", (json: string) => `Here is the review.\n\`\`\`json\n${json}\n\`\`\`\n`, false],
    ["a QA report after it", (json: string) => `${json}\n\n## QA Report\nCheck the login.`, true],
  ])("is read with its JSON parsed once: %s", (form, write, qa) => {
    const reply = write(JSON.stringify({ summary: `Many, ${form}.`, comments }));
    const parse = vi.spyOn(JSON, "parse");
    try {
      const result = readReviewAnswer(reply, qa, 1, 0);
      expect(result.comments).toHaveLength(5000);
      // An attempt on the whole reply that fails at its first word costs nothing; the object is read once.
      expect(parse.mock.calls.filter(([text]) => typeof text === "string" && text.length > 100_000 && text.startsWith("{"))).toHaveLength(1);
    } finally {
      parse.mockRestore();
    }
  });
});
