// The main window's start-up work as a new page load finds it: not yet run.
import { startAfresh } from "../../lib/testing/moduleState";
import "../useStartupEffects";

export function resetStartupWork(): void {
  startAfresh("startup work");
}
