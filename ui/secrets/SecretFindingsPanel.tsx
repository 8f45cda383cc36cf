// The working-tree panel's warning about secrets its changes would add. Values
// stay hidden until asked for, and then only masked. Whether the list is open is
// the caller's to keep, so a scan that draws the panel anew leaves it as it was.
import { AlertTriangle, ChevronDown, ChevronRight, Eye, EyeOff, X } from "lucide-react";
import { useState } from "react";
import type { SecretFinding } from "./secretScan";
import { useSettingsStore } from "../settings/settingsStore";
import { maskSecret, secretFingerprint } from "./findingText";

export function SecretFindingRow({ finding, onDismiss, onFileClick }: { finding: SecretFinding; onDismiss: () => void; onFileClick?: (path: string) => void }) {
  const [shown, setShown] = useState(false);
  return (
    <li className="flex items-center gap-1.5 px-3 py-1 text-xs" data-testid="secret-finding-row">
      <AlertTriangle size={12} className="shrink-0 text-warning" />
      <button type="button" className="truncate font-mono text-accent hover:underline" onClick={() => onFileClick?.(finding.filePath)}>
        {finding.filePath}:{finding.lineNumber}
      </button>
      <span className="text-text-muted">{finding.patternName}:</span>
      <span className="min-w-0 flex-1 truncate font-mono" data-testid="secret-value">{shown ? maskSecret(finding.matchedText) : "••••••"}</span>
      <button type="button" className="text-text-muted" title={shown ? "Hide value" : "Show value"} onClick={() => setShown(!shown)}>
        {shown ? <EyeOff size={12} /> : <Eye size={12} />}
      </button>
      <button type="button" className="text-text-muted hover:text-text" title="Dismiss (false positive)" onClick={onDismiss} data-testid="secret-dismiss">
        <X size={12} />
      </button>
    </li>
  );
}

export interface SecretFindingsPanelProps {
  findings: readonly SecretFinding[];
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onFileClick?: (path: string) => void;
}

export function SecretFindingsPanel({ findings, open, onOpenChange, onFileClick }: SecretFindingsPanelProps) {
  const enabled = useSettingsStore((s) => s.enableSecretDetection);
  const dismissed = useSettingsStore((s) => s.dismissedSecretFindings);
  const live = findings.filter((f) => !dismissed.includes(secretFingerprint(f)));
  if (!enabled || live.length === 0) return null;
  return (
    <div className="border-b border-warning/40 bg-warning/10" data-testid="secret-findings-panel">
      <button type="button" className="flex w-full items-center gap-1.5 px-3 py-1.5 text-start text-xs font-medium text-warning" onClick={() => onOpenChange(!open)}>
        {open ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
        {live.length === 1 ? "1 potential secret detected in your changes" : `${live.length} potential secrets detected in your changes`}
      </button>
      {open && (
        <ul className="pb-1">
          {live.map((f) => (
            <SecretFindingRow key={secretFingerprint(f)} finding={f} onFileClick={onFileClick} onDismiss={() => useSettingsStore.getState().dismissSecretFinding(secretFingerprint(f))} />
          ))}
        </ul>
      )}
    </div>
  );
}
