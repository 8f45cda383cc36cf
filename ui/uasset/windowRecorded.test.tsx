import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, expect, it, vi } from "vitest";
import { HEAVY_TEST_TIMEOUT } from "../lib/testing/limits";

const invokeMock = vi.hoisted(() => vi.fn());
vi.mock("../lib/invoke", () => ({ invoke: invokeMock }));

import "../i18n";
import { BlueprintDiffWindow } from "./BlueprintDiffWindow";
import blueprintDiff from "./testdata/blueprint-diff.json";

beforeAll(() => {
  // The viewport the virtual change rows are measured against: 600 pixels high.
  Object.defineProperty(HTMLElement.prototype, "clientHeight", { configurable: true, get: () => 600 });
  Object.defineProperty(HTMLElement.prototype, "clientWidth", { configurable: true, get: () => 1000 });
});
afterEach(cleanup);

it("draws a recorded Blueprint diff side by side", async () => {
  invokeMock.mockImplementation(async (cmd: string) => (cmd === "uasset_diff" ? blueprintDiff : []));
  render(<BlueprintDiffWindow repoPath="/r" filePath="Content/BP_Hero.uasset" oldRev="a" newRev="b" />);
  await screen.findByText("Add revision");
  await waitFor(() => expect(screen.getByTestId("bp-column-1").querySelectorAll("[data-node]").length).toBeGreaterThan(0));
  expect(screen.getByTestId("bp-column-0").querySelector("[data-status=removed]")).not.toBeNull();
  expect(screen.getByTestId("bp-column-1").querySelector("[data-status=added]")).not.toBeNull();
}, HEAVY_TEST_TIMEOUT);
