// Runs the end-to-end suite under a virtual display when none is set.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const wanted = process.argv.slice(2);
const files = readdirSync(here)
  .filter((f) => f.endsWith(".test.mjs"))
  .filter((f) => wanted.length === 0 || wanted.some((w) => f.startsWith(w)))
  .map((f) => join(here, f));
// Every test file gets its own session bus with an unlocked keyring and its own virtual
// display (the keyring helper clears the display), so nothing one file leaves behind in
// the keyring, on the bus or on the screen can change what the next one sees.
const withKeyring = join(here, "..", "tests", "support", "with_keyring.sh");
let failed = 0;
for (const file of files) {
  const command = [withKeyring, "xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", process.execPath, "--test", file];
  const result = spawnSync(command[0], command.slice(1), { stdio: "inherit" });
  if (result.status !== 0) failed++;
}
process.exit(failed === 0 ? 0 : 1);
