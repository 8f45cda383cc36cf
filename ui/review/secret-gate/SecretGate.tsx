// The secret gate of a review that found credentials: each finding's place,
// rule and masked value, and the exact text that "Redact & Review" would send
// around it, before anything leaves the machine. Findings the user dismissed
// as false positives are listed apart, since they would go out as they are,
// each with a choice to redact it this time.
import { useState } from "react";
import { AlertTriangle, Check, X } from "lucide-react";
import { useTranslation } from "react-i18next";
import { type SecretFinding } from "../../secrets/secretScanner";
import { maskSecret, secretValue } from "../../secrets/findingText";
import { useRowsInSlices } from "../../lib/useRowsInSlices";
import type { GateFinding } from "./reviewGate";

export interface SecretGateProps {
  findings: readonly GateFinding[];
  /** Dismissed findings the review would send unredacted. */
  dismissed?: readonly SecretFinding[];
  /** Indices into `dismissed` of those to redact this time. */
  redactDismissed?: readonly number[];
  onRedactDismissed?: (index: number, redact: boolean) => void;
  onRedact: () => void;
  onCancel: () => void;
}

/** Rows laid out at first; a change with thousands of findings shows more on request. */
export const GATE_ROWS_SHOWN = 200;
/** Rows drawn per frame, so a long list of findings never holds the window in one task. */
const GATE_ROWS_PER_FRAME = 25;

function placeOf(finding: SecretFinding): string {
  // Line 0 is a file's header: the secret is in the file's name.
  if (finding.lineNumber === 0) return finding.filePath;
  const lines = finding.endLineNumber !== undefined ? `${finding.lineNumber}-${finding.endLineNumber}` : `${finding.lineNumber}`;
  return `${finding.filePath}:${lines}`;
}

function FindingSummary({ finding }: { finding: SecretFinding }) {
  return (
    <>
      <span>{placeOf(finding)}</span>
      {" · "}
      <span>{finding.patternName}</span>
      {" · "}
      <span data-testid="gate-mask">{maskSecret(secretValue(finding))}</span>
    </>
  );
}

/** One finding; its preview is laid out only once the user opens it. */
function GateFindingRow({ gateFinding }: { gateFinding: GateFinding }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  return (
    <li data-testid="gate-finding">
      <details onToggle={(event) => setOpen((event.currentTarget as HTMLDetailsElement).open)}>
        <summary className="cursor-pointer font-mono">
          <FindingSummary finding={gateFinding.finding} />
        </summary>
        {gateFinding.nameKept && (
          <div className="mt-0.5 text-text-muted" data-testid="gate-name-kept">
            {t("review.secretsFileNameKept")}
          </div>
        )}
        {open && (
          <>
            <div className="mt-1 text-text-muted">{t("review.secretsPreviewLabel")}</div>
            <pre
              className="mt-0.5 max-h-40 overflow-auto rounded border border-border bg-bg-secondary p-1.5 font-mono text-[11px] whitespace-pre"
              data-testid="gate-preview"
            >
              {gateFinding.preview.join("\n")}
            </pre>
          </>
        )}
      </details>
    </li>
  );
}

function ShowMore({ hidden, onClick }: { hidden: number; onClick: () => void }) {
  const { t } = useTranslation();
  if (hidden <= 0) return null;
  return (
    <li>
      <button type="button" className="btn btn-xs btn-ghost" onClick={onClick} data-testid="gate-show-more">
        {t("review.secretsShowMore", { count: hidden })}
      </button>
    </li>
  );
}

export function SecretGate({ findings, dismissed = [], redactDismissed = [], onRedactDismissed, onRedact, onCancel }: SecretGateProps) {
  const { t } = useTranslation();
  const [shown, setShown] = useState(GATE_ROWS_SHOWN);
  const [dismissedShown, setDismissedShown] = useState(GATE_ROWS_SHOWN);
  const findingsDrawn = useRowsInSlices(Math.min(shown, findings.length), GATE_ROWS_PER_FRAME);
  const dismissedDrawn = useRowsInSlices(Math.min(dismissedShown, dismissed.length), GATE_ROWS_PER_FRAME);
  return (
    <div className="m-3 rounded border border-warning/50 bg-warning/10 p-3 text-sm" data-testid="secret-gate">
      <div className="flex items-start gap-2">
        <AlertTriangle size={16} className="mt-0.5 text-warning" />
        <div className="flex-1">
          <div className="font-medium">{t("review.secretsDetected", { count: findings.length + dismissed.length })}</div>
          <div className="text-xs text-text-muted">{t("review.secretsGateHint")}</div>
        </div>
        <button type="button" className="btn btn-xs btn-ghost" onClick={onCancel} aria-label={t("review.secretsCancel")}>
          <X size={14} />
        </button>
      </div>
      {findings.length > 0 && (
        <ul className="mt-2 max-h-72 space-y-1 overflow-y-auto text-xs" data-testid="gate-findings">
          {findings.slice(0, findingsDrawn).map((gateFinding, i) => (
            <GateFindingRow key={i} gateFinding={gateFinding} />
          ))}
          <ShowMore hidden={findings.length - shown} onClick={() => setShown((n) => n + GATE_ROWS_SHOWN)} />
        </ul>
      )}
      {dismissed.length > 0 && (
        <div className="mt-2" data-testid="gate-dismissed">
          <div className="text-xs font-medium text-warning">{t("review.secretsDismissedHeading")}</div>
          <ul className="mt-1 max-h-40 space-y-1 overflow-y-auto text-xs">
            {dismissed.slice(0, dismissedDrawn).map((finding, i) => (
              <li key={i} className="flex items-start gap-2" data-testid="gate-dismissed-finding">
                <span className="min-w-0 flex-1 break-words font-mono">
                  <FindingSummary finding={finding} />
                </span>
                <label className="flex shrink-0 items-center gap-1">
                  <input
                    type="checkbox"
                    checked={redactDismissed.includes(i)}
                    onChange={(event) => onRedactDismissed?.(i, event.target.checked)}
                    data-testid="gate-redact-dismissed"
                  />
                  {t("review.secretsRedactThisTime")}
                </label>
              </li>
            ))}
            <ShowMore hidden={dismissed.length - dismissedShown} onClick={() => setDismissedShown((n) => n + GATE_ROWS_SHOWN)} />
          </ul>
        </div>
      )}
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
