// repo_grep over a repository of 20,000 tracked files against `git grep` of the
// same pattern alone (the same search, its output read by nobody).
#include <algorithm>
#include <cstdio>

#include "commands/repo_tools/repo_tools.hpp"
#include "git_bench_data.hpp"

using namespace quorvane;

namespace {

constexpr int file_count = 20000;

std::string committed_files_stream() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < file_count; ++i) {
        std::string text;
        for (int line = 0; line < 20; ++line)
            text += "const value_" + std::to_string(line) + " = compute(" + std::to_string(i * 20 + line) + ");\n";
        // One file in 40 gets the line the pattern matches, as its last: 500 files, all in mod0,
        // mod40, mod80, mod120 and mod160.
        if (i % 40 == 0) text += "// TODO: handle the token refresh here\n";
        files.emplace_back("src/mod" + std::to_string(i % 200) + "/file" + std::to_string(i) + ".ts", text);
    }
    std::string out;
    bench::append_commit(out, "refs/heads/main", 1, 1700000000, "20,000 files", 0, 0, files);
    return out;
}

// The timings of one side in the order they ran. Both methods need at least one round.
struct Rounds {
    std::vector<double> seconds;
    double median() const {
        auto sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        // The middle element for an odd count, index 10 of the 21 rounds used here; an even count
        // would give the upper of the two middle ones.
        return sorted[sorted.size() / 2];
    }
    double spread() const {
        return *std::max_element(seconds.begin(), seconds.end()) - *std::min_element(seconds.begin(), seconds.end());
    }
};

}  // namespace

int main() {
    bench::prepare_environment();
    auto repo = bench::imported_repository("grep-20k", committed_files_stream);
    const std::string pattern = "TODO: handle the (token|session) refresh";
    std::size_t replied = 0;
    auto measured = [&] { replied = commands::repo_grep(repo.string(), pattern, std::nullopt).size(); };
    // -E makes (token|session) an alternation. git grep exits with 1 when nothing matches, which
    // bench::git turns into an exception, so the pattern has to occur in the generated files.
    auto baseline = [&] { bench::git(repo, {"grep", "-n", "-I", "-E", "-e", pattern}); };
    // One untimed run of each side, so the first round does not pay for cold caches.
    measured();
    baseline();
    Rounds ours, git;
    for (int i = 0; i < 21; ++i) {
        // Alternate which side goes first, so neither profits from the other's warm caches.
        if (i % 2) {
            ours.seconds.push_back(bench::seconds_of(measured));
            git.seconds.push_back(bench::seconds_of(baseline));
        } else {
            git.seconds.push_back(bench::seconds_of(baseline));
            ours.seconds.push_back(bench::seconds_of(measured));
        }
    }
    // A ratio of the two medians, not a median of round-by-round ratios as in bench::Timing: 66 ms
    // against 60 ms gives 1.100.
    const double ratio = ours.median() / git.median();
    std::printf("reply bytes: %zu\n", replied);
    // The goal stands both in this text and in the comparison below; change them together.
    std::printf("%-44s median %8.2f ms (spread %.2f ms)  git grep median %8.2f ms (spread %.2f ms)  ratio %.3f (goal <= 1.20) %s\n",
                "repo_grep (20,000 tracked files)", ours.median() * 1e3, ours.spread() * 1e3, git.median() * 1e3,
                git.spread() * 1e3, ratio, ratio <= 1.2 ? "ok" : "OVER");
    return 0;
}
