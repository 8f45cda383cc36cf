// stage_hunk of one hunk in a file whose unstaged diff has 5,000 hunks, with the
// file's new diff and status it replies, against git apply --cached of the same
// one-hunk patch, timed alternately in the same run.
// Both sides start from the same saved index, restored before each run.
#include <cstdio>

#include "commands/git_ops/commands.hpp"
#include "git/hunk_patch.hpp"
#include "git/diff_options.hpp"
#include "git/runner.hpp"
#include "git_bench_data.hpp"

using namespace quorvane;

namespace {

constexpr int hunks = 5000;
constexpr int lines_per_hunk = 8;  // one changed line, seven unchanged: the hunks never merge

std::string file_text(bool changed) {
    std::string text;
    for (int i = 0; i < hunks * lines_per_hunk; ++i) {
        text += "line " + std::to_string(i) + " of the benchmark file, with some ordinary text";
        if (changed && i % lines_per_hunk == 3) text += " (edited)";
        text += '\n';
    }
    return text;
}

void write_file(const bench::fs::path& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace

int main() {
    bench::prepare_environment();
    bench::fs::path repo = bench::imported_repository("stage-hunk-5000", [] {
        std::string stream;
        bench::append_commit(stream, "refs/heads/main", 1, 1700000000, "base", 0, 0, {{"big.txt", file_text(false)}});
        return stream;
    });
    write_file(repo / "big.txt", file_text(true));
    bench::git(repo, {"reset", "-q"});
    bench::fs::path index = repo / ".git" / "index";
    bench::fs::path saved = repo / ".git" / "index.saved";
    bench::fs::copy_file(index, saved, bench::fs::copy_options::overwrite_existing);
    auto restore = [&] { bench::fs::copy_file(saved, index, bench::fs::copy_options::overwrite_existing); };

    // The hunk in the middle of the file, and the patch git apply receives for it.
    const std::size_t chosen = hunks / 2;
    std::string diff = bench::git(repo, {"diff", "--no-color", "--src-prefix=a/", "--dst-prefix=b/", "--", "big.txt"})
                           .stdout_data;
    auto split = git::split_diff_hunks(diff);
    if (split.hunks.size() != hunks) throw std::runtime_error("unexpected hunk count");
    std::string hunk(split.hunks[chosen]);
    std::string header = hunk.substr(0, hunk.find(" @@") + 3);
    std::string patch = git::build_hunk_patch(diff, chosen, header).patch;
    // The header and lines the page passes with the request, as it showed them.
    const std::vector<std::string> lines = git::shown_hunk_lines(hunk);

    // git's own command lines, with the options the engine's runner puts first.
    auto configured = [&] {
        std::vector<std::string> args{"-C", repo.string()};
        for (auto arg : git::GIT_CONFIG_ARGS) args.emplace_back(arg);
        return args;
    };
    std::vector<std::string> apply = configured();
    apply.insert(apply.end(), {"apply", "--cached", "--whitespace=nowarn", "-"});

    auto stage = [&] {
        restore();
        commands::stage_hunk(repo.string(), "big.txt", chosen, header, lines, std::nullopt);
    };
    auto timing = bench::compare(
        15, stage,
        [&] {
            restore();
            bench::git(repo, apply, patch);
        });
    bench::report("stage_hunk (1 of 5,000 hunks) / git apply --cached", timing, 1.5);

    // Where the time goes: the engine checks the hunk against the file's two sides
    // (the index's blob and the working file) and applies it; once applied, it
    // reads the file's new diff and its status for its reply, and git's own diff of
    // 5,000 hunks costs more than the apply. This second line sets the engine
    // against the git runs a shell would make for the same, one after the other.
    std::vector<std::string> read_diff = configured();
    read_diff.push_back("diff");
    git::add_display_diff_options(read_diff);
    read_diff.insert(read_diff.end(), {"--", "big.txt"});
    std::vector<std::string> read_status = configured();
    read_status.insert(read_status.end(), {"status", "--porcelain", "-z", "-uall", "--", "big.txt"});
    auto both = bench::compare(
        15, stage,
        [&] {
            restore();
            bench::git(repo, read_diff);
            bench::git(repo, apply, patch);
            bench::git(repo, read_diff);
            bench::git(repo, read_status);
        });
    bench::report("stage_hunk with its reply / (git diff + git apply --cached + git diff + git status)", both, 1.1);
    restore();
    return 0;
}
