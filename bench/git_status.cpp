// get_working_dir_status with 10,000 changed files against `git status` alone
// (the same porcelain listing, read by nobody).
#include <cstdio>
#include <fstream>

#include "commands/git_read/git_read.hpp"
#include "git_bench_data.hpp"
#include "lib/record_json.hpp"

using namespace quorvane;

namespace {

constexpr int file_count = 10000;

std::string committed_files_stream() {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < file_count; ++i)
        files.emplace_back("pkg" + std::to_string(i % 100) + "/name with spaces " + std::to_string(i) + ".txt",
                           "original " + std::to_string(i) + "\n");
    std::string out;
    bench::append_commit(out, "refs/heads/main", 1, 1700000000, "10,000 files", 0, 0, files);
    return out;
}

}  // namespace

int main() {
    bench::prepare_environment();
    auto repo = bench::imported_repository("status-10k", committed_files_stream);
    // Change every file (the same change each run, so the tree stays as it was built).
    for (int i = 0; i < file_count; ++i) {
        std::ofstream(repo / ("pkg" + std::to_string(i % 100)) / ("name with spaces " + std::to_string(i) + ".txt"))
            << "changed " << i << "\n";
    }
    bench::git(repo, {"update-index", "-q", "--refresh"}, std::nullopt);
    std::size_t listed = 0, reply_bytes = 0;
    auto timing = bench::compare(
        41,
        [&] {
            // The command and its reply text, as the dispatcher writes it.
            auto status = commands::get_working_dir_status(repo.string());
            lib::JsonWriter out;
            lib::write_json(out, status);
            listed = status.unstaged.size();
            reply_bytes = out.text().size();
        },
        [&] { bench::git(repo, {"status", "--porcelain", "-z", "-uall"}); });
    auto status = commands::get_working_dir_status(repo.string());
    lib::JsonWriter check;
    lib::write_json(check, status);
    const bool same = check.text() == git::Json(status).dump(-1, ' ', false, git::Json::error_handler_t::replace);
    std::printf("changed files listed: %zu, reply %zu bytes, byte-identical to the JSON tree's text: %s\n", listed,
                reply_bytes, same ? "yes" : "NO");
    bench::report("get_working_dir_status (10,000 changed files)", timing, 1.05);
    return 0;
}
