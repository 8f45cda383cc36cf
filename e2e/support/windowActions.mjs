// What the sidebar and working-tree end-to-end tests do in the main window: run a
// script in the page, click buttons and menu items by their text, open context
// menus and sections, type into fields, wait for a condition and take a picture.
// `current()` gives the running program, which the tests start in `before`.
import { act, waitFor } from "../lib/program.mjs";

export function windowActions(current) {
  /** Runs a script in the page; `arguments[0]` is `arg`. */
  const page = (script, arg) => current().session.execute(script, [arg]);
  // Each action waits for what it acts on: a dialog or menu may not be drawn yet on a busy machine.
  const action = (script, arg) => act(current().session, script, arg);
  return {
    page,
    /** A screenshot once the window has painted what the page now holds. */
    shot: async (name) => {
      await current().screenshot(name);
    },
    click: (selector) =>
      action(`const el = document.querySelector(arguments[0]); if (!el) throw new Error('missing ' + arguments[0]); el.click(); return true;`, selector),
    clickText: (text, within = "document") =>
      action(`const root = ${within}; const el = [...root.querySelectorAll('button,[role=menuitem]')].find((b) => !b.disabled &&
          (b.textContent.trim() === arguments[0] || (b.getAttribute('role') === 'menuitem' && b.firstElementChild?.nextElementSibling?.textContent === arguments[0])));
        if (!el) throw new Error('no button ' + arguments[0]); el.click(); return true;`, text),
    rowButton: (rowSelector, title) =>
      action(`const row = document.querySelector(arguments[0].row); const b = row && row.querySelector('button[title="' + arguments[0].title + '"]');
        if (!b) throw new Error('no ' + arguments[0].title + ' in ' + arguments[0].row); b.click(); return true;`, { row: rowSelector, title }),
    contextMenu: (selector) =>
      action(`const el = document.querySelector(arguments[0]); if (!el) throw new Error('missing ' + arguments[0]); const r = el.getBoundingClientRect();
        el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: r.left + 10, clientY: r.top + 5 })); return true;`, selector),
    typeInto: (selector, value) =>
      action(`const el = document.querySelector(arguments[0].selector); if (!el) throw new Error('missing ' + arguments[0].selector);
        const proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
        Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, arguments[0].value);
        el.dispatchEvent(new Event('input', { bubbles: true })); return true;`, { selector, value }),
    /** Waits until `script` returns true; inside it, `arguments[0]` is `arg`. */
    until: (script, arg) =>
      waitFor(current().session, `return (function(){ ${script} }).apply(null, arguments)`.replace("arguments)", `[${JSON.stringify(arg ?? null)}])`)),
    openSection: (title) =>
      action(`const b = document.querySelector('[data-section="' + arguments[0] + '"] button[aria-expanded]'); if (!b) throw new Error('no section ' + arguments[0]); if (b.getAttribute('aria-expanded') === 'false') b.click(); return true;`, title),
  };
}
