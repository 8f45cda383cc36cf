// Runs the end-to-end suite under a virtual display when none is set.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const files = readdirSync(here).filter((f) => f.endsWith(".test.mjs")).map((f) => join(here, f));
const node = [process.execPath, "--test", "--test-concurrency=1", ...files];
// Every run gets its own session bus with an unlocked keyring, so the credential store
// answers without touching the developer's own; the keyring helper clears the display,
// so the run always has its own virtual one.
const withKeyring = join(here, "..", "tests", "support", "with_keyring.sh");
const command = [withKeyring, "xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", ...node];
const result = spawnSync(command[0], command.slice(1), { stdio: "inherit" });
process.exit(result.status ?? 1);
