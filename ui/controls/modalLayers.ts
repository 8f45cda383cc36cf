// The modal layers that are open (dialogs, the settings dialog, pop-up menus),
// so that Escape closes the topmost one wherever the focus is in the window,
// and nothing under it sees the key.
import { useEffect, useRef } from "react";

interface Layer {
  onEscape?: () => void;
}

const layers: Layer[] = [];

export function anyModalLayerOpen(): boolean {
  return layers.length > 0;
}

function onWindowKey(event: KeyboardEvent): void {
  if (event.key !== "Escape") return;
  const top = layers[layers.length - 1];
  if (!top?.onEscape) return;
  event.preventDefault();
  event.stopPropagation();
  top.onEscape();
}

/**
 * Marks a modal layer as open while `isOpen` is true; with `onEscape`, Escape
 * anywhere in the window calls it while this layer is the topmost one.
 */
export function useModalLayer(isOpen: boolean, onEscape?: () => void): void {
  const latest = useRef(onEscape);
  latest.current = onEscape;
  const hasEscape = onEscape !== undefined;
  useEffect(() => {
    if (!isOpen) return;
    const layer: Layer = { onEscape: hasEscape ? () => latest.current?.() : undefined };
    layers.push(layer);
    if (layers.length === 1) window.addEventListener("keydown", onWindowKey, true);
    return () => {
      const at = layers.indexOf(layer);
      if (at >= 0) layers.splice(at, 1);
      if (layers.length === 0) window.removeEventListener("keydown", onWindowKey, true);
    };
  }, [isOpen, hasEscape]);
}
