// Highlighted code reads well in the real window, in a light and a dark theme:
// the colours the web view draws for every token class, and for the text
// between tokens, are read with getComputedStyle on plain, added and removed
// lines, composited over the row's background as painted, and each must have a
// contrast of at least 4.5:1.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launch, waitFor } from "./lib/program.mjs";
import { compositeLayers, contrast, hex, over, parseColour } from "./support/drawnColours.mjs";
import { git } from "./support/historyRepo.mjs";
import { openRepositoryInWindow } from "./support/mainWindow.mjs";
import { settingsHome } from "./support/settingsHome.mjs";

const MIN_CONTRAST = 4.5;
/** The classes the bundled grammars give code: each is on a plain, an added and a removed line of the fixture. */
const DRAWN_CLASSES = ["comment", "keyword", "string", "function", "constant", "punctuation", "attribute"];
/** Classes only a diff grammar gives, which no bundled grammar draws: measured with a span styled as the highlighter styles it. */
const PROBED_CLASSES = ["inserted", "deleted", "changed"];

const LOOKS = [
  { name: "light", state: { colorMode: "light", activeThemeId: "quorvane-light" } },
  { name: "dark", state: { colorMode: "dark", activeThemeId: "quorvane-dark" } },
];

/** One commit whose TypeScript and CSS files each keep a line and replace one, all three with every token class. */
function makeTokenRepo() {
  const repo = mkdtempSync(join(tmpdir(), "quorvane-tokens-"));
  const write = (path, text) => writeFileSync(join(repo, path), text);
  const commit = (message) => {
    git(repo, "add", "-A");
    git(repo, "commit", "-q", "-m", message);
    return git(repo, "rev-parse", "HEAD").trim();
  };
  git(repo, "init", "-q", "-b", "main");
  git(repo, "config", "user.name", "Test Author");
  git(repo, "config", "user.email", "author@example.com");
  const ts = (second) => `export function keep(count: number): string { return "kept" + count + 1; } // note\n${second}\n`;
  const css = (second) => `.panel { color: red; margin: 2px; }\n${second}\n`;
  write("sample.ts", ts('export function older(size: number): string { return "old" + size * 2; } // was'));
  write("style.css", css(".old { color: blue; padding: 1px; }"));
  commit("Add the samples");
  write("sample.ts", ts('export function newer(size: number): string { return "new" + size * 3; } // now'));
  write("style.css", css(".new { color: green; padding: 3px; }"));
  const change = commit("Change the samples");
  return { repo, change, cleanup: () => rmSync(repo, { recursive: true, force: true }) };
}

/**
 * Every token span of the commit's diff, as drawn: its class (from the palette
 * variable its style names), the kind of line, its computed colour and the
 * background colours from the root down to it. Spans for the probed classes are
 * added to one line of each kind first, styled as the highlighter styles tokens.
 */
const READ_TOKENS = `
  const [probed] = arguments;
  const detail = document.querySelector('[data-commit-detail]');
  for (const kind of ['context', 'add', 'remove']) {
    const text = detail.querySelector('[data-line-kind=' + kind + '] span[style*="--token-"]')?.parentElement;
    for (const c of probed) {
      const span = document.createElement('span');
      // Through the style object, as the highlighter sets it: the page's policy refuses style attributes.
      span.style.color = 'var(--token-' + c + ')';
      span.dataset.probe = c;
      span.textContent = 'x';
      text.appendChild(span);
    }
  }
  const chain = (el) => {
    const layers = [];
    for (let e = el; e; e = e.parentElement) layers.unshift(getComputedStyle(e).backgroundColor);
    return layers;
  };
  const rootStyle = getComputedStyle(document.documentElement);
  return {
    variables: Object.fromEntries(probed.map((c) => [c, rootStyle.getPropertyValue('--token-' + c).trim()])),
    tokens: [...detail.querySelectorAll('[data-line-kind] [data-line-content]')].map((text) => ({
      tokenClass: 'plain text',
      kind: text.closest('[data-line-kind]').dataset.lineKind,
      text: '(between tokens)',
      colour: getComputedStyle(text).color,
      layers: chain(text),
    })).concat([...detail.querySelectorAll('[data-line-kind] span[style*="--token-"]')].map((span) => ({
      tokenClass: /--token-([a-z]+)/.exec(span.getAttribute('style'))[1],
      kind: span.closest('[data-line-kind]').dataset.lineKind,
      text: span.textContent,
      colour: getComputedStyle(span).color,
      layers: chain(span),
    }))),
  };`;

