// The secret gate of a review that found credentials: each finding's place,
// rule and masked value, and the exact text that "Redact & Review" would send
// around it, before anything leaves the machine.
import { AlertTriangle, Check, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { maskSecret, secretValue } from "../secrets/secretScanner";
import type { GateFinding } from "./reviewGate";

export interface SecretGateProps {
  findings: readonly GateFinding[];
  onRedact: () => void;
  onCancel: () => void;
}

function placeOf({ finding }: GateFinding): string {
  const lines = finding.endLineNumber !== undefined ? `${finding.lineNumber}-${finding.endLineNumber}` : `${finding.lineNumber}`;
  return `${finding.filePath}:${lines}`;
}

export function SecretGate({ findings, onRedact, onCancel }: SecretGateProps) {
  const { t } = useTranslation();
  return (
    <div className="m-3 rounded border border-warning/50 bg-warning/10 p-3 text-sm" data-testid="secret-gate">
      <div className="flex items-start gap-2">
        <AlertTriangle size={16} className="mt-0.5 text-warning" />
        <div className="flex-1">
          <div className="font-medium">{t("review.secretsDetected", { count: findings.length })}</div>
          <div className="text-xs text-text-muted">{t("review.secretsGateHint")}</div>
        </div>
        <button type="button" className="btn btn-xs btn-ghost" onClick={onCancel} aria-label={t("review.secretsCancel")}>
          <X size={14} />
        </button>
      </div>
      <ul className="mt-2 max-h-72 space-y-1 overflow-y-auto text-xs">
        {findings.map((gateFinding, i) => (
          <li key={i} data-testid="gate-finding">
            <details>
              <summary className="cursor-pointer font-mono">
                <span>{placeOf(gateFinding)}</span>
                {" · "}
                <span>{gateFinding.finding.patternName}</span>
                {" · "}
                <span data-testid="gate-mask">{maskSecret(secretValue(gateFinding.finding))}</span>
              </summary>
              <div className="mt-1 text-text-muted">{t("review.secretsPreviewLabel")}</div>
              <pre
                className="mt-0.5 max-h-40 overflow-auto rounded border border-border bg-bg-secondary p-1.5 font-mono text-[11px] whitespace-pre"
                data-testid="gate-preview"
              >
                {gateFinding.preview.join("\n")}
              </pre>
            </details>
          </li>
        ))}
      </ul>
      <div className="mt-2 flex gap-2">
        <button type="button" className="btn btn-sm btn-primary" onClick={onRedact} data-testid="redact-and-review">
          <Check size={14} /> {t("review.secretsRedactAndReview")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" onClick={onCancel} data-testid="gate-cancel">
          {t("review.secretsCancel")}
        </button>
      </div>
    </div>
  );
}
