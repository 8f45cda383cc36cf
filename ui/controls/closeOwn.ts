// The close handler of one shown dialog, menu or form. A dialog closes itself when its
// action ends, and that can be after the user (or a keyboard shortcut) has opened the next
// one in the same place: a handler that cleared the place blindly would close that one.
import type { Dispatch, SetStateAction } from "react";

/** A handler that clears `set`'s place only while it still shows `shown`. */
export function closeOwn<T>(set: Dispatch<SetStateAction<T | null>>, shown: T | null): () => void {
  return () => set((current) => (current === shown ? null : current));
}
