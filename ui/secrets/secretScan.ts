// The working-tree secret scan's hook. The review subsystem's scanner
// registers itself here; until then a scan finds nothing.

export interface SecretFinding {
  patternId: string;
  patternName: string;
  matchedText: string;
  lineNumber: number;
  /** The last line of a finding that spans lines (a private key block). */
  endLineNumber?: number;
  filePath: string;
  lineContent: string;
}

export interface SecretScanResult {
  findings: SecretFinding[];
  scannedLineCount: number;
  scanDurationMs: number;
}

/** Scans in slices that leave the page its turns between them. */
export type SecretScanner = (diffText: string) => Promise<SecretScanResult>;

let scanner: SecretScanner = async () => ({ findings: [], scannedLineCount: 0, scanDurationMs: 0 });

export function registerSecretScanner(scan: SecretScanner): void {
  scanner = scan;
}

export function scanDiffForSecrets(diffText: string): Promise<SecretScanResult> {
  return scanner(diffText);
}
