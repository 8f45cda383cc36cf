// Puts the scanner behind the repository store's working-tree scan.
import { registerSecretScanner } from "./secretScan";
import { scanDiffForSecretsInSlices } from "./secretScanner";

registerSecretScanner(scanDiffForSecretsInSlices);
