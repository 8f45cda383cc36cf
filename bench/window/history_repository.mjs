// The repositories the history benchmarks open in the window, built with git
// fast-import so that tens of thousands of commits take seconds to make.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

/** git run in a folder with the benchmark's own environment; returns its output. */
export const gitIn = (env) => (cwd, args, input) =>
  execFileSync("git", args, { cwd, env, input, maxBuffer: 1 << 30, encoding: "utf8" });

export const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

export const spread = (v) => `${Math.min(...v).toFixed(0)}..${Math.max(...v).toFixed(0)} ms`;

/** One git log of the whole history in graph order with the history command's format: the benchmarks' baseline. */
export const WHOLE_LOG_ARGS = ["log", "HEAD", "--branches", "--remotes", "--tags", "--format=%H%x00%P%x00%an%x00%ae%x00%aI%x00%s", "--topo-order", "--"];

/** How many commits a history holds, and the root commit of its main branch. */
export const historyShape = (git, repo) => ({
  total: Number(git(repo, ["rev-list", "--count", "--all"]).trim()),
  root: git(repo, ["rev-list", "--max-parents=0", "main"]).trim(),
});

/** The stream git fast-import reads, written a commit at a time, each commit touching one file. */
function importStream() {
  const out = [];
  let mark = 0;
  let time = 1_600_000_000;
  return {
    out,
    commit(branch, message, parents, path) {
      mark += 1;
      time += 30;
      const body = `${message}\n`;
      out.push(`commit refs/heads/${branch}`, `mark :${mark}`, `author Bench <bench@example.com> ${time} +0000`,
        `committer Bench <bench@example.com> ${time} +0000`, `data ${Buffer.byteLength(message)}`, message);
      if (parents[0]) out.push(`from :${parents[0]}`);
      for (const p of parents.slice(1)) out.push(`merge :${p}`);
      out.push(`M 100644 inline ${path}`, `data ${Buffer.byteLength(body)}`, body, "");
      return mark;
    },
    tag(name, at) {
      out.push(`reset refs/tags/${name}`, `from :${at}`, "");
    },
  };
}

function importInto(git, repo, stream) {
  mkdirSync(repo, { recursive: true });
  git(repo, ["init", "-q", "-b", "main"]);
  git(repo, ["fast-import", "--quiet"], stream.out.join("\n") + "\n");
  git(repo, ["reset", "-q", "--hard", "main"]);
}

/**
 * A main line of `commits` commits with a topic branch forked and merged back
 * every 50 commits, a tag every 1,000, each commit touching one file.
 */
export function makeHistoryRepository(git, repo, commits) {
  const stream = importStream();
  const { commit } = stream;
  let main = 0;
  let topic = 0;
  for (let made = 0; made < commits; ) {
    const step = made % 50;
    if (step === 10) topic = main;
    if (topic && step > 10 && step < 20) {
      topic = commit("topic", `Topic work ${made}`, [topic], `src/topic/${made % 97}.txt`);
    } else if (topic && step === 20) {
      main = commit("main", `Merge topic at ${made}`, [main, topic], `src/merge/${made % 89}.txt`);
      topic = 0;
    } else {
      main = commit("main", `Change ${made} on main`, main ? [main] : [], `src/main/${made % 101}.txt`);
    }
    made += 1;
    if (made % 1000 === 0) stream.tag(`v${made / 1000}`, main);
  }
  importInto(git, repo, stream);
}

/**
 * `commits` commits where every `every` a feature branch of `length` commits
 * forks from main and is merged back, each branch kept (feature/<n>), as a team
 * that merges short branches and never deletes them leaves its history; git's
 * walk of it is fast, so what it costs the program shows.
 */
export function makeFeatureBranchHistory(git, repo, commits, { every = 50, length = 3 } = {}) {
  const stream = importStream();
  const { commit } = stream;
  let main = 0;
  let features = 0;
  for (let made = 0; made < commits; ) {
    if (main && made % every === 0 && made + length + 1 <= commits) {
      const name = `feature/${++features}`;
      let tip = main;
      for (let i = 0; i < length; i++) tip = commit(name, `Feature ${features} part ${i + 1}`, [tip], `src/feature/${features % 53}/${i}.txt`);
      main = commit("main", `Merge branch '${name}'`, [main, tip], `src/merge/${made % 89}.txt`);
      made += length + 1;
    } else {
      main = commit("main", `Change ${made} on main`, main ? [main] : [], `src/main/${made % 101}.txt`);
      made += 1;
    }
  }
  importInto(git, repo, stream);
}

/**
 * `count` loose references named `prefix` + a number + `suffix`, one on every
 * so many commits of the history, as a repository keeps its merged feature
 * branches or the pull requests it fetched (refs/remotes/origin/pull/<n>,
 * refs/pull/<n>/head).
 */
export function addReferences(git, repo, count, prefix, suffix = "") {
  const commits = git(repo, ["rev-list", "--all"]).trim().split("\n");
  const step = Math.max(1, Math.floor(commits.length / count));
  const lines = [];
  for (let i = 0; i < count; i++) lines.push(`create ${prefix}${i + 1}${suffix} ${commits[(i * step) % commits.length]}`);
  git(repo, ["update-ref", "--stdin"], lines.join("\n") + "\n");
}

/** A repository of one commit, the baseline's nearly empty case. */
export function makeSmallRepository(git, repo) {
  mkdirSync(repo, { recursive: true });
  git(repo, ["init", "-q", "-b", "main"]);
  writeFileSync(join(repo, "a.txt"), "a\n");
  git(repo, ["add", "."]);
  git(repo, ["-c", "user.name=Bench", "-c", "user.email=bench@example.com", "commit", "-qm", "small"]);
}
