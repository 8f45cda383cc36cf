// Reading and diffing a synthetic pair of 50 MB packages. The packages are shaped like
// large real assets: a few thousand exports of tagged properties (arrays, structs,
// maps, texts) and a few exports whose bulk is native data after their properties.
// Prints the throughput, the peak memory over the two files' size (goal: at most 3),
// and the time against a baseline in the same run: one FNV-1a pass over both files,
// the least work the export walk does on every payload byte.
#include <sys/resource.h>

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

std::vector<std::uint8_t> synthetic(int variant) {
    auto w = make_writer({-8, 522, 1010});
    for (int e = 0; e < 3000; ++e) {
        auto p = w.payload();
        typical_properties(p, e % 97 == 0 ? variant : 1, 64);
        w.add_export(e % 3 ? "SceneComponent" : "StaticMeshComponent", "Component" + std::to_string(e), p);
    }
    for (int m = 0; m < 4; ++m) {
        auto p = w.payload();
        typical_properties(p, 1, 16);
        p.fill(11'500'000);
        if (m == 2) p.u8(static_cast<std::uint8_t>(variant));
        w.add_export("StaticMesh", "Mesh" + std::to_string(m), p);
    }
    auto script = w.payload();
    script.fill(256 * 1024);
    script.u8(static_cast<std::uint8_t>(variant));
    w.add_export("BlueprintGeneratedClass", "Component0_C", script);
    return w.bytes();
}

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

}  // namespace

int main() {
    const auto old_bytes = synthetic(1);
    const auto new_bytes = synthetic(2);
    const double total_mb = static_cast<double>(old_bytes.size() + new_bytes.size()) / 1e6;

    auto base_start = std::chrono::steady_clock::now();
    volatile std::uint64_t sink = fnv1a64(old_bytes) ^ fnv1a64(new_bytes);
    (void)sink;
    const double baseline = seconds_since(base_start);

    reset_peak();
    const long before_kb = peak_rss_kb();
    auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0, reply_bytes = 0;
    {
        // As the command does: both sides parsed, then handed to the differ.
        std::optional<ParsedPackage> a = parse_package(old_bytes);
        std::optional<ParsedPackage> b = parse_package(new_bytes);
        AssetDiff diff = diff_packages(std::move(a), std::move(b), std::string("Component0"), false);
        rows = diff.changes.size();
        reply_bytes = Json(diff).dump().size();
    }
    const double elapsed = seconds_since(start);
    const long peak_kb = peak_rss_kb();

    std::printf("uasset_diff: two packages of %.1f MB and %.1f MB, %zu change rows, reply %zu bytes\n",
                static_cast<double>(old_bytes.size()) / 1e6, static_cast<double>(new_bytes.size()) / 1e6, rows,
                reply_bytes);
    std::printf("uasset_diff: read + diff %.3f s, %.1f MB/s\n", elapsed, total_mb / elapsed);
    std::printf("uasset_diff: baseline (FNV-1a over both files) %.3f s, ratio %.2f\n", baseline, elapsed / baseline);
    std::printf("uasset_diff: peak memory %.1f MB (process before: %.1f MB, inputs included), over the files' size %.2f "
                "(goal: at most 3)\n",
                static_cast<double>(peak_kb) / 1024.0, static_cast<double>(before_kb) / 1024.0,
                static_cast<double>(peak_kb) * 1024.0 / (total_mb * 1e6));
    return 0;
}
