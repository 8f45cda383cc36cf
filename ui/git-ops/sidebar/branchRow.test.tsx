import { render } from "@testing-library/react";
import type { TFunction } from "i18next";
import { describe, expect, it, vi } from "vitest";
import { BranchRow, type BranchRowActions } from "./BranchRow";
import type { BranchTreeNode } from "./branchTree";

const actions: BranchRowActions = { focus: vi.fn(), checkout: vi.fn(), openMenu: vi.fn() };
const node = (name: string): BranchTreeNode => ({ type: "branch", name, fullPath: `feature/${name}`, level: 1, isRemote: false });

describe("BranchRow", () => {
  it("is drawn again only when what it shows changes", () => {
    const t = vi.fn((key: string) => key) as unknown as TFunction & ReturnType<typeof vi.fn>;
    const row = (props: Partial<Parameters<typeof BranchRow>[0]>) => (
      <BranchRow node={node("a")} refName="feature/a" active={false} tracking={undefined} actions={actions} t={t} {...props} />
    );
    const { rerender, container } = render(row({}));
    expect(t).toHaveBeenCalledTimes(1);

    // A refreshed list: equal nodes and tracking as new objects, as every read of the branches gives.
    const tracking = { name: "feature/a", upstream: "origin/feature/a", ahead: 2, behind: 0, gone: false };
    rerender(row({ node: node("a"), tracking }));
    expect(t).toHaveBeenCalledTimes(2);
    rerender(row({ node: node("a"), tracking: { ...tracking } }));
    rerender(row({ node: node("a"), tracking: { ...tracking } }));
    expect(t).toHaveBeenCalledTimes(2);
    expect(container.querySelector("[data-tracking='feature/a']")?.textContent).toBe("↑2");

    for (const change of [{ active: true }, { tracking: { ...tracking, behind: 3 } }]) {
      const before = t.mock.calls.length;
      rerender(row({ tracking, ...change }));
      expect(t.mock.calls.length, JSON.stringify(change)).toBeGreaterThan(before);
    }
    expect(container.querySelector("[data-tracking='feature/a']")?.textContent).toBe("↑2↓3");
    rerender(row({ node: { ...node("a"), isCurrent: true } }));
    expect(container.textContent).toContain("●");
  });
});
