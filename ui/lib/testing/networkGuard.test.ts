import { createServer } from "node:http";
import { connect, type AddressInfo } from "node:net";
import { describe, expect, it } from "vitest";
import { isLoopbackHost, takeBlockedRequests } from "./networkGuard";

describe("the page tests' network guard", () => {
  it.each([
    ["localhost", true],
    ["LOCALHOST.", true],
    ["127.0.0.1", true],
    ["127.45.0.9", true],
    ["::1", true],
    ["[::1]", true],
    ["0:0:0:0:0:0:0:1", true],
    ["::ffff:127.0.0.1", true],
    ["example.com", false],
    ["localhost.example.com", false],
    ["128.0.0.1", false],
    ["10.0.0.1", false],
    ["::2", false],
  ])("%s is this machine: %s", (host, loopback) => {
    expect(isLoopbackHost(host)).toBe(loopback);
  });

  it("refuses an outside address before any lookup and writes it down, and lets loopback through", async () => {
    await expect(fetch("https://example.com/a")).rejects.toThrow(/reach only this machine/);
    const socket = connect(443, "203.0.113.7");
    await expect(new Promise((_, reject) => socket.once("error", reject))).rejects.toThrow(/203\.0\.113\.7 was refused/);
    expect(takeBlockedRequests()).toEqual(["example.com", "203.0.113.7"]);

    const server = createServer((_, response) => response.setHeader("Access-Control-Allow-Origin", "*").end("here"));
    await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
    try {
      const { port } = server.address() as AddressInfo;
      expect(await (await fetch(`http://127.0.0.1:${port}/`)).text()).toBe("here");
    } finally {
      server.close();
    }
    expect(takeBlockedRequests()).toEqual([]);
  });
});
