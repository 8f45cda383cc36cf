// Placeholder until the review curtain lands; the main window already opens and closes it.
export interface ReviewCurtainProps {
  isOpen: boolean;
  onClose: () => void;
  onOpenSettings: (tab?: string) => void;
}

export function ReviewCurtain(_props: ReviewCurtainProps) {
  return null;
}
