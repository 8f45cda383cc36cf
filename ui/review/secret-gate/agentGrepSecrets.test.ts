// What the review agent's search shows of a file larger than the read tool
// decodes: git grep reads the whole file, the secret check only the part the
// read tool gives, so nothing past that part may reach the model unchecked.
import { afterAll, beforeEach, describe, expect, it, vi } from "vitest";

const invokeMock = vi.hoisted(() => vi.fn(async (..._args: any[]) => null as unknown));
vi.mock("../../lib/invoke", () => ({ invoke: invokeMock }));

import { hasInvokeCommand, realBackend } from "../testing/realBackend";
import { keyBlock } from "../testing/secretForms";
import { createTestRepository, type TestRepository } from "../testing/testRepository";
import { executeAgentTool } from "../../ai/agentTools";
import { WITHHELD_LINE } from "../../ai/toolResultSecrets";

const repos: TestRepository[] = [];

/** About 1 MB of ordinary lines with a key block starting near `at` bytes. */
function largeFileWithKeyAt(at: number, key: string[]): { text: string; keyLine: number } {
  const filler = (i: number) => `const value${i} = compute(${i}, "plain text that is not secret at all");`;
  const lines: string[] = [];
  let size = 0;
  let keyLine = 0;
  for (let i = 0; size < 1024 * 1024; i += 1) {
    if (keyLine === 0 && size >= at) {
      keyLine = lines.length + 1;
      lines.push(...key);
      size += key.join("\n").length + 1;
    }
    const line = filler(i);
    lines.push(line);
    size += line.length + 1;
  }
  return { text: lines.join("\n") + "\n", keyLine };
}

describe.skipIf(!hasInvokeCommand)("a search past the part of a file the secret check read", () => {
  beforeEach(() => {
    invokeMock.mockReset();
    realBackend(invokeMock);
  });
  afterAll(() => {
    for (const repo of repos) repo.remove();
  });

  it.each([
    ["key past 256 KiB", 300 * 1024],
    ["key near the end of 1 MB", 1000 * 1024],
  ])("a grep of a 1 MB file with a %s shows none of its lines", async (_name, at) => {
    const key = keyBlock("RSA PRIVATE KEY", 91, 12);
    const { text, keyLine } = largeFileWithKeyAt(at, key.block);
    const repo = createTestRepository();
    repos.push(repo);
    repo.write("data/large.ts", text);
    repo.write("src/small.ts", `export const answer = 42;\n`);
    repo.commit("Base", "2024-01-01T10:00:00Z");

    const result = await executeAgentTool(repo.path, "grep_repo", { pattern: "^[A-Za-z0-9+/=]{20,}$|answer" });
    for (const line of key.body) expect(result).not.toContain(line);
    expect(result).toContain(`data/large.ts:${keyLine + 1}:${WITHHELD_LINE}`);
    // A file checked whole still shows its hits.
    expect(result).toContain("src/small.ts:1:export const answer = 42;");
  });

  it("hits in the part the check read are shown, redacted where they hold a secret", async () => {
    const key = keyBlock("RSA PRIVATE KEY", 92, 12);
    const { text, keyLine } = largeFileWithKeyAt(10 * 1024, key.block);
    const repo = createTestRepository();
    repos.push(repo);
    repo.write("data/large.ts", text);
    repo.commit("Base", "2024-01-01T10:00:00Z");

    const result = await executeAgentTool(repo.path, "grep_repo", { pattern: "value3 =|^[A-Za-z0-9+/=]{20,}$" });
    for (const line of key.body) expect(result).not.toContain(line);
    expect(result).toContain("data/large.ts:");
    expect(result).toMatch(/const value3 = compute\(3,/);
    expect(result).toContain(`data/large.ts:${keyLine + 1}:[REDACTED-SECRET]`);
  });
});
