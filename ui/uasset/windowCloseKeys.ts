// The keys that close an asset window as they close any window of its kind:
// Escape (when no dialog or menu of the window takes it first) and Ctrl+W (⌘W).
import { useEffect } from "react";
import { anyModalLayerOpen } from "../controls/modalLayers";

/** Whether `event` asks to close the window. */
export function closesWindow(event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey" | "defaultPrevented">): boolean {
  if (event.defaultPrevented || event.altKey) return false;
  if (event.key === "Escape") return !event.ctrlKey && !event.metaKey && !event.shiftKey && !anyModalLayerOpen();
  return (event.ctrlKey || event.metaKey) && !event.shiftKey && event.key.toLowerCase() === "w";
}

/** Closes the window on its close keys while mounted. */
export function useWindowCloseKeys(close: () => void = () => window.close()): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!closesWindow(event)) return;
      event.preventDefault();
      close();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [close]);
}
