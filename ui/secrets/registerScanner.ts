// Puts the scanner behind the repository store's working-tree scan.
import { registerSecretScanner } from "./secretScan";
import { scanDiffForSecrets } from "./secretScanner";

registerSecretScanner(scanDiffForSecrets);
