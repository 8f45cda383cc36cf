// Counts the modal layers that are open (settings dialogs, the stash dialog),
// so that a window-wide Escape handler can leave the key to the topmost layer.
import { useEffect } from "react";

let openLayers = 0;

export function anyModalLayerOpen(): boolean {
  return openLayers > 0;
}

/** Marks a modal layer as open while `isOpen` is true. */
export function useModalLayer(isOpen: boolean): void {
  useEffect(() => {
    if (!isOpen) return;
    openLayers += 1;
    return () => {
      openLayers -= 1;
    };
  }, [isOpen]);
}
