// Handlers the main window installs on the whole document.

/** True when the web view's own context menu makes sense: text inputs, text areas and editable elements. */
export function wantsNativeContextMenu(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  const editable = target.closest("input, textarea, [contenteditable]");
  if (!editable) return false;
  if (editable instanceof HTMLInputElement) {
    return ["text", "search", "url", "email", "password", "tel", "number", ""].includes(editable.type);
  }
  if (editable instanceof HTMLTextAreaElement) return true;
  return (editable as HTMLElement).isContentEditable;
}

export function suppressPageContextMenu(event: MouseEvent): void {
  if (!wantsNativeContextMenu(event.target)) event.preventDefault();
}
