// Opens a repository in the real main window as a user does: past the first-run
// welcome, through "Add Repository" (the folder dialog answered by the
// program's QUORVANE_E2E_DIALOG_ANSWER), then onto a tab of the main panel.
import { basename } from "node:path";
import { waitFor } from "../lib/program.mjs";

/** Dismisses the welcome dialog if the window shows it. */
export async function passWelcome(session) {
  // The dialog shows only once the settings have loaded, which may be after the main window
  // is drawn: press "Get Started" whenever it is there, until the settings say it was passed.
  await waitFor(
    session,
    "const start = document.querySelector('[data-testid=welcome-get-started]'); if (start) { start.click(); return false; } return !!document.querySelector('[data-testid=welcome-passed]');",
  );
}

/** A name as the window shows it: each character that is not seen written out as "U+200B". */
function asShown(name) {
  return name.replace(/(?![\t])[\p{Cf}\p{Zl}\p{Zp}\p{Cc}\p{Default_Ignorable_Code_Point}\u2800\u{1D159}]/gu, (c) => `U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, "0")}`);
}

/**
 * Clicks "Add Repository" (`addLabel` in another language) in a program launched
 * with the dialog answer `repo`, waits for the status bar to name it and selects
 * the main panel's `tab`.
 */
export async function openRepositoryInWindow(session, repo, { tab = "commits", timeout = 30000, addLabel = "Add Repository" } = {}) {
  await passWelcome(session);
  const button = JSON.stringify(`[aria-label=${JSON.stringify(addLabel)}]`);
  await waitFor(session, `const b = document.querySelector(${button}); if (!b) return false; b.click(); return true;`);
  await waitFor(session, `return document.querySelector('[data-testid=status-repo]')?.textContent === ${JSON.stringify(asShown(basename(repo)))}`, { timeout });
  await selectTab(session, tab);
}

/** Selects a tab of the main panel ("local", "commits", ...). */
export async function selectTab(session, tab) {
  await session.execute(`document.querySelector('[data-tab=${tab}]').click(); return true`);
  await waitFor(session, `return document.querySelector('[data-tab=${tab}]')?.getAttribute('aria-selected') === 'true'`);
}

/**
 * Brings commit `hash`'s row of the history into view as a user finds it: the list draws
 * only the rows near its view, so it is scrolled a view at a time (from the top again
 * once it reaches the end) until the row is drawn, which is then scrolled into view.
 */
export async function showCommitRow(session, hash, { timeout = 60000 } = {}) {
  await waitFor(
    session,
    `const row = document.querySelector('[data-commit-list] [data-commit-hash="' + arguments[0] + '"]');
     if (row) { row.scrollIntoView({ block: "nearest" }); return true; }
     const list = document.querySelector('[data-commit-list]');
     if (list) list.scrollTop = list.scrollTop + list.clientHeight >= list.scrollHeight - 1 ? 0 : list.scrollTop + list.clientHeight * 0.8;
     return false;`.replace("arguments[0]", JSON.stringify(hash)),
    { timeout },
  );
}