for (const look of LOOKS) {
  describe(`token contrast as drawn (${look.name} theme)`, () => {
    let fixture;
    let home;
    let program;
    let session;

    before(async () => {
      fixture = makeTokenRepo();
      home = settingsHome(look.state);
      program = await launch({ home: home.home, env: { QUORVANE_E2E_DIALOG_ANSWER: fixture.repo } });
      session = program.session;
      await openRepositoryInWindow(session, fixture.repo, { tab: "commits" });
    });

    after(async () => {
      await program?.stop();
      fixture?.cleanup();
      home?.cleanup();
    });

    it("draws every token class at 4.5:1 or more on plain, added and removed lines", async () => {
      const row = `[data-commit-hash="${fixture.change}"]`;
      await waitFor(session, `return !!document.querySelector('${row}')`);
      await session.execute(`document.querySelector('${row}').click(); return true`);
      // Each file's diff in turn, once its removed line is drawn highlighted.
      const variables = {};
      const tokens = [];
      for (const [path, word] of [["sample.ts", "older"], ["style.css", "padding"]]) {
        await waitFor(session, `const f = document.querySelector('[data-commit-file-tree] [data-file-path="${path}"]'); if (!f) return false; f.click(); return true;`);
        await waitFor(
          session,
          `return [...document.querySelectorAll('[data-commit-detail] [data-line-kind=remove] span[style*="--token-"]')].some((s) => s.textContent === '${word}')`,
          { timeout: 30000 },
        );
        await program.screenshot(`diff-contrast-${look.name}-${path.replace(".", "-")}`);
        const read = await session.execute(READ_TOKENS, [PROBED_CLASSES]);
        Object.assign(variables, read.variables);
        tokens.push(...read.tokens);
      }
      for (const c of PROBED_CLASSES) assert.notEqual(variables[c], "", `the theme sets --token-${c}`);

      const failures = [];
      const worst = new Map();
      for (const token of tokens) {
        const background = compositeLayers(token.layers);
        const text = over(parseColour(token.colour), background);
        const ratio = contrast(text, background);
        const key = `${token.tokenClass} on ${token.kind}`;
        if (!worst.has(key) || ratio < worst.get(key).ratio) worst.set(key, { ratio, text: hex(text), background: hex(background), raw: token.colour, layer: token.layers.at(-1) });
        if (ratio < MIN_CONTRAST) failures.push(`${key} "${token.text}": ${hex(text)} on ${hex(background)} is ${ratio.toFixed(2)}:1 (drawn ${token.colour})`);
      }
      const summary = [...worst].map(([key, w]) => `${key}: ${w.ratio.toFixed(2)}:1 (${w.text} on ${w.background})`).sort();
      console.log(`${look.name} theme, least contrast of each token class on each kind of line:\n  ${summary.join("\n  ")}`);
      for (const c of ["plain text", ...DRAWN_CLASSES, ...PROBED_CLASSES]) {
        for (const kind of ["context", "add", "remove"]) assert.ok(worst.has(`${c} on ${kind}`), `no ${c} token drawn on a ${kind} line`);
      }
      // The added and removed rows are tinted: their backgrounds differ from the plain one as drawn.
      const backgroundOf = (kind) => worst.get(`keyword on ${kind}`).background;
      assert.notEqual(backgroundOf("add"), backgroundOf("context"));
      assert.notEqual(backgroundOf("remove"), backgroundOf("context"));
      assert.deepEqual(failures, []);
    });
  });
}
