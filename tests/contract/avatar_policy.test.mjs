// The page asks the avatar service the user set for authors' pictures; the
// back-end reads that setting at start and lets images come from its origin
// alone. Both sides must start from the same default address.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

const root = new URL("../..", import.meta.url);
const read = (path) => readFileSync(new URL(path, root), "utf8");

test("the back-end's default avatar service is the page's", () => {
  const page = read("ui/settings/settingsStore.ts").match(/DEFAULT_AVATAR_SERVICE_URL = "([^"]+)"/)[1];
  assert.equal(new URL(page).protocol, "https:");
  const program = read("src/commands/settings/avatar_service_setting.hpp").match(/default_avatar_service = "([^"]+)"/)[1];
  assert.equal(program, page);
});

test("the image policy names no fixed outside address", () => {
  const program = read("src/app/app_context.cpp");
  const images = program.match(/std::vector<std::string> images\{([^}]*)\}/)[1];
  assert.deepEqual(
    images.split(",").map((s) => s.trim()).filter((s) => !/^"('self'|data:|blob:|asset:)"$/.test(s)),
    ["origin"],
  );
});
