import type { Plugin } from "vite";
export function openSourceNoticesPlugin(root: string): Plugin;
export function openSourceNoticesText(root: string): string;
