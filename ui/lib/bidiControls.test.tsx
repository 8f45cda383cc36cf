import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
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
});
