import { describe, expect, it } from "vitest";
import { sanitizeRefName, validateRefName } from "./refNames";

describe("sanitizeRefName", () => {
  it.each([
    ["a\tb\nc", "a-b-c"],
    ["my  new branch", "my-new-branch"],
    ["fix~1^2:x?y*[z]\\", "fix12xyz"],
    ["feature/ui", "feature/ui"],
    ["a...b..c", "a.b.c"],
    ["v@{1}", "v@1}"],
    ["bell\x07del\x7f", "belldel"],
  ])("%j becomes %j", (typed, filtered) => {
    expect(sanitizeRefName(typed)).toBe(filtered);
  });
});

describe("validateRefName", () => {
  it.each([
    ["", "Name cannot be empty"],
    ["   ", "Name cannot be empty"],
    ["@", "Name cannot be '@'"],
    ["-x", "Name cannot start with '-'"],
    [".x", "Name cannot start with '.'"],
    ["x.", "Name cannot end with '.'"],
    ["x/", "Name cannot end with '/'"],
    ["topic.lock", "Name cannot end with '.lock'"],
    ["a..b", "Name cannot contain '..'"],
    ["a//.b", "Name cannot contain '//'"],
    ["a@{b", "Name cannot contain '@{'"],
    ["a~b", "Name contains invalid characters (space ~ ^ : ? * [ ] \\)"],
    ["a b", "Name contains invalid characters (space ~ ^ : ? * [ ] \\)"],
    ["/a", "Name cannot contain empty path segments"],
    ["feature/.hidden", "Path segments cannot start with '.'"],
    ["a.lock/b", "Path segments cannot end with '.lock'"],
    ["  feature/login  ", null],
    ["release/v1.2", null],
  ])("%j gives %j", (name, message) => {
    expect(validateRefName(name)).toBe(message);
  });
});
