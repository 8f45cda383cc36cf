// The page's side of the updater: the running version, the check, the
// download with its progress, the install and the restart.
import { Channel } from "../../lib/channel";
import { invoke } from "../../lib/invoke";
import { flushSettingsWrites } from "../../settings/storage";

export interface UpdateInfo {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string | null;
  body?: string | null;
  rawJson?: unknown;
}

/** A progress message of the download channel. */
export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished"; data?: unknown };

export const getAppVersion = () => invoke<string>("plugin:app|version", {});

export async function checkForUpdate(): Promise<UpdateInfo | null> {
  const reply = await invoke<UpdateInfo | null>("plugin:updater|check", {});
  return reply ?? null;
}

export interface DownloadProgress {
  received: number;
  total: number | null;
}

/**
 * Downloads the release, then waits for the page's queued settings writes,
 * installs it (which normally ends the process) and restarts the program
 * where the install step returns.
 */
export async function installUpdateAndRelaunch(
  update: UpdateInfo,
  onProgress: (progress: DownloadProgress) => void = () => {},
): Promise<void> {
  const progress: DownloadProgress = { received: 0, total: null };
  const onEvent = new Channel<DownloadEvent>((message) => {
    if (message.event === "Started") progress.total = message.data?.contentLength ?? null;
    else if (message.event === "Progress") progress.received += message.data.chunkLength;
    onProgress({ ...progress });
  });
  await step("download", () => invoke("plugin:updater|download", { rid: update.rid, onEvent }));
  await flushSettingsWrites();
  await step("install", () => invoke("plugin:updater|install", { rid: update.rid }));
  await step("restart", () => invoke("plugin:process|restart", {}));
}

/** The step of an install that failed: the download, its signature check, the install or the restart. */
export type UpdateStep = "download" | "signature" | "install" | "restart";

/** A failed install, naming its step; `detail` keeps the back-end's own message. */
export class UpdateStepFailure extends Error {
  constructor(
    readonly step: UpdateStep,
    readonly detail: string,
  ) {
    super(detail);
  }
}

/** The download command also checks the signature; its refusals of the signature name it. */
const SIGNATURE_REFUSAL = /signature|signed with|signing key|public key/i;

async function step(name: Exclude<UpdateStep, "signature">, run: () => Promise<unknown>): Promise<void> {
  try {
    await run();
  } catch (reason) {
    const detail = typeof reason === "string" ? reason : reason instanceof Error ? reason.message : String(reason);
    throw new UpdateStepFailure(name === "download" && SIGNATURE_REFUSAL.test(detail) ? "signature" : name, detail);
  }
}

/** The check's refusal when this build carries no key to verify releases with. */
export const NO_SIGNING_KEY = "No update signing key is configured";
