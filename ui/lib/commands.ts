// The page's one road to the back-end's commands. Each command's name, argument keys
// and types and its reply type come from the back-end's command tables (generated into
// ui/commandTable.generated.ts by the build and the page's tests), so tsc refuses a call
// the back-end would not take. The plain bridge call (./invoke) is for the host's plug-ins.
import type { CommandTable } from "../commandTable.generated";
import { invoke } from "./invoke";
import { invokeInParts, invokeJsonText } from "./invokeInParts";

export type CommandName = keyof CommandTable;
export type CommandArgs<N extends CommandName> = CommandTable[N]["args"];
export type CommandReply<N extends CommandName> = CommandTable[N]["reply"];
/** A command's arguments, which may be left out when it requires none. */
export type CommandArguments<N extends CommandName> = {} extends CommandArgs<N> ? [args?: CommandArgs<N>] : [args: CommandArgs<N>];

/** Runs a command; its reply's JSON value, or a rejection with the command's message. */
export function command<N extends CommandName>(name: N, ...args: CommandArguments<N>): Promise<CommandReply<N>> {
  return invoke<CommandReply<N>>(name, ...(args as [Record<string, unknown>?]));
}

/** As `command`, for a reply that can run to megabytes: the host hands it over in parts. */
export function commandInParts<N extends CommandName>(name: N, args: CommandArgs<N>): Promise<CommandReply<N>> {
  return invokeInParts<CommandReply<N>>(name, args as Record<string, unknown>);
}

/** As `commandInParts`, but the reply's JSON text unread, for a reader off the main thread. */
export function commandJsonText<N extends CommandName>(name: N, args: CommandArgs<N>): Promise<string> {
  return invokeJsonText(name, args as Record<string, unknown>);
}
