// A folder dropped on the window opens as a repository. The web view cannot
// see a dropped file's path, so the back-end takes the drop and tells the page
// with this event; the page only keeps the web view from acting on drops.
import { useEffect } from "react";
import { useRepoStore } from "../git/repoStore";

/** The event the back-end dispatches on `window` when a single folder was dropped on it. */
export const FOLDER_DROP_EVENT = "quorvane:folder-drop";

export function droppedFolderPath(event: Event): string | null {
  const detail = (event as CustomEvent<unknown>).detail;
  if (!detail || typeof detail !== "object") return null;
  const path = (detail as { path?: unknown }).path;
  return typeof path === "string" && path !== "" ? path : null;
}

function refuseDrop(event: DragEvent): void {
  // Only file drags from outside: drags inside the page keep their own handlers.
  if (event.dataTransfer?.types.includes("Files")) event.preventDefault();
}

export function useFolderDrop(): void {
  useEffect(() => {
    const onFolder = (event: Event) => {
      const path = droppedFolderPath(event);
      if (path) void useRepoStore.getState().openRepoByPath(path);
    };
    window.addEventListener(FOLDER_DROP_EVENT, onFolder);
    window.addEventListener("dragover", refuseDrop);
    window.addEventListener("drop", refuseDrop);
    return () => {
      window.removeEventListener(FOLDER_DROP_EVENT, onFolder);
      window.removeEventListener("dragover", refuseDrop);
      window.removeEventListener("drop", refuseDrop);
    };
  }, []);
}
