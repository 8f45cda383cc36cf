// Placeholder until the commit history lands: the "commits" tab of the main panel.
export interface CommitsPanelProps {
  isReviewCurtainOpen: boolean;
  onToggleReviewCurtain: () => void;
}

export function CommitsPanel(_props: CommitsPanelProps) {
  return <div className="h-full" data-slot="commits" />;
}
