#pragma once
// Shared set-up of the git benchmarks: synthetic repositories built once with
// `git fast-import` into build/bench-data/ and reused, and a timer that runs a
// measurement and its baseline alternately and reports the median and range of
// each side and of the round-by-round ratio.
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/process.hpp"

namespace quorvane::bench {

namespace fs = std::filesystem;

// build/bench-data, found from this program's own place (build/bench/bench_*).
inline fs::path data_dir() {
    fs::path exe = fs::read_symlink("/proc/self/exe");
    fs::path dir = exe.parent_path().parent_path() / "bench-data";
    fs::create_directories(dir);
    return dir;
}

// Both sides of a measurement see the same git configuration: none but the repository's.
inline void prepare_environment() {
    ::setenv("HOME", data_dir().c_str(), 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    ::unsetenv("GIT_CONFIG_GLOBAL");
    ::unsetenv("XDG_CONFIG_HOME");
}

inline platform::ProcessResult git(const fs::path& repo, std::vector<std::string> args,
                                   std::optional<std::string> input = std::nullopt) {
    platform::ProcessOptions options;
    options.program = "git";
    options.args = std::move(args);
    options.working_dir = repo.string();
    options.stdin_data = std::move(input);
    options.env = {{"GIT_TERMINAL_PROMPT", "0"}};
    auto result = platform::run_process(options);
    if (result.exit_code != 0) throw std::runtime_error("git failed: " + result.stderr_data);
    return result;
}

// A fresh repository at `path` filled from a fast-import stream, unless it is already complete
// (the marker file is written last).
inline fs::path imported_repository(const std::string& name, const std::function<std::string()>& stream) {
    fs::path repo = data_dir() / name;
    if (fs::exists(repo / ".complete")) return repo;
    fs::remove_all(repo);
    fs::create_directories(repo);
    git(repo, {"init", "-q", "-b", "main"});
    std::fprintf(stderr, "building %s ...\n", repo.c_str());
    git(repo, {"fast-import", "--quiet"}, stream());
    git(repo, {"checkout", "-q", "-f", "main"});
    FILE* marker = std::fopen((repo / ".complete").c_str(), "w");
    if (marker) std::fclose(marker);
    // Keep the marker out of status.
    FILE* exclude = std::fopen((repo / ".git/info/exclude").c_str(), "a");
    if (exclude) {
        std::fputs(".complete\n", exclude);
        std::fclose(exclude);
    }
    return repo;
}

inline void append_data(std::string& out, const std::string& data) {
    out += "data " + std::to_string(data.size()) + "\n" + data + "\n";
}

inline void append_commit(std::string& out, const std::string& ref, long mark, long time, const std::string& message,
                          long from, long merge, const std::vector<std::pair<std::string, std::string>>& files) {
    out += "commit " + ref + "\nmark :" + std::to_string(mark) + "\n";
    std::string who = "Bench Author <bench@example.com> " + std::to_string(time) + " +0000\n";
    out += "author " + who + "committer " + who;
    append_data(out, message);
    if (from) out += "from :" + std::to_string(from) + "\n";
    if (merge) out += "merge :" + std::to_string(merge) + "\n";
    for (const auto& [path, content] : files) {
        out += "M 100644 inline " + path + "\n";
        append_data(out, content);
    }
    out += "\n";
}

// The median of a set of rounds and their range.
struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread spread_of(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// Every round of a measurement and of its baseline, in the order they ran.
struct Timing {
    std::vector<double> measured;  // seconds
    std::vector<double> baseline;
    Spread measured_spread() const { return spread_of(measured); }
    Spread baseline_spread() const { return spread_of(baseline); }
    // The ratio taken round by round (both sides ran back to back), so that a slow
    // stretch of the shared machine weighs on both.
    Spread ratio() const {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < measured.size() && i < baseline.size(); ++i)
            ratios.push_back(measured[i] / baseline[i]);
        return spread_of(ratios);
    }
};

inline double seconds_of(const std::function<void()>& fn) {
    auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs both `rounds` times, interleaved, after one warm-up each; the measured side
// times itself (to leave its set-up out) and returns seconds.
inline Timing compare_timed(int rounds, const std::function<double()>& measured, const std::function<void()>& baseline) {
    measured();
    baseline();
    Timing timing;
    for (int i = 0; i < rounds; ++i) {
        // Alternate which side goes first, so neither profits from the other's warm caches.
        if (i % 2) {
            timing.measured.push_back(measured());
            timing.baseline.push_back(seconds_of(baseline));
        } else {
            timing.baseline.push_back(seconds_of(baseline));
            timing.measured.push_back(measured());
        }
    }
    return timing;
}

inline Timing compare(int rounds, const std::function<void()>& measured, const std::function<void()>& baseline) {
    return compare_timed(rounds, [&] { return seconds_of(measured); }, baseline);
}

// Two lines: the medians and ranges of both sides in milliseconds, then the median
// and range of the round-by-round ratio against the goal.
inline void report(const std::string& name, const Timing& t, double goal) {
    const Spread m = t.measured_spread(), b = t.baseline_spread(), r = t.ratio();
    std::printf("%s: measured median %.2f ms (%.2f to %.2f), baseline median %.2f ms (%.2f to %.2f), %zu rounds\n",
                name.c_str(), m.median * 1e3, m.low * 1e3, m.high * 1e3, b.median * 1e3, b.low * 1e3, b.high * 1e3,
                t.measured.size());
    std::printf("%s: ratio median %.3f (%.3f to %.3f) (goal <= %.2f) %s\n", name.c_str(), r.median, r.low, r.high, goal,
                r.median <= goal ? "ok" : "OVER");
}

}  // namespace quorvane::bench
