import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";

import "../../i18n";
import { CommitRow } from "./CommitRow";

afterEach(cleanup);

describe("a commit row", () => {
  it("shows the direction controls of a subject and an author as markers, in the order they were written", () => {
    const commit = {
      hash: "a".repeat(40),
      shortHash: "aaaaaaa",
      message: "\u202EODOT: remove kcehc ssecca xiF",
      author: "Mallory \u202Ekcab",
      authorEmail: "",
      date: "2026-01-02T03:04:05Z",
      parents: [],
    };
    const { container } = render(
      <CommitRow commit={commit} isSelected={false} isMultiSelected={false} isCurrentHead={false} labels={[]} graphWidth={0} top={0} labelRoom={400} avatarService="" texts={{ selectHint: "", headPosition: "" }} onSelect={() => {}} onContextMenu={() => {}} language="en" />,
    );
    const markers = container.querySelectorAll("[data-bidi-control='U+202E']");
    expect(markers).toHaveLength(2);
    expect(container.textContent).toContain("U+202EODOT: remove kcehc ssecca xiF");
    expect(container.textContent).toContain("Mallory U+202Ekcab");
    expect(container.textContent).not.toContain("\u202E");
    expect(container.querySelector("[title*='Mallory']")?.getAttribute("title")).toBe("Mallory <U+202E>kcab");
  });
});
