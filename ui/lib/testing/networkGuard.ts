// Page tests reach only this machine. Every connection a test opens (the DOM
// library's fetches and page loads, node's fetch, http and raw sockets) passes
// net.Socket's connect, and every name lookup dns.lookup: one for another host is
// refused there and written down, and the test set-up fails the test that made it.
import dns from "node:dns";
import net from "node:net";

const blocked: string[] = [];

/** Whether `host` names this machine: localhost, 127.0.0.0/8 or ::1. */
export function isLoopbackHost(host: string): boolean {
  const name = host.toLowerCase().replace(/^\[(.*)\]$/, "$1").replace(/\.$/, "");
  if (name === "localhost" || name.endsWith(".localhost")) return true;
  if (net.isIPv4(name)) return name.startsWith("127.");
  if (net.isIPv6(name)) {
    const compressed = new URL(`http://[${name}]/`).hostname; // "[::1]", "[::ffff:7f00:1]"
    return compressed === "[::1]" || compressed.startsWith("[::ffff:7f");
  }
  return false;
}

/** The outside addresses asked for since the last call, which forgets them. */
export function takeBlockedRequests(): string[] {
  return blocked.splice(0);
}

function refusal(target: string): Error {
  blocked.push(target);
  return Object.assign(new Error(`Page tests reach only this machine: the connection to ${target} was refused`), {
    code: "ECONNREFUSED",
  });
}

type Connect = (this: net.Socket, ...args: unknown[]) => net.Socket;

/** The host a call of net.Socket's connect goes to, or null for a local socket file. */
function connectTarget(args: unknown[]): { host: string } | null {
  const first = Array.isArray(args[0]) ? args[0][0] : args[0];
  if (typeof first === "object" && first !== null) {
    const options = first as { host?: string; path?: string };
    if (options.path !== undefined) return null;
    return { host: options.host ?? "localhost" };
  }
  if (typeof first === "string" && !/^\d+$/.test(first)) return null; // a socket file's path
  return { host: typeof args[1] === "string" ? args[1] : "localhost" };
}

let installed = false;

export function installNetworkGuard(): void {
  if (installed) return;
  installed = true;
  const connect = net.Socket.prototype.connect as unknown as Connect;
  (net.Socket.prototype as unknown as { connect: Connect }).connect = function (this: net.Socket, ...args: unknown[]) {
    const target = connectTarget(args);
    if (target === null || isLoopbackHost(target.host)) return connect.apply(this, args);
    const error = refusal(target.host);
    process.nextTick(() => this.destroy(error));
    return this;
  };

  const lookup = dns.lookup as unknown as (...args: unknown[]) => void;
  (dns as unknown as { lookup: unknown }).lookup = (host: string, ...rest: unknown[]) => {
    if (isLoopbackHost(host)) return lookup(host, ...rest);
    const callback = rest.at(-1) as (error: Error) => void;
    const error = refusal(host);
    process.nextTick(() => callback(error));
  };
  const lookupPromise = dns.promises.lookup.bind(dns.promises) as (...args: unknown[]) => Promise<unknown>;
  (dns.promises as unknown as { lookup: unknown }).lookup = (host: string, ...rest: unknown[]) =>
    isLoopbackHost(host) ? lookupPromise(host, ...rest) : Promise.reject(refusal(host));
}
