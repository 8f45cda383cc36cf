// Puts the gate's worker behind the working-tree scan, so a change of many
// megabytes is read and scanned off the page's main thread (where the page
// has no worker, the same scan runs in place).
import { registerSecretScanner } from "../../secrets/secretScan";
import { offMainThread } from "./gateWorker";

registerSecretScanner((diff) => offMainThread("scanDiffResult", diff));
