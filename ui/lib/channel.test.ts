import { describe, expect, it } from "vitest";
import { Channel, type ChannelDelivery } from "./channel";

const msg = (index: number): ChannelDelivery => ({ index, message: { event: "e", data: { n: index } } });
const end = (index: number): ChannelDelivery => ({ index, end: true });

describe("Channel delivery order", () => {
  const cases: { name: string; arrivals: ChannelDelivery[]; handed: number[]; closed: boolean }[] = [
    { name: "in order", arrivals: [msg(0), msg(1), msg(2)], handed: [0, 1, 2], closed: false },
    { name: "1, 0, 2 is handed over as 0, 1, 2", arrivals: [msg(1), msg(0), msg(2)], handed: [0, 1, 2], closed: false },
    { name: "reversed with end first", arrivals: [end(3), msg(2), msg(1), msg(0)], handed: [0, 1, 2], closed: true },
    { name: "end waits for a missing message", arrivals: [msg(0), end(2)], handed: [0], closed: false },
    { name: "a duplicate is dropped", arrivals: [msg(0), msg(0), msg(1)], handed: [0, 1], closed: false },
    { name: "nothing after the end", arrivals: [msg(0), end(1), msg(2)], handed: [0], closed: true },
  ];
  it.each(cases)("$name", ({ arrivals, handed, closed }) => {
    const seen: number[] = [];
    const channel = new Channel<{ data: { n: number } }>((m) => seen.push(m.data.n), () => 1);
    arrivals.forEach((a) => channel.deliver(a));
    expect(seen).toEqual(handed);
    expect(channel.isClosed).toBe(closed);
  });

  it("is written into arguments as its channel marker", () => {
    const channel = new Channel(undefined, () => 42);
    expect(JSON.stringify({ onEvent: channel })).toBe('{"onEvent":"__CHANNEL__:42"}');
  });
});
