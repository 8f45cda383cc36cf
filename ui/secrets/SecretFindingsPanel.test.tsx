import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../lib/invoke", () => ({ invoke: vi.fn(async () => null) }));

import "../i18n";
import { defaultSettings, useSettingsStore } from "../settings/settingsStore";
import { scanDiffForSecrets } from "./secretScanner";
import { SecretFindingsPanel } from "./SecretFindingsPanel";

const TOKEN = `ghp_${"Ab3De6Gh9J".repeat(3)}kLmNoP`;
const DIFF = `diff --git a/.env b/.env\n--- /dev/null\n+++ b/.env\n@@ -0,0 +1,2 @@\n+A=${TOKEN}\n+B=${TOKEN.replace("ghp_A", "ghp_Z")}\n`;
const findings = scanDiffForSecrets(DIFF).findings;

/** The panel with its fold held the way the working-tree panel holds it. */
function Panel() {
  const [open, setOpen] = useState(false);
  return <SecretFindingsPanel findings={findings} open={open} onOpenChange={setOpen} />;
}

beforeEach(() => useSettingsStore.setState({ ...defaultSettings() }));
afterEach(cleanup);

describe("secret findings panel", () => {
  it("counts undismissed findings, never shows a value in full, and a dismissal is remembered", () => {
    expect(findings).toHaveLength(2);
    render(<Panel />);
    const panel = screen.getByTestId("secret-findings-panel");
    expect(panel.textContent).toContain("2 potential secrets detected in your changes");
    fireEvent.click(panel.querySelector("button")!);
    fireEvent.click(screen.getAllByTitle("Show value")[0]);
    expect(panel.textContent).not.toContain(TOKEN);
    fireEvent.click(screen.getAllByTestId("secret-dismiss")[0]);
    expect(screen.getByTestId("secret-findings-panel").textContent).toContain("1 potential secret detected in your changes");
    expect(useSettingsStore.getState().dismissedSecretFindings).toHaveLength(1);
  });

  it("shows nothing when detection is off", () => {
    useSettingsStore.setState({ enableSecretDetection: false });
    render(<Panel />);
    expect(screen.queryByTestId("secret-findings-panel")).toBeNull();
  });
});
