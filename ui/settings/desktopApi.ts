// The page's wrappers of the commands that hand a path to an outside program:
// a terminal, a code editor or the file manager. Each returns the command's
// reply and passes its failure on; callers only log a failure.
import { command } from "../lib/commands";

export type { Editor } from "../lib/records.generated";

export const openTerminal = (path: string) => command("open_terminal", { path });

export const detectEditors = () => command("detect_editors", {});

/** `line` is left out of the call when not given: callers never pass one. */
export const openInEditor = (editor: string, path: string, line?: number) =>
  command("open_in_editor", line === undefined ? { editor, path } : { editor, path, line });

export const showInFileExplorer = (path: string) => command("show_in_file_explorer", { path });
