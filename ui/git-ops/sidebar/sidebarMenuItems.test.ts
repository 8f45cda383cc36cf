import { describe, expect, it } from "vitest";
import i18n from "../../i18n";
import { sidebarMenuItems, type SidebarMenuActions } from "./sidebarMenuItems";

const actions = new Proxy({}, { get: () => () => {} }) as SidebarMenuActions;
const labels = (items: ReturnType<typeof sidebarMenuItems>) =>
  items.map((item) => ("label" in item ? item.label : "—"));

describe("the branch menus", () => {
  it.each([
    [{ type: "branch" as const, name: "topic", isCurrent: false }],
    [{ type: "remote-branch" as const, name: "upstream/topic" }],
  ])("name the remote a pull request goes to, and keep the item, disabled, without one (%o)", (target) => {
    expect(labels(sidebarMenuItems(target, actions, i18n.t, { remote: { kind: "remote", name: "up" } }))).toContain("Create Pull Request on 'up'...");
    const without = sidebarMenuItems(target, actions, i18n.t, { remote: { kind: "none" } });
    expect(without.find((item) => item.label === "Create Pull Request...")).toMatchObject({ disabled: true, hint: "This repository has no remote" });
  });
});
