// The keyboard focus of a modal dialog: taken when the dialog opens (by the
// control that asks for it with autofocus, else the first one that takes the
// focus, else the dialog itself), kept inside it while Tab and Shift+Tab walk
// its controls, and given back on close to what held it before, so Tab never
// walks the page behind a dialog.
const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"]), [contenteditable="true"]';

/** The dialog's controls that Tab reaches, in order. */
export function tabStops(dialog: HTMLElement): HTMLElement[] {
  return Array.from(dialog.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((el) => !el.closest("[inert]") && el.getClientRects().length > 0);
}

/** The control that takes the focus when the dialog opens. */
function firstFocus(dialog: HTMLElement): HTMLElement {
  const asked = dialog.querySelector<HTMLElement>("[autofocus], [data-autofocus]");
  if (asked) return asked;
  const stops = tabStops(dialog);
  // Without visible controls (a test page lays nothing out) the first that could take it.
  return stops[0] ?? dialog.querySelector<HTMLElement>(FOCUSABLE) ?? dialog;
}

/** The open dialogs, the last opened last. */
const open: HTMLElement[] = [];

/** The dialog that walks Tab: the last opened, or a dialog open inside it (drawn with it, so opened first). */
function topmost(): HTMLElement | undefined {
  let top = open[open.length - 1];
  for (let inner = top && open.find((d) => d !== top && top!.contains(d)); inner; inner = open.find((d) => d !== top && top!.contains(d))) top = inner;
  return top;
}

/**
 * The ref of an element with role "dialog" (a ref callback with its cleanup):
 * it takes the focus as the dialog appears, holds it while it is open and gives
 * it back as it goes, also where the dialog is drawn only now and then inside a
 * view that stays.
 */
export function holdDialogFocus(element: HTMLElement | null): (() => void) | undefined {
  if (!element) return undefined;
  const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  if (!element.hasAttribute("tabindex")) element.tabIndex = -1;
  if (!element.contains(document.activeElement)) firstFocus(element).focus();
  open.push(element);
  const onKey = (event: KeyboardEvent) => {
    // A dialog opened over this one walks the focus itself.
    if (event.key !== "Tab" || topmost() !== element) return;
    event.preventDefault();
    const stops = tabStops(element);
    if (stops.length === 0) return element.focus();
    const at = stops.indexOf(document.activeElement as HTMLElement);
    const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : at < 0 || at === stops.length - 1 ? 0 : at + 1;
    stops[next].focus();
  };
  document.addEventListener("keydown", onKey, true);
  return () => {
    document.removeEventListener("keydown", onKey, true);
    const at = open.indexOf(element);
    if (at >= 0) open.splice(at, 1);
    const focusLeft = element.contains(document.activeElement) || document.activeElement === document.body || document.activeElement === null;
    if (before && before.isConnected && focusLeft) before.focus();
  };
}
