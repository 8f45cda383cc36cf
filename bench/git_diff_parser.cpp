// parse_unified_diff on a diff of about 50 MB, against the time git takes to
// produce that diff (`git diff` between two commits of a synthetic repository).
#include <cstdio>

#include "git/diff_options.hpp"
#include "git/diff_parser.hpp"
#include "git_bench_data.hpp"
#include "lib/record_json.hpp"

using namespace quorvane;

namespace {

// Two commits of 300 files of 2,000 lines; the second changes every third line.
std::string two_versions_stream() {
    std::string out;
    std::vector<std::pair<std::string, std::string>> before, after;
    for (int f = 0; f < 300; ++f) {
        std::string a, b;
        for (int line = 0; line < 2000; ++line) {
            std::string text = "    value_" + std::to_string(f) + "_" + std::to_string(line) +
                               " = compute(alpha, beta, gamma); // line of the file\n";
            a += text;
            b += line % 3 == 0 ? "    changed_" + std::to_string(line) + " = other(alpha, beta); // replaced\n" : text;
        }
        std::string path = "src/module" + std::to_string(f % 20) + "/file" + std::to_string(f) + ".cpp";
        before.emplace_back(path, a);
        after.emplace_back(path, b);
    }
    bench::append_commit(out, "refs/heads/main", 1, 1700000000, "before", 0, 0, before);
    bench::append_commit(out, "refs/heads/main", 2, 1700000100, "after", 1, 0, after);
    return out;
}

}  // namespace

int main() {
    bench::prepare_environment();
    auto repo = bench::imported_repository("diff-50mb", two_versions_stream);
    std::vector<std::string> args = {"diff"};
    git::add_display_diff_options(args);
    args.insert(args.end(), {"main~1", "main", "--"});
    std::string text = bench::git(repo, args).stdout_data;
    double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    std::size_t files = 0;
    // Measured: the parse of git's output as the commands do it (the output moved in)
    // and the release of the records; the copy that stands for git's output is not timed.
    auto timing = bench::compare_timed(
        9,
        [&] {
            std::string output = text;
            return bench::seconds_of([&] {
                auto parsed = git::parse_unified_diff(std::move(output));
                files = parsed.size();
            });
        },
        [&] { bench::git(repo, args); });
    std::printf("diff of %.1f MB, %zu files: parse %.0f MB/s, git %.0f MB/s (medians)\n", megabytes, files,
                megabytes / timing.measured_spread().median, megabytes / timing.baseline_spread().median);
    bench::report("parse_unified_diff vs git diff producing it", timing, 0.05);

    // The reply the page receives for that diff, written from the records, against
    // the JSON tree built and dumped the way replies were written before.
    auto parsed = git::parse_unified_diff(std::string(text));
    std::size_t reply_bytes = 0;
    auto reply = bench::compare(
        7,
        [&] {
            lib::JsonWriter out;
            lib::write_json(out, parsed);
            reply_bytes = out.text().size();
        },
        [&] { (void)git::Json(parsed).dump(-1, ' ', false, git::Json::error_handler_t::replace); });
    lib::JsonWriter check;
    lib::write_json(check, parsed);
    const bool same = check.text() == git::Json(parsed).dump(-1, ' ', false, git::Json::error_handler_t::replace);
    std::printf("reply of %.1f MB, byte-identical to the JSON tree's text: %s\n",
                static_cast<double>(reply_bytes) / (1024.0 * 1024.0), same ? "yes" : "NO");
    bench::report("diff reply text vs JSON tree and dump", reply, 0.5);
    return 0;
}
