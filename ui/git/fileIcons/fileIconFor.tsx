// The small coloured icon before a file's name in diffs and file lists.
import {
  Archive, Binary, Database, File, FileCode, FileText, Image, Lock, Package, Puzzle, Settings, Terminal,
  type LucideIcon,
} from "lucide-react";
import type { ReactElement } from "react";
import type { IconType } from "react-icons";
import { TbBrandCSharp } from "react-icons/tb";
import {
  SiCplusplus, SiCss, SiDart, SiDocker, SiGit, SiGo, SiGraphql, SiHtml5, SiJavascript, SiJson, SiKotlin,
  SiLess, SiLua, SiMarkdown, SiNpm, SiOpenjdk, SiPhp, SiPrisma, SiPython, SiReact, SiRuby, SiRust, SiSass,
  SiSvelte, SiSwift, SiTailwindcss, SiToml, SiTypescript, SiUnrealengine, SiVuedotjs, SiYaml,
} from "react-icons/si";
import { fileIconEntry, type FileIconName } from "./fileIconTables";

const PICTURES: Record<FileIconName, LucideIcon | IconType> = {
  git: SiGit, npm: SiNpm, docker: SiDocker, typescript: SiTypescript, javascript: SiJavascript, gear: Settings,
  tailwind: SiTailwindcss, rust: SiRust, markdown: SiMarkdown, padlock: Lock, cpp: SiCplusplus, csharp: TbBrandCSharp,
  unreal: SiUnrealengine, react: SiReact, python: SiPython, go: SiGo, java: SiOpenjdk, kotlin: SiKotlin, swift: SiSwift,
  ruby: SiRuby, php: SiPhp, dart: SiDart, lua: SiLua, html5: SiHtml5, css3: SiCss, sass: SiSass, less: SiLess,
  vue: SiVuedotjs, svelte: SiSvelte, json: SiJson, yaml: SiYaml, toml: SiToml, code: FileCode, graphql: SiGraphql,
  prisma: SiPrisma, database: Database, plain: FileText, terminal: Terminal, binary: Binary, package: Package,
  outline: File, archive: Archive, image: Image, extensions: Puzzle,
};

export interface FileIcon {
  icon: ReactElement;
  color: string;
  name: FileIconName;
}

/** The icon of a file drawn at `size` pixels, and the colour to draw it in. */
export function fileIconFor(path: string, size = 16): FileIcon {
  const { icon: name, color } = fileIconEntry(path);
  const Picture = PICTURES[name];
  return { icon: <Picture size={size} data-file-icon={name} aria-hidden />, color, name };
}

/** A file's icon in its colour. */
export function FileTypeIcon({ path, size = 16 }: { path: string; size?: number }) {
  const { icon, color } = fileIconFor(path, size);
  return (
    <span className="inline-flex shrink-0 items-center" style={{ color }}>
      {icon}
    </span>
  );
}
