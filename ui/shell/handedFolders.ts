// Folders handed to the program: the one it was started with, and those later
// starts hand over while it runs. The back-end keeps them until the page takes
// them, so a folder that arrives while the page is still starting is opened
// once the repository list has loaded, in place of the last repository.
import { command } from "../lib/commands";
import { useRepoStore } from "../git/repoStore";

/** The event the back-end dispatches on `window` when handed folders wait. */
export const FOLDERS_HANDED_EVENT = "quorvane:folders-handed";

async function takeHandedFolders(): Promise<string[]> {
  try {
    const folders = await command("take_handed_folders");
    return Array.isArray(folders) ? folders.filter((f): f is string => typeof f === "string" && f !== "") : [];
  } catch {
    return [];
  }
}

/** Opens the waiting folders one after the other; false when none waited. */
export async function openHandedFolders(): Promise<boolean> {
  const folders = await takeHandedFolders();
  for (const folder of folders) await useRepoStore.getState().openRepoByPath(folder);
  return folders.length > 0;
}

/**
 * Opens folders handed over from now on. Until the repository list has loaded
 * the event is left alone: the start-up takes what waits then.
 */
export function listenForHandedFolders(listListed: () => boolean): () => void {
  const onHanded = () => {
    if (listListed()) void openHandedFolders();
  };
  window.addEventListener(FOLDERS_HANDED_EVENT, onHanded);
  return () => window.removeEventListener(FOLDERS_HANDED_EVENT, onHanded);
}
