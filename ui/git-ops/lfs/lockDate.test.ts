import { describe, expect, it } from "vitest";
import { lockDateText } from "./lockDate";

describe("lock dates", () => {
  const when = "2026-03-04T05:06:07Z";
  it.each([
    ["a language the formatter knows", "de", new Date(when).toLocaleString("de")],
    ["a code the formatter refuses", "C", new Date(when).toLocaleString()],
    ["an empty code", "", new Date(when).toLocaleString()],
  ])("%s", (_, language, expected) => {
    expect(lockDateText(when, language)).toBe(expected);
  });

  it("keeps a text that is not a date", () => {
    expect(lockDateText("yesterday-ish", "en")).toBe("yesterday-ish");
  });
});
