import { describe, expect, it } from "vitest";
import { joinedPathArgument } from "./pathArgument";

describe("joinedPathArgument", () => {
  it.each([
    ["plain.txt", "/repos/my%20app/plain.txt"],
    // The repository's own "%" is escaped so that the whole path stays one byte form.
    ["\u0000caf%E9.txt", "\u0000/repos/my%2520app/caf%E9.txt"],
  ])("joins %j to the repository folder", (argument, joined) => {
    expect(joinedPathArgument("/repos/my%20app", argument)).toBe(joined);
  });
});
