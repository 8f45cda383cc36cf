// The language of a file for syntax highlighting, by its name or extension.

export const FILENAME_LANGUAGES: Record<string, string> = {
  Dockerfile: "docker",
  Makefile: "makefile",
  CMakeLists: "cmake",
  Gemfile: "ruby",
  Rakefile: "ruby",
  Vagrantfile: "ruby",
  ".gitignore": "git",
  ".gitattributes": "git",
  ".env": "bash",
  ".bashrc": "bash",
  ".zshrc": "bash",
  ".profile": "bash",
};

const BY_LANGUAGE: Record<string, string[]> = {
  typescript: ["ts"],
  tsx: ["tsx"],
  javascript: ["js", "mjs", "cjs"],
  jsx: ["jsx"],
  rust: ["rs"],
  go: ["go"],
  c: ["c", "h"],
  cpp: ["cpp", "cc", "cxx", "c++", "hpp", "hh"],
  csharp: ["cs"],
  java: ["java"],
  kotlin: ["kt", "kts"],
  swift: ["swift"],
  dart: ["dart"],
  python: ["py"],
  ruby: ["rb"],
  php: ["php"],
  lua: ["lua"],
  perl: ["pl"],
  r: ["r"],
  markup: ["html", "htm", "xml", "svg"],
  css: ["css"],
  scss: ["scss"],
  sass: ["sass"],
  less: ["less"],
  json: ["json"],
  yaml: ["yaml", "yml"],
  toml: ["toml"],
  bash: ["sh", "bash", "zsh", "fish"],
  powershell: ["ps1", "psm1"],
  batch: ["bat", "cmd"],
  sql: ["sql"],
  markdown: ["md", "mdx"],
  graphql: ["graphql", "gql"],
  docker: ["dockerfile"],
  protobuf: ["proto"],
  vim: ["vim"],
  asm6502: ["asm", "s"],
};

export const EXTENSION_LANGUAGES: Record<string, string> = Object.fromEntries(
  Object.entries(BY_LANGUAGE).flatMap(([language, extensions]) => extensions.map((e) => [e, language])),
);

/** Languages whose grammar the highlighter carries; other languages come out as plain text. */
export const BUNDLED_GRAMMARS = new Set([
  "markup", "css", "javascript", "jsx", "typescript", "tsx", "c", "cpp", "go", "graphql", "json", "kotlin",
  "markdown", "python", "rust", "sql", "swift", "yaml",
]);

export function languageForPath(path: string): string | undefined {
  const name = path.split(/[/\\]/).pop() ?? "";
  if (Object.hasOwn(FILENAME_LANGUAGES, name)) return FILENAME_LANGUAGES[name];
  const dot = name.lastIndexOf(".");
  if (dot < 0) return undefined;
  const extension = name.slice(dot + 1).toLowerCase();
  return Object.hasOwn(EXTENSION_LANGUAGES, extension) ? EXTENSION_LANGUAGES[extension] : undefined;
}
