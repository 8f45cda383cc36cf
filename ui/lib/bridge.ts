// The page's side of the back-end bridge. The host injects one object,
// `window.__QUORVANE_IPC__`, into every page of the program's own origin;
// everything the page asks of the back-end goes through it.

export interface HostBridge {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /** As invoke, but a long reply arrives in parts; with `asText`, the reply's JSON text. */
  invokeInParts?(cmd: string, args: Record<string, unknown>, asText: boolean): Promise<unknown>;
  registerCallback(handler: (payload: unknown) => void): number;
  unregisterCallback(id: number): void;
}

declare global {
  interface Window {
    __QUORVANE_IPC__?: HostBridge;
  }
}

export function hostBridge(): HostBridge {
  const bridge = window.__QUORVANE_IPC__;
  if (!bridge) throw new Error("The back-end bridge is not available in this page");
  return bridge;
}
