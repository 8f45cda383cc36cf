// Which icon and colour a file gets, by its name or extension. The colours are
// fixed and do not follow the theme.
export type FileIconName =
  | "git" | "npm" | "docker" | "typescript" | "javascript" | "gear" | "tailwind" | "rust" | "markdown"
  | "padlock" | "cpp" | "csharp" | "unreal" | "react" | "python" | "go" | "java" | "kotlin" | "swift"
  | "ruby" | "php" | "dart" | "lua" | "html5" | "css3" | "sass" | "less" | "vue" | "svelte" | "json"
  | "yaml" | "toml" | "code" | "graphql" | "prisma" | "database" | "plain" | "terminal" | "binary"
  | "package" | "outline" | "archive" | "image" | "extensions";

export interface FileIconEntry {
  icon: FileIconName;
  color: string;
}

type Group = [FileIconName, string, string[]];

function table(groups: Group[]): Record<string, FileIconEntry> {
  const out: Record<string, FileIconEntry> = {};
  for (const [icon, color, keys] of groups) for (const key of keys) out[key] = { icon, color };
  return out;
}

export const SPECIAL_FILE_ICONS = table([
  ["git", "#f97316", [".gitignore", ".gitattributes", ".gitmodules"]],
  ["npm", "#ef4444", ["package.json", "package-lock.json"]],
  ["npm", "#eab308", ["pnpm-lock.yaml"]],
  ["npm", "#60a5fa", ["yarn.lock"]],
  ["docker", "#3b82f6", ["dockerfile", "docker-compose.yml", "docker-compose.yaml"]],
  ["typescript", "#3b82f6", ["tsconfig.json"]],
  ["javascript", "#facc15", ["jsconfig.json"]],
  ["gear", "#a855f7", [".eslintrc", ".eslintrc.js", ".eslintrc.json", "vite.config.ts", "vite.config.js"]],
  ["gear", "#ec4899", [".prettierrc"]],
  ["tailwind", "#06b6d4", ["tailwind.config.js", "tailwind.config.ts"]],
  ["rust", "#ea580c", ["cargo.lock", "cargo.toml"]],
  ["markdown", "#60a5fa", ["readme.md", "readme"]],
  ["padlock", "#eab308", ["license", "license.md", "license.txt"]],
]);

export const EXTENSION_ICONS = table([
  ["typescript", "#3b82f6", ["ts", "tsx", "mts", "cts"]],
  ["javascript", "#facc15", ["js", "mjs", "cjs"]],
  ["gear", "#9ca3af", ["ini", "cfg", "conf", "config", "properties"]],
  ["gear", "#ca8a04", ["env"]],
  ["rust", "#ea580c", ["rs"]],
  ["markdown", "#60a5fa", ["md"]],
  ["markdown", "#eab308", ["mdx"]],
  ["padlock", "#eab308", ["pem", "crt", "cer"]],
  ["padlock", "#ef4444", ["key"]],
  ["cpp", "#3b82f6", ["cpp", "cc", "cxx"]],
  ["cpp", "#60a5fa", ["c"]],
  ["cpp", "#a855f7", ["h", "hpp", "hxx"]],
  ["csharp", "#9333ea", ["cs", "csproj"]],
  ["csharp", "#a855f7", ["sln"]],
  ["unreal", "#cbd5e1", ["uasset", "umap", "uplugin", "uproject"]],
  ["react", "#22d3ee", ["jsx"]],
  ["python", "#3b82f6", ["py", "pyw", "pyx"]],
  ["python", "#eab308", ["pyi"]],
  ["go", "#06b6d4", ["go", "mod"]],
  ["java", "#ef4444", ["java"]],
  ["kotlin", "#a855f7", ["kt", "kts"]],
  ["swift", "#f97316", ["swift"]],
  ["ruby", "#dc2626", ["rb", "rake", "gemspec"]],
  ["php", "#818cf8", ["php"]],
  ["dart", "#06b6d4", ["dart"]],
  ["lua", "#2563eb", ["lua"]],
  ["html5", "#f97316", ["html", "htm"]],
  ["css3", "#3b82f6", ["css"]],
  ["sass", "#ec4899", ["scss", "sass"]],
  ["less", "#2563eb", ["less"]],
  ["vue", "#22c55e", ["vue"]],
  ["svelte", "#ea580c", ["svelte"]],
  ["json", "#eab308", ["json", "jsonc"]],
  ["yaml", "#f87171", ["yaml", "yml"]],
  ["toml", "#9ca3af", ["toml"]],
  ["code", "#fb923c", ["xml"]],
  ["graphql", "#ec4899", ["graphql", "gql"]],
  ["prisma", "#14b8a6", ["prisma"]],
  ["database", "#60a5fa", ["sql", "sqlite", "db"]],
  ["plain", "#9ca3af", ["txt", "rtf"]],
  ["plain", "#ef4444", ["pdf"]],
  ["terminal", "#22c55e", ["sh", "bash", "zsh", "fish"]],
  ["terminal", "#3b82f6", ["ps1"]],
  ["terminal", "#16a34a", ["bat", "cmd"]],
  ["binary", "#c084fc", ["dll", "so", "dylib", "lib", "a"]],
  ["binary", "#60a5fa", ["exe"]],
  ["binary", "#6b7280", ["bin", "o", "obj"]],
  ["package", "#c084fc", ["exp"]],
  ["outline", "#6b7280", ["pdb"]],
  ["outline", "#f87171", ["ttf", "otf", "woff", "woff2", "eot"]],
  ["archive", "#eab308", ["zip", "tar", "gz"]],
  ["archive", "#a855f7", ["rar"]],
  ["archive", "#22c55e", ["7z"]],
  ["image", "#c084fc", ["png"]],
  ["image", "#4ade80", ["jpg", "jpeg"]],
  ["image", "#60a5fa", ["gif", "ico", "bmp"]],
  ["image", "#fb923c", ["svg"]],
  ["image", "#3b82f6", ["webp"]],
  ["extensions", "#3b82f6", ["vsix"]],
]);

/** The theme's muted text colour, for files neither table knows. */
export const FALLBACK_ICON: FileIconEntry = { icon: "plain", color: "var(--color-text-secondary)" };

/** The table entry of a path: its file name first, then the text after the whole path's last ".". */
export function fileIconEntry(path: string): FileIconEntry {
  const name = path.slice(path.lastIndexOf("/") + 1).toLowerCase();
  if (Object.hasOwn(SPECIAL_FILE_ICONS, name)) return SPECIAL_FILE_ICONS[name];
  const dot = path.lastIndexOf(".");
  const extension = dot >= 0 ? path.slice(dot + 1).toLowerCase() : null;
  if (extension !== null && Object.hasOwn(EXTENSION_ICONS, extension)) return EXTENSION_ICONS[extension];
  return FALLBACK_ICON;
}
