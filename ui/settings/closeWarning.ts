// While a store's changes could not be written, closing the window would lose
// them: the window asks first. The words are handed to the window ahead of
// time, so it asks even when the page no longer answers.
import i18next from "i18next";
import { moduleState } from "../lib/moduleState";
import { setCloseWarning } from "../lib/plugins";

const asked = moduleState("close warning", () => ({ warning: false }));

/** Asks before the window closes while `unsaved`, and no longer once everything is saved. */
export function warnBeforeClose(unsaved: boolean): void {
  if (unsaved === asked.warning) return;
  asked.warning = unsaved;
  const words = unsaved
    ? {
        title: i18next.t("app.closeUnsavedTitle"),
        message: i18next.t("app.closeUnsavedMessage"),
        close: i18next.t("app.closeUnsavedClose"),
        keep: i18next.t("app.closeUnsavedKeep"),
      }
    : null;
  Promise.resolve()
    .then(() => setCloseWarning(words))
    .catch(() => {
      // Without the window's question the notice in the page still says the change is not saved.
    });
}
