// Closes a popup (a menu, a picker, a colour box) at a press of the mouse
// anywhere outside the elements that make it up, while it is open.
import { useEffect, useRef, type RefObject } from "react";

export function usePressOutside(open: boolean, inside: readonly RefObject<HTMLElement | null>[], onOutside: () => void) {
  const latest = useRef({ inside, onOutside });
  latest.current = { inside, onOutside };
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node;
      if (!latest.current.inside.some((ref) => ref.current?.contains(target))) latest.current.onOutside();
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [open]);
}
