// The working-tree secret scan's hook. The review subsystem's scanner
// registers itself here; until then a scan finds nothing.

export interface SecretFinding {
  patternId: string;
  patternName: string;
  matchedText: string;
  lineNumber: number;
  filePath: string;
  lineContent: string;
}

export interface SecretScanResult {
  findings: SecretFinding[];
  scannedLineCount: number;
  scanDurationMs: number;
}

export type SecretScanner = (diffText: string) => SecretScanResult;

let scanner: SecretScanner = () => ({ findings: [], scannedLineCount: 0, scanDurationMs: 0 });

export function registerSecretScanner(scan: SecretScanner): void {
  scanner = scan;
}

export function scanDiffForSecrets(diffText: string): SecretScanResult {
  return scanner(diffText);
}
