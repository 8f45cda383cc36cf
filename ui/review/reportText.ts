// Model text on its way into a report or a finding card: the fix label the
// prompt asks the model for is not repeated, and in a Markdown report raw
// HTML and script links are plain text, as in the HTML report.

// "**Suggested fix:**", "**Suggested fix**:", "Suggested fix:"; never "Suggested fixes".
const FIX_LABEL = /^\s*(?:(\*\*|__)\s*Suggested fix\s*:\s*\1|(\*\*|__)\s*Suggested fix\s*\2\s*:|Suggested fix\s*:)\s*/i;

/** A suggestion without its own leading "Suggested fix:" label, since the card and reports add one. */
export function withoutFixLabel(suggestion: string): string {
  return suggestion.replace(FIX_LABEL, "");
}

const FENCE = /^ {0,3}(```|~~~)/;
const CODE_SPAN = /(`+)[\s\S]*?\1/g;
const SCRIPT_LINK = /\]\(\s*<?\s*(?=(?:javascript|vbscript|data):)/gi;

function escapeProse(text: string): string {
  return text
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(SCRIPT_LINK, "]\\(");
}

/**
 * Text for a Markdown report: outside code blocks and code spans (which a
 * Markdown reader shows as they are) "&", "<" and ">" become entities, so no
 * tag, event handler or frame survives, and a link to a script address is
 * left as text.
 */
export function escapeMarkdownText(text: string): string {
  let fenced = false;
  return text
    .split("\n")
    .map((line) => {
      if (FENCE.test(line)) {
        fenced = !fenced;
        return line;
      }
      if (fenced) return line;
      let out = "";
      let last = 0;
      for (const span of line.matchAll(CODE_SPAN)) {
        out += escapeProse(line.slice(last, span.index)) + span[0];
        last = span.index + span[0].length;
      }
      return out + escapeProse(line.slice(last));
    })
    .join("\n");
}
