// Renders Markdown (GitHub-flavoured) as themed page content. The source is
// untrusted model output: raw HTML is shown as text, never interpreted, and
// addresses outside the safe schemes are emptied. Links open in a new window,
// which the shell plug-in's page script hands to the system (http, https,
// mailto, tel); any other link is kept from navigating the page.
import type { ComponentPropsWithoutRef, MouseEvent, ReactNode } from "react";
import ReactMarkdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { isExternalLink } from "../lib/plugins";
import { CodeBlock } from "./CodeBlock";

export interface MarkdownViewProps {
  content: string;
  compact?: boolean;
  className?: string;
}

function textOf(children: ReactNode): string {
  if (typeof children === "string" || typeof children === "number") return String(children);
  if (Array.isArray(children)) return children.map(textOf).join("");
  return "";
}

function keepPageInPlace(event: MouseEvent<HTMLAnchorElement>, href: string | undefined): void {
  if (!href || !isExternalLink(href)) event.preventDefault();
}

function Code({ className, children }: ComponentPropsWithoutRef<"code">) {
  const language = /language-(\w+)/.exec(className ?? "")?.[1] ?? "";
  const code = textOf(children).replace(/\n$/, "");
  if (!language && !code.includes("\n")) {
    return (
      <code className="rounded border border-border/50 bg-panel px-1.5 py-0.5 font-mono text-text">{code}</code>
    );
  }
  return <CodeBlock language={language} code={code} />;
}

function components(compact: boolean): Components {
  const body = compact ? "text-[12px]" : "text-[14px]";
  return {
    p: ({ children }) => <p className={`${body} mb-3 leading-relaxed last:mb-0`}>{children}</p>,
    h1: ({ children }) => <h1 className="mt-4 mb-2 text-[18px] font-semibold text-text">{children}</h1>,
    h2: ({ children }) => <h2 className="mt-3 mb-2 text-[16px] font-semibold text-text">{children}</h2>,
    h3: ({ children }) => <h3 className={`${body} mt-2 mb-1 font-semibold text-text`}>{children}</h3>,
    h4: ({ children }) => <h4 className={`${body} mt-2 mb-1 font-medium text-text`}>{children}</h4>,
    a: ({ href, children }) => (
      <a
        href={href}
        target="_blank"
        rel="noopener noreferrer"
        className="text-accent hover:underline"
        onClick={(event) => keepPageInPlace(event, href)}
      >
        {children}
      </a>
    ),
    ul: ({ children, className }) => (
      <ul className={`${body} mb-3 list-disc space-y-1 ps-4 ${className ?? ""}`}>{children}</ul>
    ),
    ol: ({ children }) => <ol className={`${body} mb-3 list-decimal space-y-1 ps-4`}>{children}</ol>,
    li: ({ children }) => <li className="ps-1 leading-relaxed">{children}</li>,
    blockquote: ({ children }) => (
      <blockquote className="my-3 border-s-2 border-accent/50 ps-3 text-text-muted italic">{children}</blockquote>
    ),
    table: ({ children }) => (
      <div className="my-3 overflow-x-auto rounded-lg border border-border">
        <table className="min-w-full text-[14px]">{children}</table>
      </div>
    ),
    thead: ({ children }) => <thead className="border-b border-border bg-panel">{children}</thead>,
    tbody: ({ children }) => <tbody className="divide-y divide-border/50">{children}</tbody>,
    tr: ({ children }) => <tr className="hover:bg-background/30">{children}</tr>,
    th: ({ children }) => <th className="px-3 py-2 text-start font-medium text-text-muted">{children}</th>,
    td: ({ children }) => <td className="px-3 py-2 text-text">{children}</td>,
    hr: () => <hr className="my-4 border-t border-border/50" />,
    strong: ({ children }) => <strong className="font-semibold text-text">{children}</strong>,
    em: ({ children }) => <em className="italic">{children}</em>,
    del: ({ children }) => <del className="text-text-muted line-through">{children}</del>,
    pre: ({ children }) => <>{children}</>,
    code: Code,
  };
}

const viewComponents = { compact: components(true), normal: components(false) };

export function MarkdownView({ content, compact = false, className = "" }: MarkdownViewProps) {
  return (
    <div className={`markdown-content ${className}`.trim()}>
      <ReactMarkdown
        remarkPlugins={[remarkGfm]}
        components={compact ? viewComponents.compact : viewComponents.normal}
      >
        {content}
      </ReactMarkdown>
    </div>
  );
}
