// The cameras of the asset window's canvases, held outside the window's state: a pan or a zoom
// tells only the canvases and the zoom readout that read them, so the window (its change
// list above all) is not drawn again on every move. Synchronised columns share one camera.
import { useCallback, useSyncExternalStore } from "react";
import type { Camera } from "./graphCamera";

/** A column's canvas by its position, or the unified view's. */
export type CameraSlot = number | "unified";

export class WindowCameras {
  private columns: Array<Camera | undefined> = [];
  private unified: Camera | undefined;
  private synced = true;
  private readonly listeners = new Set<() => void>();

  readonly subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  get(slot: CameraSlot): Camera | undefined {
    return slot === "unified" ? this.unified : this.columns[slot];
  }

  /** What the zoom readout shows: the unified view's camera, or the first column's that has one. */
  shown(unified: boolean): Camera | undefined {
    return unified ? this.unified : this.columns.find((c) => c !== undefined);
  }

  set(slot: CameraSlot, camera: Camera): void {
    if (slot === "unified") this.unified = camera;
    else if (this.synced) this.columns = this.columns.map(() => camera);
    else this.columns = this.columns.map((c, i) => (i === slot ? camera : c));
    this.changed();
  }

  /** Every canvas opens afresh (fitted) on `count` columns. */
  reset(count: number): void {
    this.columns = Array.from({ length: count }, () => undefined);
    this.unified = undefined;
    this.changed();
  }

  /** Turning synchronisation on gives every column the first column's camera that has one. */
  setSync(sync: boolean): void {
    this.synced = sync;
    const first = this.columns.find((c) => c !== undefined);
    if (sync && first) {
      this.columns = this.columns.map(() => first);
      this.changed();
    }
  }

  private changed(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

/** The slot's camera and its setter, drawing the caller again only when that camera changes. */
export function useSlotCamera(cameras: WindowCameras, slot: CameraSlot): [Camera | undefined, (camera: Camera) => void] {
  const camera = useSyncExternalStore(cameras.subscribe, () => cameras.get(slot));
  const set = useCallback((next: Camera) => cameras.set(slot, next), [cameras, slot]);
  return [camera, set];
}

/** The camera the zoom readout shows, drawing the caller again only when it changes. */
export function useShownCamera(cameras: WindowCameras, unified: boolean): Camera | undefined {
  return useSyncExternalStore(cameras.subscribe, () => cameras.shown(unified));
}
