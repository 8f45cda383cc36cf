import type { HostBridge } from "./bridge";

/** What the host delivers for a channel: one indexed message, or the end marker. */
export type ChannelDelivery =
  | { index: number; message: unknown }
  | { index: number; end: true };

/**
 * A per-call progress channel. Passed as an argument it is written as
 * "__CHANNEL__:<id>"; the back-end sends indexed messages and an end marker,
 * which may arrive out of order. Messages reach `onmessage` strictly in index
 * order; the channel closes once everything before the end marker was handed over.
 */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void = () => {};
  private nextIndex = 0;
  private pending = new Map<number, ChannelDelivery>();
  private closed = false;

  constructor(onmessage?: (message: T) => void, register = defaultRegister) {
    if (onmessage) this.onmessage = onmessage;
    this.id = register((payload) => this.deliver(payload as ChannelDelivery));
  }

  /** Hands over every message that is now in order; returns whether the channel closed. */
  deliver(delivery: ChannelDelivery): boolean {
    if (this.closed || delivery.index < this.nextIndex) return this.closed;
    this.pending.set(delivery.index, delivery);
    for (let next = this.pending.get(this.nextIndex); next; next = this.pending.get(this.nextIndex)) {
      this.pending.delete(this.nextIndex);
      this.nextIndex += 1;
      if ("end" in next) {
        this.close();
        break;
      }
      this.onmessage(next.message as T);
    }
    return this.closed;
  }

  get isClosed(): boolean {
    return this.closed;
  }

  private close(): void {
    this.closed = true;
    this.pending.clear();
    defaultUnregister(this.id);
  }

  toJSON(): string {
    return `__CHANNEL__:${this.id}`;
  }
}

let localIds = 0;
/** The host's bridge when there is one; channels made outside a page count their ids locally. */
function pageBridge(): HostBridge | undefined {
  return typeof window !== "undefined" ? window.__QUORVANE_IPC__ : undefined;
}
function defaultRegister(handler: (payload: unknown) => void): number {
  const bridge = pageBridge();
  return bridge ? bridge.registerCallback(handler) : ++localIds;
}
function defaultUnregister(id: number): void {
  pageBridge()?.unregisterCallback(id);
}
