// Placeholder until the asset diff view lands: drawn in place of a text diff.
export interface UassetDiffViewProps {
  repoPath: string;
  filePath: string;
  oldRev?: string;
  newRev?: string;
}

export function UassetDiffView(_props: UassetDiffViewProps) {
  return <div data-slot="uasset-diff" />;
}
