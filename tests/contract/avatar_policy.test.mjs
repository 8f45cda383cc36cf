// The page asks the avatar service for authors' pictures (its default address
// is a setting's default); the page's security policy must let images come
// from exactly that address, over https.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

const root = new URL("../../", import.meta.url);
const read = (path) => readFileSync(new URL(path, root), "utf8");

test("the image policy names the page's avatar service and nothing else outside", () => {
  const page = read("ui/settings/settingsStore.ts").match(/DEFAULT_AVATAR_SERVICE_URL = "([^"]+)"/)[1];
  const origin = new URL(page).origin;
  assert.equal(new URL(page).protocol, "https:");
  const program = read("src/app/app_context.cpp");
  assert.equal(program.match(/avatar_service_origin = "([^"]+)"/)[1], origin);
  const images = program.match(/\{"img-src", \{([^}]*)\}\}/)[1];
  assert.deepEqual(
    images.split(",").map((s) => s.trim()).filter((s) => !/^"('self'|data:|blob:|asset:)"$/.test(s)),
    ["origin", "avatar_service_origin"],
  );
});
