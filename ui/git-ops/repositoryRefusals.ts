// The repository check's refusals of a folder whose own files lead git
// elsewhere, said in the user's language with the places they name.
import type { TFunction } from "i18next";
import { escapeBidiControls } from "../lib/bidiControls";

/** Each refusal as the back-end words it, and its text's key; the quoted places are its values. */
const REFUSALS: ReadonlyArray<readonly [RegExp, string]> = [
  [/^This folder's \.git file does not name a git folder$/, "gitFileNamesNoFolder"],
  [/^This folder's \.git is a named pipe, socket or device, not a git folder$/, "gitIsSpecialFile"],
  [/^This folder's \.git leads to '(?<place>.*)', which is not a git folder$/s, "gitLeadsToNoGitFolder"],
  [/^The git folder '(?<place>.*)' takes its history from '(?<other>.*)', a repository it is not part of$/s, "historyFromAnotherRepository"],
  [/^The repository's work tree is set to '(?<place>.*)' \(core\.worktree\), not to this folder$/s, "workTreeElsewhere"],
  [/^This folder's \.git leads to '(?<place>.*)', the git folder of another folder$/s, "gitFolderOfAnotherFolder"],
  [/^'(?<place>.*)' is a link to '(?<other>.*)', outside its git folder$/s, "linkOutsideGitFolder"],
];

/** The refusal in the interface language, or null when `text` is none of them. */
export function repositoryRefusalText(text: string, t: TFunction): string | null {
  for (const [pattern, key] of REFUSALS) {
    const found = pattern.exec(text.trim());
    if (!found) continue;
    // A place keeps its own direction in a right-to-left sentence (the tables' interpolation sees to it);
    // a hidden character in it is named.
    const values = Object.fromEntries(
      Object.entries(found.groups ?? {}).map(([name, value]) => [name, escapeBidiControls(value)]),
    );
    return t(`errors.repositoryRefusal.${key}`, values);
  }
  return null;
}
