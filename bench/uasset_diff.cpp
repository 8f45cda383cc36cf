// Reading and diffing a synthetic pair of 50 MB packages (large_package, shared with the
// tests that hold the diff's reply fixed). The packages are shaped like large real assets:
// a few thousand exports of tagged properties (arrays, structs, maps, texts) and a few
// exports whose bulk is native data after their properties.
// Prints the throughput, the peak memory over the two files' size (goal: at most 3),
// and the time against a baseline in the same run: one FNV-1a pass over both files,
// the least work the export walk does on every payload byte. Nine rounds; the median
// and the range of each side and of the round-by-round ratio are printed.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "uasset/differ.hpp"
#include "uasset/json.hpp"
#include "uasset/package.hpp"
#include "uasset/sample_packages.hpp"

using namespace quorvane::uasset;
using namespace quorvane::uasset::testing;

namespace {

long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Spread {
    double median, low, high;
};

// The median of the rounds and their range.
Spread spread_of(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    return {median, seconds.front(), seconds.back()};
}

}  // namespace

int main() {
    constexpr int rounds = 9;
    const auto old_bytes = large_package(1);
    const auto new_bytes = large_package(2);
    const double total_mb = static_cast<double>(old_bytes.size() + new_bytes.size()) / 1e6;

    // Both sides run in every round, one after the other, so that a slow stretch of a
    // shared machine weighs on both; the ratio is taken round by round.
    std::vector<double> baseline, measured, ratios;
    std::size_t rows = 0, reply_bytes = 0;
    long peak_kb = 0, before_kb = 0;
    for (int round = 0; round < rounds; ++round) {
        auto base_start = std::chrono::steady_clock::now();
        volatile std::uint64_t sink = fnv1a64(old_bytes) ^ fnv1a64(new_bytes);
        (void)sink;
        baseline.push_back(seconds_since(base_start));

        if (round == 0) {
            reset_peak();
            before_kb = peak_rss_kb();
        }
        auto start = std::chrono::steady_clock::now();
        {
            // As the command does: both sides parsed, then handed to the differ.
            std::optional<ParsedPackage> a = parse_package(old_bytes);
            std::optional<ParsedPackage> b = parse_package(new_bytes);
            AssetDiff diff = diff_packages(std::move(a), std::move(b), std::string("Component0"), false);
            rows = diff.changes.size();
            reply_bytes = Json(diff).dump().size();
        }
        measured.push_back(seconds_since(start));
        ratios.push_back(measured.back() / baseline.back());
        if (round == 0) peak_kb = peak_rss_kb();
    }
    const Spread t = spread_of(measured), b = spread_of(baseline), r = spread_of(ratios);

    std::printf("uasset_diff: two packages of %.1f MB and %.1f MB, %zu change rows, reply %zu bytes, %d rounds\n",
                static_cast<double>(old_bytes.size()) / 1e6, static_cast<double>(new_bytes.size()) / 1e6, rows,
                reply_bytes, rounds);
    std::printf("uasset_diff: read + diff median %.3f s (%.3f to %.3f), %.1f MB/s\n", t.median, t.low, t.high,
                total_mb / t.median);
    std::printf("uasset_diff: baseline (FNV-1a over both files) median %.3f s (%.3f to %.3f)\n", b.median, b.low,
                b.high);
    std::printf("uasset_diff: ratio median %.2f (%.2f to %.2f) (goal: at most 4)\n", r.median, r.low, r.high);
    std::printf("uasset_diff: peak memory %.1f MB (process before: %.1f MB, inputs included), over the files' size %.2f "
                "(goal: at most 3)\n",
                static_cast<double>(peak_kb) / 1024.0, static_cast<double>(before_kb) / 1024.0,
                static_cast<double>(peak_kb) * 1024.0 / (total_mb * 1e6));
    return 0;
}
