// What the history and the sidebar show while their lists are still coming, and
// a history's dates in Japanese, in the real window: the search while it pages
// in further history, the tags section before the tags have come (the program
// holds its tags call unanswered), and the rows' dates once the window speaks
// Japanese. Each state is screenshot as the user sees it.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, PAGE_READY, screenshotDir, waitFor } from "./lib/program.mjs";
import { openRepositoryInWindow, selectTab } from "./support/mainWindow.mjs";
import { makeHistoryRepo } from "./support/historyRepo.mjs";
import { windowActions } from "./support/windowActions.mjs";

describe("the history while its lists are still coming", () => {
  let fixture;
  let program;
  const { page, shot, typeInto, openSection, until } = windowActions(() => program);

  before(async () => {
    fixture = makeHistoryRepo({ mainCommits: 6000 });
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: fixture.repo, QUORVANE_TEST_UNANSWERED_COMMAND: "list_tags" } });
    await openRepositoryInWindow(program.session, fixture.repo, { tab: "commits", timeout: 60000 });
    await waitFor(program.session, "return document.querySelectorAll('[data-commit-list] [data-commit-hash]').length > 10");
  });

  after(async () => {
    await program?.stop();
    fixture?.cleanup();
  });

  it("says the tags are loading, not that there are none, until they come", async () => {
    await openSection("Tags");
    await until("return document.querySelector('[data-section=\"Tags\"]').innerText.includes('Loading tags')");
    await page("document.querySelector('[data-section=\"Tags\"]').scrollIntoView(); return true");
    assert.equal(await page("return document.querySelector('[data-section=\"Tags\"]').innerText.includes('No tags')"), false);
    await shot("sidebar-tags-loading");
  });

  it("searches on into the history while its matches do not fill the list, saying how much it searched", async () => {
    // Only the root commit matches, at the far end of the history.
    await typeInto("[data-commit-search]", "initial commit");
    // The window as it is at once, without waiting for a quiet frame: the search reads on meanwhile.
    mkdirSync(screenshotDir, { recursive: true });
    writeFileSync(join(screenshotDir, "history-search-paging-in.png"), await program.session.screenshot());
    await until("return document.querySelectorAll('[data-commit-list] [data-commit-hash]').length === 1 && !document.querySelector('[data-search-reading]')");
    assert.match(await page("return document.querySelector('[data-commits-panel]').innerText"), /1 match/);
    await shot("history-search-found-at-the-root");
    await typeInto("[data-commit-search]", "");
  });
});

describe("the history in Japanese", () => {
  let fixture;
  let program;
  const { page, shot } = windowActions(() => program);

  before(async () => {
    fixture = makeHistoryRepo();
    program = await launch({ env: { QUORVANE_E2E_DIALOG_ANSWER: fixture.repo } });
    await openRepositoryInWindow(program.session, fixture.repo, { tab: "commits" });
  });

  after(async () => {
    await program?.stop();
    fixture?.cleanup();
  });

  it("writes the rows' dates as Japanese writes them", async () => {
    // The settings file holds the language the page starts in; local storage mirrors it.
    const read = await program.call("read_settings_file", { storeName: "quorvane-settings" });
    const saved = read.ok && read.value ? JSON.parse(read.value) : { state: {}, version: 2 };
    saved.state = { ...saved.state, language: "ja" };
    assert.ok((await program.call("write_settings_file", { storeName: "quorvane-settings", content: JSON.stringify(saved) })).ok);
    await program.session.execute("localStorage.setItem('quorvane-language', 'ja'); location.reload(); return true");
    await waitFor(program.session, `${PAGE_READY} && document.documentElement.lang === 'ja'`);
    await selectTab(program.session, "commits");
    await waitFor(program.session, "return document.querySelectorAll('[data-commit-list] [data-commit-hash]').length > 10", { timeout: 60000 });
    const dates = await page(
      "return [...document.querySelectorAll('[data-commit-list] [data-commit-hash]')].slice(0, 5).map((row) => row.innerText)",
    );
    for (const row of dates) assert.match(row, /\d{4}年\d{1,2}月\d{1,2}日 \d{2}:\d{2}/);
    await shot("history-japanese-dates");
  });
});
