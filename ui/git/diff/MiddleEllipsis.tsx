// A name cut in its middle when it does not fit, so both its start and its
// end (the extension, a number) stay readable; the whole text is the tooltip.

/** How many characters at the end are always kept. */
const KEPT_END = 12;

export function MiddleEllipsis({ text, title, className = "" }: { text: string; title?: string; className?: string }) {
  const chars = Array.from(text);
  const head = chars.length > KEPT_END * 2 ? chars.slice(0, -KEPT_END).join("") : text;
  const tail = chars.length > KEPT_END * 2 ? chars.slice(-KEPT_END).join("") : "";
  return (
    <bdi className={`flex min-w-0 flex-1 ${className}`} dir="auto" title={title ?? text}>
      <span className="min-w-0 truncate whitespace-pre">{head}</span>
      {tail && <span className="shrink-0 whitespace-pre">{tail}</span>}
    </bdi>
  );
}
