// Opening a repository in the running window as a user dropping its folder on
// it does, waiting until the status bar names it.
import { basename } from "node:path";
import { waitFor } from "../../e2e/lib/program.mjs";

export async function dropRepository(session, path, { timeout = 120000 } = {}) {
  await session.execute(`window.dispatchEvent(new CustomEvent("quorvane:folder-drop", { detail: { path: arguments[0] } })); return true`, [path]);
  await waitFor(session, `return document.querySelector('[data-testid=status-repo]')?.textContent === ${JSON.stringify(basename(path))}`, { timeout });
}
