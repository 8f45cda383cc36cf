// The interface in Japanese, German, Russian and Arabic in the real window:
// the main window, every page of the settings dialog and the open-source
// notices are screenshot and searched for texts left in English and for table
// texts that are clipped or run out of the window. The operation banner, the
// custom provider dialog, the Claude Code service and the secret findings
// panel are fixed English and are left out of the search.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, PAGE_READY, waitFor } from "./lib/program.mjs";

const locales = join(dirname(fileURLToPath(import.meta.url)), "../ui/i18n/locales");
const table = (code) => JSON.parse(readFileSync(join(locales, `${code}.json`), "utf8"));

/** Every text of a table by key path. */
function flatten(group, prefix = "", out = {}) {
  for (const [key, value] of Object.entries(group)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (typeof value === "string") out[path] = value;
    else flatten(value, path, out);
  }
  return out;
}

const english = flatten(table("en"));

/**
 * What the page must not show in `code`: the English texts whose translation
 * differs (so seeing them means a text was not looked up in the language's
 * table), and the language's own texts (to find clipped ones).
 */
function expectations(code) {
  const own = flatten(table(code));
  const literal = (text) => !text.includes("{{");
  const ownTexts = new Set(Object.values(own).filter(literal));
  // Built-in profile names are profile data the user may edit, shown as stored; the
  // table's copies of them are looked up by no view.
  const englishOnly = Object.entries(english)
    .filter(([path]) => !path.startsWith("reviewProfiles."))
    .filter(([path, text]) => literal(text) && own[path] !== text && !ownTexts.has(text))
    .map(([path, text]) => [text, path]);
  return { englishOnly, ownTexts: [...ownTexts] };
}

/** The views whose texts are fixed English in every language. */
const FIXED_ENGLISH_VIEWS = ["[data-testid=operation-banner]", "[data-testid=custom-provider-dialog]", "[data-testid=secret-findings-panel]"].join(", ");

// Runs in the page: the visible texts left in English, and the visible
// elements holding a table text that is cut off or leaves the window.
const FIND_PROBLEMS = `
  const [englishOnly, ownTexts, fixedEnglish] = arguments;
  const english = new Map(englishOnly);
  const own = new Set(ownTexts);
  const untranslated = [];
  const clipped = [];
  const visible = (el) => {
    const r = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    return r.width > 0 && r.height > 0 && style.visibility !== "hidden" && style.display !== "none";
  };
  const describe = (el, text) => el.tagName.toLowerCase() + ' "' + text + '"';
  for (const el of document.body.querySelectorAll("*")) {
    if (!visible(el) || el.closest(fixedEnglish)) continue;
    const texts = [];
    const own_text = [...el.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent).join("").trim();
    if (own_text) texts.push(own_text);
    for (const attribute of ["placeholder", "title", "aria-label"]) {
      const value = el.getAttribute(attribute);
      if (value) texts.push(value.trim());
    }
    for (const text of texts) {
      if (english.has(text)) untranslated.push(describe(el, text) + " (" + english.get(text) + ")");
    }
    if (!own_text || !own.has(own_text)) continue;
    const r = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    const cut = style.overflowX !== "visible" && el.scrollWidth > el.clientWidth + 1;
    const outside = r.left < -1 || r.right > innerWidth + 1;
    if (cut || outside) clipped.push(describe(el, own_text) + (cut ? " cut at " + el.clientWidth + "px of " + el.scrollWidth : " outside the window"));
  }
  return { untranslated, clipped };`;

async function problems(program, code) {
  const { englishOnly, ownTexts } = expectations(code);
  return program.session.execute(FIND_PROBLEMS, [englishOnly, ownTexts, FIXED_ENGLISH_VIEWS]);
}

/**
 * Stores the language where the page keeps it (the settings file and the web
 * view's storage, which the first frame reads) and starts the page again with it.
 */
async function switchLanguage(program, code) {
  // The page writes its settings file at start-up too: write the language until a
  // later read still finds it there.
  const settingsFile = async () => {
    const read = await program.call("read_settings_file", { storeName: "quorvane-settings" });
    return read.ok && read.value ? JSON.parse(read.value) : null;
  };
  let held = 0;
  for (let tries = 0; held < 2 && tries < 50; tries++) {
    const saved = await settingsFile();
    if (saved?.state?.language === code) held += 1;
    else {
      held = 0;
      const next = saved ?? { state: {}, version: 2 };
      next.state = { ...next.state, language: code };
      const written = await program.call("write_settings_file", { storeName: "quorvane-settings", content: JSON.stringify(next) });
      assert.ok(written.ok, `the settings file could not be written: ${JSON.stringify(written.value)}`);
    }
    await new Promise((r) => setTimeout(r, 150));
  }
  assert.equal(held, 2, "the page kept writing another language into its settings file");
  await program.session.execute(
    "localStorage.setItem('quorvane-language', arguments[0]); location.reload(); return true",
    [code],
  );
  await waitFor(program.session, `${PAGE_READY} && document.documentElement.lang === ${JSON.stringify(code)}`);
  await painted(program);
}

