// An untracked repository inside the working tree. `git status -uall` lists every
// untracked file on its own and names a folder only when the folder holds a
// repository of its own, so a working-tree path ending in "/" is one.
// Its files belong to that other repository: this one can neither diff, stage
// hunks of, nor delete them; staging the folder would only record a bare
// gitlink (no submodule), which git itself warns about.
export function isNestedRepositoryPath(path: string): boolean {
  return path.endsWith("/");
}
