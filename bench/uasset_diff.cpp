// Reading and diffing two synthetic pairs of 50 MB packages. The first (large_package, shared
// with the tests that hold the diff's reply fixed) is shaped like large real assets: a few
// thousand exports of tagged properties (arrays, structs, maps, texts) and a few exports whose
// bulk is native data after their properties. The second is property-dense: 16,600 exports of
// 100 small properties each, one export in 97 edited.
// Prints the throughput, the peak memory over the two files' size (goal: at most 3),
// and the time against a baseline in the same run: one FNV-1a pass over both files,
// the least work the export walk does on every payload byte. Nine rounds; the median
// and the range of each side and of the round-by-round ratio are printed. The export walk
// reads large packages on several threads; the property-dense pair is also read on one.
#include <malloc.h>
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

// What the last round freed goes back to the system first, so that each round's peak is its own.
void reset_peak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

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

// One pair read and diffed `rounds` times beside the baseline, with its figures printed. The
// export walk runs on `workers` threads, or as the command runs it (0).
void measure(const char* shape, const std::vector<std::uint8_t>& old_bytes, const std::vector<std::uint8_t>& new_bytes,
             int rounds, std::size_t workers = 0) {
    const double total_mb = static_cast<double>(old_bytes.size() + new_bytes.size()) / 1e6;
    // Both sides run in every round, one after the other, so that a slow stretch of a
    // shared machine weighs on both; the ratio is taken round by round.
    std::vector<double> baseline, measured, ratios, peaks;
    std::size_t rows = 0, reply_bytes = 0;
    long before_kb = 0;
    for (int round = 0; round < rounds; ++round) {
        auto base_start = std::chrono::steady_clock::now();
        volatile std::uint64_t sink = fnv1a64(old_bytes) ^ fnv1a64(new_bytes);
        (void)sink;
        baseline.push_back(seconds_since(base_start));

        reset_peak();
        before_kb = peak_rss_kb();
        auto start = std::chrono::steady_clock::now();
        {
            // As the command does: both sides parsed, then handed to the differ.
            std::optional<ParsedPackage> a =
                workers == 0 ? parse_package(old_bytes, RowKeeping::CompactForCompare)
                             : parse_package_with_workers(old_bytes, RowKeeping::CompactForCompare, nullptr, {}, workers);
            std::optional<ParsedPackage> b =
                workers == 0 ? parse_package_beside(new_bytes, *a, old_bytes)
                             : parse_package_with_workers(new_bytes, RowKeeping::CompactForCompare, &*a, old_bytes, workers);
            AssetDiff diff = diff_packages(std::move(a), std::move(b), std::string("Component0"), false);
            rows = diff.changes.size();
            reply_bytes = Json(diff).dump().size();
        }
        measured.push_back(seconds_since(start));
        ratios.push_back(measured.back() / baseline.back());
        peaks.push_back(static_cast<double>(peak_rss_kb()) * 1024.0 / (total_mb * 1e6));
    }
    const Spread t = spread_of(measured), b = spread_of(baseline), r = spread_of(ratios), m = spread_of(peaks);

    std::printf("uasset_diff %s: two packages of %.1f MB and %.1f MB, %zu change rows, reply %zu bytes, %d rounds\n", shape,
                static_cast<double>(old_bytes.size()) / 1e6, static_cast<double>(new_bytes.size()) / 1e6, rows,
                reply_bytes, rounds);
    std::printf("uasset_diff %s: read + diff median %.3f s (%.3f to %.3f), %.1f MB/s\n", shape, t.median, t.low, t.high,
                total_mb / t.median);
    std::printf("uasset_diff %s: baseline (FNV-1a over both files) median %.3f s (%.3f to %.3f)\n", shape, b.median,
                b.low, b.high);
    std::printf("uasset_diff %s: ratio median %.2f (%.2f to %.2f) (goal: at most 4)\n", shape, r.median, r.low, r.high);
    std::printf("uasset_diff %s: peak memory over the files' size median %.2f (%.2f to %.2f), inputs included, process "
                "before %.1f MB (goal: at most 3)\n",
                shape, m.median, m.low, m.high, static_cast<double>(before_kb) / 1024.0);
}

}  // namespace

int main() {
    constexpr int rounds = 9;
    {
        const auto old_bytes = large_package(1);
        const auto new_bytes = large_package(2);
        measure("large assets", old_bytes, new_bytes, rounds);
    }
    const auto old_bytes = property_dense_package(1);
    const auto new_bytes = property_dense_package(2);
    measure("property-dense", old_bytes, new_bytes, rounds);
    // What the walk's threads add: the same pair read on one.
    measure("property-dense, one thread", old_bytes, new_bytes, rounds, 1);
    return 0;
}
