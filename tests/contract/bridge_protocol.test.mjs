// The names the host and the page share across the bridge are kept in one file:
// every name the page's bridge script or the page's own code reads from it must
// be there, so a name renamed or dropped on one side fails here, not in a window.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";

const root = new URL("../..", import.meta.url).pathname;
const protocol = JSON.parse(readFileSync(join(root, "src/framework/bridge_protocol.json"), "utf8"));

function sourcesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourcesUnder(path);
    return /\.(ts|tsx)$/.test(name) ? [path] : [];
  });
}

test("every shared bridge name the script and the page read is in the protocol file", () => {
  const script = readFileSync(join(root, "src/framework/page_bridge.js"), "utf8");
  const read = [...script.matchAll(/\bPROTOCOL\.(\w+)/g)].map((m) => m[1]);
  for (const file of sourcesUnder(join(root, "ui"))) {
    const text = readFileSync(file, "utf8");
    const imported = /import (\w+) from "[./]*\/src\/framework\/bridge_protocol\.json"/.exec(text);
    if (imported) read.push(...[...text.matchAll(new RegExp(`\\b${imported[1]}\\.(\\w+)`, "g"))].map((m) => m[1]));
  }
  assert.ok(read.includes("noAnswer"), "the page reads the no-answer text from the protocol file");
  for (const name of read) assert.ok(Object.hasOwn(protocol, name), `${name} is not in bridge_protocol.json`);
  for (const [name, value] of Object.entries(protocol)) assert.equal(typeof value, "string", name);
});
