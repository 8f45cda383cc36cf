import { describe, expect, it } from "vitest";
import { seededRandom } from "../../secrets/testing/namedBindings";
import { GATE_SLICE_LENGTH, SliceChannel } from "./gateSlices";

const long = (length: number, seed: string) => seed.repeat(Math.ceil(length / seed.length)).slice(0, length);

/** The longest text anywhere in a message. */
function longestText(value: unknown): number {
  if (typeof value === "string") return value.length;
  if (typeof value !== "object" || value === null) return 0;
  return Math.max(0, ...Object.values(value).map(longestText));
}

/**
 * Two ends linked as the page and the worker are, every message through the
 * structured clone; `crossed` holds every message that went across.
 */
function linkedEnds(sliceLength: number) {
  const crossed: unknown[] = [];
  const received: unknown[] = [];
  const far = new SliceChannel(() => {}, sliceLength);
  const near = new SliceChannel((data) => {
    const copy = structuredClone(data);
    crossed.push(copy);
    const whole = far.receive(copy);
    if (whole) received.push(whole.message);
  }, sliceLength);
  return { near, crossed, received };
}

/** Whole numbers below a bound, from a seed, so a failing shape can be run again. */
function randomFrom(seed: number) {
  const draw = seededRandom(seed);
  return (below: number) => Math.floor(draw() * below);
}

const ALPHABET = ["a", "\n", "é", "😀", "+", " ", '"', "\u0000"];

/** A message of random shape: objects, lists, texts short and long (astral characters cut by slices too), numbers, nulls. */
function randomMessage(random: (below: number) => number, sliceLength: number, depth = 0): unknown {
  const kind = random(depth > 3 ? 4 : 6);
  if (kind === 0) return Array.from({ length: random(sliceLength * 4) }, () => ALPHABET[random(ALPHABET.length)]).join("");
  if (kind === 1) return random(1000) - 500;
  if (kind === 2) return random(3) === 0 ? null : random(2) === 0;
  if (kind === 3) return long(random(sliceLength * 3), ALPHABET[random(ALPHABET.length)]);
  if (kind === 4) return Array.from({ length: random(4) }, () => randomMessage(random, sliceLength, depth + 1));
  return Object.fromEntries(Array.from({ length: random(5) }, (_, i) => [`f${i}`, randomMessage(random, sliceLength, depth + 1)]));
}

describe("messages between the page and the gate's worker", () => {
  it.each([
    ["a long text argument", { id: 1, operation: "scanDiff", args: [long(GATE_SLICE_LENGTH * 3 + 7, "+ line é😀\n"), ["kept"]] }],
    ["a redacted diff deep inside a reply", { id: 2, ok: true, value: { input: { diff: long(GATE_SLICE_LENGTH * 2, "diff --git a/x b/x\n"), filePaths: ["a"] }, values: [] } }],
    ["two long texts in one list", { id: 3, ok: true, value: [long(GATE_SLICE_LENGTH + 1, "a"), { qa: long(GATE_SLICE_LENGTH * 2 + 1, "b") }] }],
    ["nothing long", { id: 4, operation: "scanDiff", args: [{ diff: "short" }, 3, null] }],
  ])("%s arrives as it was sent, no message carrying more than a slice of it", async (_case, message) => {
    const { near, crossed, received } = linkedEnds(GATE_SLICE_LENGTH);
    await near.send(message);
    expect(received).toEqual([message]);
    expect(Math.max(...crossed.map(longestText))).toBeLessThanOrEqual(GATE_SLICE_LENGTH);
  });

  it("messages of a thousand random shapes arrive as they were sent, one after another, and none crosses with a text longer than a slice", async () => {
    const random = randomFrom(0x5eed);
    const sliceLength = 7;
    const { near, crossed, received } = linkedEnds(sliceLength);
    const sent = Array.from({ length: 1000 }, () => randomMessage(random, sliceLength));
    for (const message of sent) await near.send(message);
    expect(received).toEqual(sent);
    expect(Math.max(...crossed.map(longestText))).toBeLessThanOrEqual(sliceLength);
  });

  it("the sender lets the page run between slices, and stops sending once the link is closed", async () => {
    const posted: unknown[] = [];
    const events: string[] = [];
    const channel = new SliceChannel((data) => {
      posted.push(data);
      events.push("post");
    }, 10);
    await channel.send({ text: long(35, "x") }, async () => void events.push("pause"));
    expect(events).toEqual(["post", "pause", "post", "pause", "post", "pause", "post", "pause", "post"]);
    posted.length = 0;
    let open = 2;
    await channel.send({ text: long(35, "x") }, async () => void (open -= 1), () => open > 0);
    expect(posted).toHaveLength(2);
  });
});
