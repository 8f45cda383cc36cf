// Placeholder until the image comparison lands.
export interface ImageDiffViewProps {
  repoPath: string;
  filePath: string;
  rev?: string;
  oldRev?: string;
}

export function ImageDiffView(_props: ImageDiffViewProps) {
  return <div data-slot="image-diff" />;
}
