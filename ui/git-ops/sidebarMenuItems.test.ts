import { describe, expect, it } from "vitest";
import i18n from "../i18n";
import { sidebarMenuItems, type SidebarMenuActions } from "./sidebarMenuItems";

const actions = new Proxy({}, { get: () => () => {} }) as SidebarMenuActions;
const labels = (items: ReturnType<typeof sidebarMenuItems>) =>
  items.map((item) => ("label" in item ? item.label : "—"));

describe("the branch menus", () => {
  it.each([
    [{ type: "branch" as const, name: "topic", isCurrent: false }],
    [{ type: "remote-branch" as const, name: "upstream/topic" }],
  ])("offer a pull request on origin only when the repository has it (%o)", (target) => {
    const pr = "Create Pull Request on 'origin'...";
    expect(labels(sidebarMenuItems(target, actions, i18n.t, { hasOrigin: true }))).toContain(pr);
    const without = labels(sidebarMenuItems(target, actions, i18n.t, { hasOrigin: false }));
    expect(without).not.toContain(pr);
    expect(without.join("|")).not.toMatch(/—\|—/); // no two separators in a row
  });
});
