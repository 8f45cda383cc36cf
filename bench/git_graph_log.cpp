// get_commits_for_graph against the bare `git log` it runs, on a synthetic
// history of 100,000 commits with branches, merges and tags.
#include <cstdio>
#include <filesystem>

#include "commands/git_read/git_read.hpp"
#include "git/history_pages.hpp"
#include "git/log.hpp"
#include "git/text.hpp"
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

namespace fs = std::filesystem;

// Every page of the history in order, as the window pages it in (100 at a time),
// against one git log of the whole history in the same order and format.
void every_page_in_order(const fs::path& repo, const std::string& label) {
    constexpr std::uint32_t page_size = 100;
    std::size_t total = 0;
    std::string whole;
    auto pages = [&] {
        git::stop_history_walks();  // every round walks afresh
        total = 0;
        for (std::uint32_t skip = 0;; skip += page_size) {
            auto page = commands::get_commits_for_graph(repo.string(), page_size, skip);
            lib::JsonWriter out;
            lib::write_json(out, page);
            total += page.commits.size();
            if (page.commits.size() < page_size) break;
        }
    };
    const auto whole_args = git::graph_walk_args({});
    auto timing = bench::compare(7, pages, [&] { whole = bench::git(repo, whole_args).stdout_data; });
    bench::report("every page of " + std::to_string(total) + " commits in order, " + std::to_string(page_size) +
                      " at a time" + label + ", over one git log of the whole history",
                  timing, 1.5);

    // The pages together are the whole log's records, byte for byte in the reply's form.
    git::stop_history_walks();
    lib::JsonWriter paged, logged;
    paged.begin_array();
    for (std::uint32_t skip = 0; skip < total; skip += page_size)
        for (const auto& commit : commands::get_commits_for_graph(repo.string(), page_size, skip).commits)
            lib::write_json(paged, commit);
    paged.end_array();
    lib::write_json(logged, git::parse_graph_log(git::decode_utf8_lossy(whole)));
    std::printf("the pages together are the whole log's commits: %s\n", paged.text() == logged.text() ? "yes" : "NO");
}

}  // namespace

int main() {
    bench::prepare_environment();
    auto repo = bench::imported_repository("history-100k", history_stream);
    std::string count = bench::git(repo, {"rev-list", "--count", "--all"}).stdout_data;
    std::printf("history: %s commits in %s\n", count.substr(0, count.find('\n')).c_str(), repo.c_str());
    for (std::uint32_t skip : {0u, 50000u}) {
        auto args = git::graph_log_args(500, skip);
        // Many rounds: the page and git's own run differ by a few per cent, which a busy machine's spread hides.
        auto timing = bench::compare(
            41,
            [&] {
                // The command and its reply text, as the dispatcher writes it, from a walk started afresh.
                git::stop_history_walks();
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
    every_page_in_order(repo, "");
    // With the commit-graph file git gc writes, git walks much faster: the goal must hold there too.
    fs::path graph_repo = bench::data_dir() / "history-100k-commit-graph";
    if (!fs::exists(graph_repo / ".complete")) {
        fs::remove_all(graph_repo);
        fs::copy(repo, graph_repo, fs::copy_options::recursive);
        bench::git(graph_repo, {"commit-graph", "write", "--reachable"});
    }
    every_page_in_order(graph_repo, " with its commit-graph file");
    return 0;
}
