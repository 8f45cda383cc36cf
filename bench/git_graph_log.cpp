// get_commits_for_graph against the bare `git log` it runs, on a synthetic
// history of 100,000 commits with branches, merges and tags.
#include <cstdio>

#include "commands/git_read/git_read.hpp"
#include "git/log.hpp"
#include "git_bench_data.hpp"
#include "lib/record_json.hpp"

using namespace quorvane;

namespace {

std::string history_stream() {
    std::string out;
    out.reserve(40 << 20);
    long mark = 0, main_tip = 0, time = 1700000000;
    const long total = 100000;
    while (mark < total) {
        // Every 40 main-line commits, a topic branch of 8 commits merged back.
        if (main_tip && (mark % 48) == 40) {
            long base = main_tip, tip = base;
            std::string ref = "refs/heads/topic-" + std::to_string(mark / 48 % 200);
            for (int i = 0; i < 7 && mark < total - 1; ++i) {
                ++mark;
                bench::append_commit(out, ref, mark, ++time, "topic work " + std::to_string(mark), tip, 0,
                                     {{"topic/" + std::to_string(mark % 97) + ".txt", std::to_string(mark) + "\n"}});
                tip = mark;
            }
            ++mark;
            bench::append_commit(out, "refs/heads/main", mark, ++time, "Merge topic " + std::to_string(mark),
                                 main_tip, tip, {});
            main_tip = mark;
            if (mark % 4800 == 0) out += "reset refs/tags/v" + std::to_string(mark / 4800) + "\nfrom :" +
                                         std::to_string(mark) + "\n\n";
            continue;
        }
        ++mark;
        bench::append_commit(out, "refs/heads/main", mark, ++time, "change " + std::to_string(mark) + " | subject",
                             main_tip, 0,
                             {{"src/dir" + std::to_string(mark % 50) + "/file" + std::to_string(mark % 500) + ".txt",
                               "content " + std::to_string(mark) + "\n"}});
        main_tip = mark;
    }
    return out;
}

}  // namespace

int main() {
    bench::prepare_environment();
    auto repo = bench::imported_repository("history-100k", history_stream);
    std::string count = bench::git(repo, {"rev-list", "--count", "--all"}).stdout_data;
    std::printf("history: %s commits in %s\n", count.substr(0, count.find('\n')).c_str(), repo.c_str());
    for (std::uint32_t skip : {0u, 50000u}) {
        auto args = git::graph_log_args(500, skip);
        auto timing = bench::compare(
            15,
            [&] {
                // The command and its reply text, as the dispatcher writes it.
                auto page = commands::get_commits_for_graph(repo.string(), 500, skip);
                lib::JsonWriter out;
                lib::write_json(out, page);
                if (page.commits.size() != 500 || out.text().empty()) throw std::runtime_error("short page");
            },
            [&] { bench::git(repo, args); });
        bench::report("get_commits_for_graph limit 500 skip " + std::to_string(skip), timing, 1.10);
        auto page = commands::get_commits_for_graph(repo.string(), 500, skip);
        lib::JsonWriter check;
        lib::write_json(check, page);
        const bool same = check.text() == git::Json::array({git::Json(page.commits), git::Json::array()})
                                              .dump(-1, ' ', false, git::Json::error_handler_t::replace);
        std::printf("page reply byte-identical to the JSON tree's text: %s\n", same ? "yes" : "NO");
    }
    return 0;
}
