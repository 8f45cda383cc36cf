// The window's cameras follow every sequence of pans, synchronisation toggles and fresh opens as
// one list of column cameras would, and tell their listeners only when a camera changed.
import { describe, expect, it } from "vitest";
import type { Camera } from "./graphCamera";
import { WindowCameras } from "./windowCameras";

/** The columns' cameras as plain state: what each operation leaves. */
interface Model {
  columns: Array<Camera | undefined>;
  unified: Camera | undefined;
  sync: boolean;
}

function random(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

describe("the asset window's cameras", () => {
  it("match the plain state over random sequences of operations", () => {
    for (let seed = 1; seed <= 200; seed++) {
      const next = random(seed);
      const cameras = new WindowCameras();
      const model: Model = { columns: [undefined, undefined], unified: undefined, sync: true };
      cameras.reset(2);
      let told = 0;
      cameras.subscribe(() => told++);
      for (let step = 0; step < 40; step++) {
        const pick = next();
        const before = told;
        if (pick < 0.5) {
          const slot = Math.floor(next() * (model.columns.length + 1));
          const camera = { x: next() * 100, y: next() * 100, zoom: 0.1 + next() };
          if (slot === model.columns.length) {
            cameras.set("unified", camera);
            model.unified = camera;
          } else {
            cameras.set(slot, camera);
            model.columns = model.columns.map((c, i) => (model.sync || i === slot ? camera : c));
          }
          expect(told).toBe(before + 1);
        } else if (pick < 0.8) {
          const first = model.columns.find((c) => c !== undefined);
          model.sync = !model.sync;
          cameras.setSync(model.sync);
          if (model.sync && first) model.columns = model.columns.map(() => first);
          expect(told).toBe(before + (model.sync && first ? 1 : 0));
        } else {
          const count = 2 + Math.floor(next() * 2);
          cameras.reset(count);
          model.columns = Array.from({ length: count }, () => undefined);
          model.unified = undefined;
        }
        model.columns.forEach((camera, i) => expect(cameras.get(i), `seed ${seed} step ${step}`).toBe(camera));
        expect(cameras.get("unified")).toBe(model.unified);
        expect(cameras.shown(false)).toBe(model.columns.find((c) => c !== undefined));
        expect(cameras.shown(true)).toBe(model.unified);
      }
    }
  });
});
