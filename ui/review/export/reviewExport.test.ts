import { micromark } from "micromark";
import { describe, expect, it, vi } from "vitest";

vi.mock("../../lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import { buildHtmlReport, buildMarkdownReport, buildMarkdownSummary } from "./reviewExport";
import { formatCost, formatTokenCount } from "../reviewFormat";
import { escapeMarkdownText } from "./reportText";
import { seededRandom } from "../../secrets/testing/namedBindings";
import type { ReviewRecord } from "../reviewTypes";

const review: ReviewRecord = {
  id: "r1",
  createdAt: new Date("2024-05-01T10:00:00Z"),
  repoPath: "/r",
  provider: "claude",
  profile: "standard",
  scope: { type: "local" },
  comments: [
    { id: "a", filePath: "b.ts", lineStart: 12, lineEnd: 15, severity: "warning", message: "Range \"quoted\" & <tag>", dismissed: false },
    { id: "b", filePath: "a.ts", lineStart: 12, lineEnd: 12, severity: "critical", message: "Gone", dismissed: true },
  ],
  summary: { totalComments: 1, critical: 1, warnings: 1, info: 0, suggestions: 0, text: "Two things." },
  tokensUsed: 12345,
  estimatedCost: 0.004,
};

describe("review figures and reports", () => {
  it.each([
    [999, "999"],
    [1500, "1.5K"],
    [12345, "12K"],
    [2_500_000, "2.5M"],
  ])("formats %d tokens as %s", (n, text) => expect(formatTokenCount(n)).toBe(text));

  it.each([
    [0, ""],
    [undefined, ""],
    [0.004, "<$0.01"],
    [1.234, "~$1.23"],
  ])("formats a cost of %s as %j", (cost, text) => expect(formatCost(cost)).toBe(text));

  it("leaves dismissed findings out of every report but keeps the stored counts; ranges read L12-15 and L12–15", () => {
    const summary = buildMarkdownSummary(review);
    expect(summary).toContain("🟠 **WARNING** (L12-15)");
    expect(summary).not.toContain("Gone");
    const report = buildMarkdownReport(review, { date: "2024-05-01", repository: "demo", branch: "main", profileName: "Standard" });
    expect(report).toContain("- **Critical:** 1\n");
    expect(report).not.toContain("Gone");
    const html = buildHtmlReport(review);
    expect(html).toContain("L12–15");
    expect(html).toContain("Range &quot;quoted&quot; &amp; &lt;tag&gt;");
    expect(html).not.toContain("<tag>");
  });

  it("a Markdown report keeps no raw HTML or script link of the model's, shows code as written, and says when secrets were redacted", () => {
    const hostile: ReviewRecord = {
      ...review,
      redactedSecrets: 2,
      summary: { ...review.summary, text: 'See <script>alert(1)</script> and <img src=x onerror="alert(2)">' },
      comments: [
        {
          ...review.comments[0],
          message: 'Click [here](javascript:alert(3)) or <iframe srcdoc="<b>x</b>"></iframe>',
          suggestion: "**Suggested fix:**\n```ts\nconst ok = a < b && `<i>`;\n```",
        },
      ],
    };
    const meta = { date: "2024-05-01", repository: "demo", branch: "main", profileName: "Standard" };
    for (const text of [buildMarkdownReport(hostile, meta), buildMarkdownSummary(hostile)]) {
      for (const raw of ["<script", "<img", "<iframe", "](javascript:"]) expect(text).not.toContain(raw);
      expect(text).toContain("&lt;script&gt;");
      expect(text).toContain("const ok = a < b && `<i>`;");
      expect(text).toContain("2 secrets were redacted before this review was sent");
      expect(text.match(/Suggested fix:/g)?.length ?? 0).toBeLessThanOrEqual(1);
    }
    const html = buildHtmlReport(hostile);
    expect(html.match(/Suggested fix:/g)).toHaveLength(1);
    expect(html).toContain("2 secrets were redacted");
  });

  // Each payload in each field, read by a Markdown renderer that lets raw HTML through: none may become markup.
  const IMG = "<img src=x onerror=alert(1)>";
  const PAYLOADS = [
    IMG,
    `\`\`\`\n${IMG}`,
    `\`\`\`x\`\n${IMG}\n\`\`\``,
    `\\\`${IMG}\``,
    `\`${IMG}\`\``,
    `~~~\n\`\`\`\n~~~\n${IMG}`,
    `\`\`\`\`\n\`\`\`\n${IMG}`,
    `line\n${IMG}`,
    "[x](javascript:alert(1))",
    "[x](\njavascript:alert(1))",
    "[x][1]\n\n[1]: javascript:alert(1)",
    "[x][1]\n\n   [1]: <JavaScript:alert(1)>",
    "[x]\n\n[x]:\n  javascript:alert(1)",
    "[x][1]\n\n> [1]: vbscript:msgbox(1)",
    "[x][1]\n\n- [1]: data:text/html,x",
    "[x][1\\]\n\n[1\\]: javascript:alert(1)",
    "![t](https://tracker.example/p.png)",
    "![t][i]\n\n[i]: https://tracker.example/p.png",
    "![t]\n\n[t]: https://tracker.example/p.png",
    "[![t](https://tracker.example/p.png)](https://example.com)",
    "\\![t](https://tracker.example/p.png)",
    // An escaped backslash before a backtick, and a code span opened on the line before.
    "\\\\`a` ![t](https://tracker.example/p.png) `b`",
    `\\\\\`a\` ${IMG} \`b\``,
    "`opened\n`![t](https://tracker.example/p.png)`",
    `\`opened\n\`${IMG}\``,
  ];
  const FIELDS = ["message", "suggestion", "reasoning", "summary", "qaReport", "filePath", "provider", "profile", "branch", "repository", "profileName"] as const;

  it.each(FIELDS.flatMap((field) => PAYLOADS.map((payload) => [field, payload] as const)))(
    "a Markdown export with %s set to %j holds no markup",
    (field, payload) => {
      const comment = { ...review.comments[0], [field]: payload };
      const hostile: ReviewRecord = {
        ...review,
        provider: field === "provider" ? payload : review.provider,
        profile: field === "profile" ? payload : review.profile,
        // A code block the summary leaves open must not turn the next field's text into markup.
        summary: { ...review.summary, text: field === "summary" ? payload : "```" },
        qaReport: field === "qaReport" ? payload : undefined,
        comments: [comment as never],
      };
      const meta = {
        date: "2024-05-01",
        repository: field === "repository" ? payload : "demo",
        branch: field === "branch" ? payload : "main",
        profileName: field === "profileName" ? payload : "Standard",
      };
      for (const text of [buildMarkdownReport(hostile, meta), buildMarkdownSummary(hostile)]) {
        const html = micromark(text, { allowDangerousHtml: true, allowDangerousProtocol: true });
        expect(html).not.toMatch(/<(?:img|script|iframe)/i);
        expect(html).not.toMatch(/href="(?:javascript|vbscript|data):/i);
      }
    },
  );

  // Prose the model wrote is plain text in a Markdown report: whatever marks it holds, a reader shows
  // exactly its characters, and the marks that are markup only at a line's start stay as written elsewhere.
  it("shows any prose as exactly its text, escaping a mark only where it would start markup", () => {
    const random = seededRandom(20261218);
    const pieces = ["a", "word", "2026-12-18", "src/auth.ts", "(x)", "{y}", "1.", "2)", "-", "+", "=", "#", "*", "_", "`", "~", "|",
      "!", "[", "]", "<", ">", "&", "\\", ".", ":", "http://example.com/p.png", "&amp;", "\"", " ", " ", "  "];
    const decode = (html: string) =>
      html.replace(/<\/?p>|<br \/>/g, " ").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"').replace(/&amp;/g, "&");
    const words = (text: string) => text.split(/\s+/).filter(Boolean).join(" ");
    for (let round = 0; round < 3000; round += 1) {
      const lines = Array.from({ length: 1 + Math.floor(random() * 4) }, () => {
        const blanks = " ".repeat(Math.floor(random() * 4));
        // Four blanks would make the line indented code, which shows its text as it stands anyway.
        return blanks + Array.from({ length: 1 + Math.floor(random() * 6) }, () => pieces[Math.floor(random() * pieces.length)]).join("").trimStart();
      }).filter((line) => !/^ {0,3}(`{3,}|~{3,})/.test(line));
      const prose = lines.join("\n");
      const html = micromark(escapeMarkdownText(prose));
      expect(html.replace(/<\/?p>|<br \/>/g, ""), prose).not.toMatch(/<[a-z/]/i);
      expect(words(decode(html)), prose).toBe(words(prose));
    }
    expect(escapeMarkdownText("Dated 2026-12-18 in src/auth.ts, v1.2, not {this}.\n- a list\n1. a step")).toBe(
      "Dated 2026-12-18 in src/auth.ts, v1.2, not {this}.\n\\- a list\n1\\. a step",
    );
  });
});