/** Waits for the page's text and fonts, then for two frames to be drawn. */
async function painted(program) {
  await waitFor(program.session, "return document.body.innerText.trim().length > 0 && document.fonts.status === 'loaded'");
  await program.session.executeAsync(
    "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));",
  );
}

/** Closes the welcome dialog of a first start, if it is shown, as the user does. */
async function dismissWelcome(program, code) {
  const label = table(code).welcome.getStarted;
  const clicked = await program.session.execute(
    `const button = [...document.querySelectorAll("[role=dialog] button")].find((b) => b.textContent.trim() === arguments[0]);
     if (!button) return false;
     button.click();
     return true;`,
    [label],
  );
  if (clicked) await waitFor(program.session, "return !document.querySelector('[role=dialog]')");
  await painted(program);
  return clicked;
}

/** Opens the settings dialog from the toolbar's button, if the window has one. */
async function openSettings(program, code) {
  const label = table(code).toolbar.settings;
  const opened = await program.session.execute(
    `const label = arguments[0];
     const button = [...document.querySelectorAll("button")].find((b) =>
       b.textContent.trim() === label || b.getAttribute("aria-label") === label || b.getAttribute("title") === label);
     if (!button) return false;
     button.click();
     return true;`,
    [label],
  );
  if (!opened) return false;
  await waitFor(program.session, "return !!document.querySelector('[role=dialog] [role=tab]')");
  await painted(program);
  return true;
}

/** The settings dialog's page buttons, by their texts. */
function settingsPages(program) {
  return program.session.execute(
    `const dialog = document.querySelector('[role=dialog]');
     const tabs = dialog.querySelectorAll('[role=tab]');
     return [...tabs].map((t) => t.textContent.trim());`,
  );
}

/** Waits a little for a page that loads what it shows to replace the previous page's text. */
async function pageShown(program, before) {
  try {
    await waitFor(program.session, `return document.querySelector('[role=dialog]').innerText !== ${JSON.stringify(before)}`, {
      timeout: 3000,
    });
  } catch {
    // a page that shows nothing new is looked at as it is
  }
}

function showPage(program, text) {
  return program.session.execute(
    `const tab = [...document.querySelectorAll('[role=dialog] [role=tab]')].find((t) => t.textContent.trim() === arguments[0]);
     tab.click();
     return true;`,
    [text],
  );
}

async function click(program, selector) {
  await waitFor(program.session, `return !!document.querySelector(${JSON.stringify(selector)})`);
  await program.session.execute("document.querySelector(arguments[0]).click(); return true", [selector]);
}

/** The about page's open-source notices, rendered, looked at and closed. */
async function noticesPage(program, code) {
  await click(program, "[data-settings-tab=about]");
  await click(program, "[data-testid=open-notices]");
  await waitFor(program.session, "return !!document.querySelector('[data-testid=notices-text] h1')");
  await painted(program);
  await program.screenshot(`language-${code}-notices`);
  const found = await problems(program, code);
  await click(program, "[data-testid=notices-backdrop]");
  await waitFor(program.session, "return !document.querySelector('[data-testid=notices-text]')");
  return [found];
}

describe("the interface in other languages", () => {
  let program;
  before(async () => {
    program = await launch();
  });
  after(async () => {
    await program?.stop();
  });

  for (const code of ["ja", "de", "ru", "ar"]) {
    it(`${code}: main window and settings dialog are translated and fit`, async () => {
      await switchLanguage(program, code);
      const dir = await program.session.execute("return document.documentElement.getAttribute('dir')");
      assert.equal(dir, code === "ar" ? "rtl" : "ltr");
      const found = [];
      if (await program.session.execute("return !!document.querySelector('[role=dialog]')")) {
        await program.screenshot(`language-${code}-welcome`);
        found.push(await problems(program, code));
        await dismissWelcome(program, code);
      }
      await program.screenshot(`language-${code}-main`);
      found.push(await problems(program, code));

      if (await openSettings(program, code)) {
        const pages = await settingsPages(program);
        for (const [index, page] of pages.entries()) {
          const before = await program.session.execute("return document.querySelector('[role=dialog]').innerText");
          await showPage(program, page);
          if (index > 0) await pageShown(program, before);
          await painted(program);
          await program.screenshot(`language-${code}-settings-${index + 1}`);
          found.push(await problems(program, code));
        }
        if (pages.length === 0) {
          await program.screenshot(`language-${code}-settings`);
          found.push(await problems(program, code));
        }
        found.push(...(await noticesPage(program, code)));
      }
      const untranslated = [...new Set(found.flatMap((f) => f.untranslated))];
      const clipped = [...new Set(found.flatMap((f) => f.clipped))];
      assert.deepEqual({ untranslated, clipped }, { untranslated: [], clipped: [] });
    });
  }
});
