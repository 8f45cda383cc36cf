// A temporary HOME whose settings file already holds `state`, so the program
// starts in a chosen theme or language.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { temporaryHome } from "../lib/program.mjs";

export function settingsHome(state) {
  const home = temporaryHome();
  const folder = join(home.home, ".config", "com.quorvane.app");
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, "quorvane-settings.json"), JSON.stringify({ state, version: 2 }));
  return home;
}
