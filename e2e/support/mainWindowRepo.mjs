// Opens a repository in the real main window the way a user does: the
// welcome is dismissed, "Add Repository" in the sidebar opens the folder
// dialog, which the automation switch answers with QUORVANE_E2E_DIALOG_ANSWER
// (the folder given to launch), and the "local" tab is shown.
import { waitFor } from "../lib/program.mjs";

/** On a first run: dismisses the welcome, opens the launch's repository and waits for its branch. */
export async function openThroughDialog(session, { timeout } = {}) {
  const page = (script) => session.execute(script, []);
  await waitFor(session, "return !!document.querySelector('[data-testid=welcome-get-started]')");
  await page("document.querySelector('[data-testid=welcome-get-started]').click(); return true;");
  await waitFor(session, "return !document.querySelector('[data-testid=welcome-dialog]')");
  await page("document.querySelector(\"[aria-label='Add Repository']\").click(); return true;");
  await showLocalTab(session, { timeout });
}

/** Reloads the window, which reopens the last repository, and waits for it and the "local" tab. */
export async function reloadWindow(session, { timeout } = {}) {
  const href = await session.execute("return location.href.split('?')[0]", []);
  await session.navigate(href);
  await showLocalTab(session, { timeout });
}

async function showLocalTab(session, { timeout } = {}) {
  await waitFor(session, "return !!document.querySelector('[data-testid=sidebar-current-branch]')", { timeout });
  await session.execute("document.querySelector('[data-tab=local]').click(); return true;", []);
  await waitFor(session, "return document.querySelector('[data-tab=local]').getAttribute('aria-selected') === 'true'", { timeout });
}
