// Puts the scanner behind the repository store's working-tree scan.
import { registerSecretScanner } from "../git/secretScan";
import { scanDiffForSecrets } from "./secretScanner";

registerSecretScanner(scanDiffForSecrets);
