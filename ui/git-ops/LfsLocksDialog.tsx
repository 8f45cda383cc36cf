// Placeholder until the LFS locks dialog lands.
export interface LfsLocksDialogProps {
  isOpen: boolean;
  onClose: () => void;
}

export function LfsLocksDialog(_props: LfsLocksDialogProps) {
  return null;
}
