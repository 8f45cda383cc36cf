// The three read-only repository tools the review agent may call, and how a
// call reaches the back-end.
import { command } from "../lib/commands";
import { redactFoundSecrets } from "../secrets/secretScanner";
import { secretsOfWholeFiles, type FileReader } from "./toolResultSecrets";
import { workingTreeSecretValues } from "./workingTreeSecrets";

export interface AgentTool {
  name: string;
  description: string;
  parameters: {
    type: "object";
    properties: Record<string, { type: string; description: string }>;
    required: string[];
    additionalProperties: false;
  };
}

export const AGENT_TOOLS: readonly AgentTool[] = [
  {
    name: "read_file",
    description:
      "Read a file from the repository. Returns the content with line numbers. For large files use offset (1-based start line) and limit (max lines) to page through.",
    parameters: {
      type: "object",
      properties: {
        path: { type: "string", description: "Repository-relative file path, e.g. src/utils/auth.ts" },
        offset: { type: "number", description: "1-based line to start from (optional)" },
        limit: { type: "number", description: "Maximum number of lines to return (optional)" },
      },
      required: ["path"],
      additionalProperties: false,
    },
  },
  {
    name: "grep_repo",
    description:
      "Search the contents of tracked files with an extended regular expression (git grep). Returns matches as file:line:content. Use file_glob to narrow to certain files, e.g. *.ts",
    parameters: {
      type: "object",
      properties: {
        pattern: { type: "string", description: "Extended regex to search for" },
        file_glob: { type: "string", description: "Optional pathspec glob to limit the search, e.g. *.rs or src/*" },
      },
      required: ["pattern"],
      additionalProperties: false,
    },
  },
  {
    name: "list_files",
    description: "List tracked files in the repository, optionally filtered by a case-insensitive substring of the path.",
    parameters: {
      type: "object",
      properties: {
        filter: { type: "string", description: "Optional substring filter, e.g. auth or .test." },
      },
      required: [],
      additionalProperties: false,
    },
  },
];

type ToolArguments = Record<string, unknown>;

const text = (value: unknown) => (value === undefined || value === null ? "" : String(value));
const nonBlank = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);
const lineArgument = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? Math.max(1, Math.floor(value)) : null;

function failureText(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return JSON.stringify(failure);
}

const readPage: (repoPath: string) => FileReader = (repoPath) => (filePath, offset) =>
  command("repo_read_file", { repoPath, filePath, offset, limit: null });

/**
 * Runs one tool call and returns the text for the model; never fails. The
 * result passes the secret scanner before it leaves: whatever it finds in the
 * result and in the whole files the result comes from (a slice of a key file
 * holds no BEGIN line), the values the gate redacted and those of the working
 * tree's findings are replaced by a marker the model can see.
 */
export async function executeAgentTool(
  repoPath: string,
  name: string,
  args: ToolArguments,
  redactedValues: readonly string[] = [],
): Promise<string> {
  let result: string;
  try {
    if (name === "read_file") {
      result = await command("repo_read_file", {
        repoPath,
        filePath: text(args.path),
        offset: lineArgument(args.offset),
        limit: lineArgument(args.limit),
      });
    } else if (name === "grep_repo") {
      result = await command("repo_grep", { repoPath, pattern: text(args.pattern), fileGlob: nonBlank(args.file_glob) });
    } else if (name === "list_files") {
      result = await command("repo_list_files", { repoPath, filter: nonBlank(args.filter) });
    } else {
      return `Error: unknown tool "${name}"`;
    }
  } catch (failure) {
    return redactFoundSecrets(`Error: ${failureText(failure)}`, [...redactedValues, ...workingTreeSecretValues()]);
  }
  const sources = await secretsOfWholeFiles(name, args, text(result), readPage(repoPath));
  return redactFoundSecrets(sources.text, [...redactedValues, ...workingTreeSecretValues(), ...sources.values]);
}

export function describeToolActivity(name: string, args: ToolArguments): string {
  switch (name) {
    case "read_file":
      return `Reading ${typeof args.path === "string" && args.path ? args.path : "a file"}`;
    case "grep_repo":
      return `Searching for "${text(args.pattern)}"`;
    case "list_files":
      return typeof args.filter === "string" && args.filter ? `Listing files matching "${args.filter}"` : "Listing repository files";
    default:
      return `Using ${name}`;
  }
}

/** A tool call's argument text as an object; anything else is an empty object. */
export function parseToolArguments(raw: unknown): ToolArguments {
  if (typeof raw !== "string") return {};
  try {
    const value: unknown = JSON.parse(raw);
    return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as ToolArguments) : {};
  } catch {
    return {};
  }
}
