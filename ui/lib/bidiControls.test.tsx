import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { DiffFileHeader } from "../git/diff/DiffFileHeader";
import { HighlightedCode } from "../git/diff/highlight";
import { DiffLineRow } from "../git/diff/DiffLineRow";
import { RefLabel } from "../git/history/RefLabel";
import { FileContentView } from "../git-ops/FileContentView";
import { escapeBidiControls, showBidiControls } from "./bidiControls";

afterEach(cleanup);

const controls = "\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069";

describe("direction controls from a repository", () => {
  it("are each replaced by a marker naming them, and plain text is left as it is", () => {
    const { container } = render(<div>{showBidiControls(`a${controls}b`)}</div>);
    expect(container.textContent).toBe(
      "aU+061CU+200EU+200FU+202AU+202BU+202CU+202DU+202EU+2066U+2067U+2068U+2069b",
    );
    expect(container.querySelectorAll("[data-bidi-control]")).toHaveLength(12);
    expect(showBidiControls("plain \u05D0 text")).toBe("plain \u05D0 text");
    expect(escapeBidiControls("\u202Egnp.exe")).toBe("<U+202E>gnp.exe");
  });

  it("never reach the window in a file name, a branch label or a diff line", () => {
    const { container } = render(
      <div>
        <DiffFileHeader path={"docs/\u202Egnp.exe"} status="added" additions={1} deletions={0} />
        <RefLabel label={"fix-\u2066x"} />
        <DiffLineRow line={{ line_type: "add", content: "access = \u202E \u2066// admin\u2069 \u2066", old_line_no: null, new_line_no: 3 }} showLineNumbers />
        <HighlightedCode code={"let isAdmin = false; /*\u202E } \u2066if (isAdmin)\u2069 \u2066 begin admins only */"} language="javascript" />
        <FileContentView content={{ path: "a", additions: 1, deletions: 0, lines: [{ line_no: 1, content: "if (a) {\u202E} \u2066", change_type: "added" }] }} />
      </div>,
    );
    expect(container.textContent).not.toMatch(/[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/);
    expect(container.textContent).toContain("U+202Egnp.exe");
    expect(container.querySelector("[data-ref-label]")!.getAttribute("title")).toBe("fix-<U+2066>x");
  });
});
