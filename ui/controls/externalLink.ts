import { openUrl } from "../lib/plugins";

// Opens a web address in the system browser through the shell plug-in; a
// failure is written to the console and never reaches the caller.
export async function openExternalLink(url: string): Promise<void> {
  try {
    await openUrl(url);
  } catch (failure) {
    console.error("Failed to open link:", failure);
  }
}
