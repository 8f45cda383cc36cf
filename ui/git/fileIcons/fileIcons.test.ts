import { describe, expect, it } from "vitest";
import { EXTENSION_ICONS, SPECIAL_FILE_ICONS, fileIconEntry } from "./fileIconTables";

describe("file icon choice", () => {
  it("holds every listed name and extension", () => {
    expect(Object.keys(SPECIAL_FILE_ICONS)).toHaveLength(27);
    expect(Object.keys(EXTENSION_ICONS)).toHaveLength(111);
  });

  it.each([
    ["Dockerfile", "docker", "#3b82f6"],
    ["docs/README", "markdown", "#60a5fa"],
    ["LICENSE", "padlock", "#eab308"],
    ["Cargo.toml", "rust", "#ea580c"],
    ["pyproject.toml", "toml", "#9ca3af"],
    [".env", "gear", "#ca8a04"],
    [".env.local", "plain", "var(--color-text-secondary)"],
    ["archive.tar.gz", "archive", "#eab308"],
    ["Makefile", "plain", "var(--color-text-secondary)"],
    ["src.v2/Makefile", "plain", "var(--color-text-secondary)"],
    ["Content/Asset.UASSET", "unreal", "#cbd5e1"],
    ["src/app/main.tsx", "typescript", "#3b82f6"],
    ["a/b.constructor", "plain", "var(--color-text-secondary)"],
  ])("%s gets the %s icon in %s", (path, icon, color) => {
    expect(fileIconEntry(path)).toEqual({ icon, color });
  });
});
