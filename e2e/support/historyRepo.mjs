// Builds a real repository for the history tests with git fast-import: a main
// line of several hundred commits with feature branches forked and merged
// back, an octopus merge, tags, branches left open and a TypeScript file whose
// commits change lines far enough apart that the diff folds unchanged runs.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const ENV = {
  ...process.env,
  GIT_CONFIG_NOSYSTEM: "1",
  GIT_TERMINAL_PROMPT: "0",
  GIT_AUTHOR_NAME: "Test Author",
  GIT_AUTHOR_EMAIL: "author@example.com",
  GIT_COMMITTER_NAME: "Test Author",
  GIT_COMMITTER_EMAIL: "author@example.com",
};

export function git(repo, ...args) {
  return execFileSync("git", ["-C", repo, ...args], { env: ENV, maxBuffer: 1 << 28 }).toString();
}

function fileText(version) {
  const lines = [];
  for (let i = 0; i < 160; i++) {
    const changed = i % 40 === version % 40 || i % 40 === (version + 20) % 40;
    lines.push(changed ? `export const value${i} = ${version}; // changed in ${version}` : `export function line${i}(x: number): string { return "line ${i}" + x; }`);
  }
  return lines.join("\n") + "\n";
}

/**
 * Writes the fast-import stream. Returns the repository path and what the
 * tests look for: the number of commits and the names of branches and tags.
 */
export function makeHistoryRepo({ mainCommits = 620 } = {}) {
  const repo = mkdtempSync(join(tmpdir(), "quorvane-history-"));
  git(repo, "init", "-q", "-b", "main");
  git(repo, "config", "diff.context", "12");
  git(repo, "config", "user.name", "Test Author");
  git(repo, "config", "user.email", "author@example.com");
  const out = [];
  let mark = 0;
  let time = 1_700_000_000;
  let count = 0;
  const commit = (branch, message, parents, version, extraFiles = []) => {
    mark += 1;
    time += 60;
    count += 1;
    out.push(`commit refs/heads/${branch}`, `mark :${mark}`, `committer Test Author <author@example.com> ${time} +0000`);
    const msg = Buffer.from(message);
    out.push(`data ${msg.length}`, message);
    if (parents[0]) out.push(`from :${parents[0]}`);
    for (const p of parents.slice(1)) out.push(`merge :${p}`);
    const body = Buffer.from(fileText(version));
    out.push("M 100644 inline src/app.ts", `data ${body.length}`, body.toString());
    for (const [path, text] of extraFiles) {
      const b = Buffer.from(text);
      out.push(`M 100644 inline ${path}`, `data ${b.length}`, text);
    }
    out.push("");
    return mark;
  };
  const tag = (name, at) => out.push(`reset refs/tags/${name}`, `from :${at}`, "");

  let main = commit("main", "Initial commit", [], 0, [["README.md", "# History fixture\n"], ["docs/notes.txt", "notes\n"]]);
  let feature = null;
  let featureName = "";
  const octopus = [];
  for (let i = 1; i < mainCommits; i++) {
    if (i % 30 === 5) {
      featureName = `feature/f${i}`;
      feature = main;
    }
    if (feature && i % 30 > 5 && i % 30 < 12) feature = commit(featureName, `Work on ${featureName} step ${i % 30}`, [feature], i + 7, [[`src/${featureName.replace("/", "_")}.ts`, `export const step = ${i};\n`]]);
    if (feature && i % 30 === 15) {
      main = commit("main", `Merge branch '${featureName}'`, [main, feature], i);
      feature = null;
      continue;
    }
    if (i === 200) {
      octopus.push(commit("topic/a", "Topic a", [main], 1000), commit("topic/b", "Topic b", [main], 1001), commit("topic/c", "Topic c", [main], 1002));
      main = commit("main", "Octopus merge of topics a, b and c", [main, ...octopus], i);
      continue;
    }
    main = commit("main", `Change ${i} on main`, [main], i);
    if (i % 100 === 0) tag(`v${i / 100}.0`, main);
  }
  const open = commit("feature/open", "Unfinished work on an open branch", [main], 5000);
  main = commit("main", "Latest change on main", [main], 5001);
  tag("v-latest", main);
  execFileSync("git", ["-C", repo, "fast-import", "--quiet"], { env: ENV, input: out.join("\n") + "\n" });
  git(repo, "reset", "-q", "--hard", "main");
  void open;
  return { repo, commits: count, cleanup: () => rmSync(repo, { recursive: true, force: true }) };
}
