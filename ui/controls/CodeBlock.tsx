// Fenced code of a Markdown view: a language label, a copy button and the code
// highlighted by the diff viewer's highlighter (uncoloured for unknown names).
import { Check, Copy } from "lucide-react";
import { Highlight, Prism, themes } from "prism-react-renderer";
import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";

export interface CodeBlockProps {
  language: string;
  code: string;
}

const COPIED_FOR_MS = 2000;

export function isKnownLanguage(language: string): boolean {
  return language !== "" && language !== "text" && Boolean((Prism.languages as Record<string, unknown>)[language]);
}

export function CodeBlock({ language, code }: CodeBlockProps) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const timer = useRef<number | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) window.clearTimeout(timer.current);
    },
    [],
  );

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(code);
    } catch (failure) {
      console.error("Failed to copy:", failure);
      return;
    }
    setCopied(true);
    // A second click while "Copied!" shows does not lengthen it.
    if (timer.current === null) {
      timer.current = window.setTimeout(() => {
        timer.current = null;
        setCopied(false);
      }, COPIED_FOR_MS);
    }
  };

  const label = language || "text";
  const preClass = "m-0 overflow-x-auto bg-transparent p-4 font-mono leading-relaxed";
  return (
    <div className="my-3 overflow-hidden rounded-lg border border-border/50 bg-background" data-testid="code-block">
      <div className="flex items-center justify-between border-b border-border/50 bg-panel px-4 py-2">
        <span className="font-mono text-text-muted">{label}</span>
        <button
          type="button"
          title={t("dialogs.copyCode")}
          className="flex items-center gap-1 text-xs text-text-muted hover:text-text"
          onClick={copy}
        >
          {copied ? (
            <>
              <Check size={12} className="text-success" />
              <span className="text-success">{t("export.copied")}</span>
            </>
          ) : (
            <>
              <Copy size={12} />
              <span>{t("dialogs.copy")}</span>
            </>
          )}
        </button>
      </div>
      {isKnownLanguage(language) ? (
        <Highlight theme={themes.dracula} code={code} language={language}>
          {({ tokens, getLineProps, getTokenProps }) => (
            <pre className={preClass}>
              {tokens.map((line, i) => (
                <div key={i} {...getLineProps({ line })}>
                  {line.map((token, j) => (
                    <span key={j} {...getTokenProps({ token })} />
                  ))}
                </div>
              ))}
            </pre>
          )}
        </Highlight>
      ) : (
        <pre className={preClass}>
          {code.split("\n").map((line, i) => (
            <div key={i}>{line || "\n"}</div>
          ))}
        </pre>
      )}
    </div>
  );
}
