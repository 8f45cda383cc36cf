import { expect, it } from "vitest";
import { sortedInSteps } from "./sortInSteps";
import { xorshiftRandom as random } from "./testing/seededRandom";

it.each(Array.from({ length: 12 }, (_, i) => i + 1))("gives the order Array.prototype.sort gives, comparing no more than a step's elements between two pauses (seed %i)", (seed) => {
  const rnd = random(seed);
  const perStep = 1 + Math.floor(rnd() * 300);
  const length = Math.floor(rnd() * 5000);
  // Few distinct keys, so that equal elements must keep their order.
  const keys = 1 + Math.floor(rnd() * (rnd() < 0.5 ? 5 : 10_000));
  const list = Array.from({ length }, (_, i) => ({ key: Math.floor(rnd() * keys), at: i }));
  let compared = 0;
  let most = 0;
  const compare = (a: { key: number }, b: { key: number }) => {
    most = Math.max(most, ++compared);
    return a.key - b.key;
  };
  const steps = sortedInSteps(list.slice(), compare, perStep);
  let step = steps.next();
  while (!step.done) {
    compared = 0;
    step = steps.next();
  }
  expect(step.value).toEqual(list.slice().sort((a, b) => a.key - b.key));
  if (length > perStep) expect(most).toBeLessThanOrEqual(perStep);
});
