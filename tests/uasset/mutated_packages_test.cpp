// Every package the editor saved, in every shared folder, read whole, cut short and with bits
// flipped, compared as the asset diff command compares two versions (the old side first, the
// new one read beside it): a damaged file either fails with the reader's own message or gives
// a reply that can be sent, and a file cut inside its export data says so in its counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <span>
#include <typeinfo>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "uasset/json.hpp"
#include "uasset/package.hpp"
#include "uasset/unreal_fixtures.hpp"

namespace quorvane::uasset {
namespace {

using testing::unreal_fixtures_folder;

struct Fixture {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Every .uasset and .umap under the fixtures folder and the folders of the other engine versions beside it.
std::vector<Fixture> every_fixture() {
    std::vector<Fixture> out;
    const std::filesystem::path root = unreal_fixtures_folder();
    for (const std::filesystem::path& folder : {root, root / ".." / "unreal-next", root / ".." / "unreal-versions"}) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".uasset" && ext != ".umap")) continue;
            out.push_back({std::filesystem::relative(entry.path(), root / "..").generic_string(),
                           testing::read_fixture(std::filesystem::relative(entry.path(), root).string())});
        }
    }
    std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.name < b.name; });
    return out;
}

struct Outcome {
    bool read = false;  // the mutated side was read (else it failed with a reader's message)
    AssetDiff diff;
};

// The two versions compared as the command compares them, `mutated` as the old or the new side;
// any failure but the reader's own fails the test, and the reply must be JSON that can be sent.
Outcome compare(std::span<const std::uint8_t> original, std::span<const std::uint8_t> mutated, bool mutatedIsNew,
                const std::string& what) {
    Outcome outcome;
    try {
        std::optional<ParsedPackage> old_side, new_side;
        if (mutatedIsNew) {
            old_side = parse_package(original, RowKeeping::CompactForCompare);
            try {
                new_side = parse_package_beside(mutated, *old_side, original);
            } catch (const ParseError& error) {
                EXPECT_GT(std::string_view(error.what()).size(), 0u) << what;
                return outcome;
            }
        } else {
            try {
                old_side = parse_package(mutated, RowKeeping::CompactForCompare);
            } catch (const ParseError& error) {
                EXPECT_GT(std::string_view(error.what()).size(), 0u) << what;
                return outcome;
            }
            new_side = parse_package_beside(original, *old_side, mutated);
        }
        outcome.read = true;
        outcome.diff = diff_packages(std::move(old_side), std::move(new_side), std::string("Asset"), false);
        const Json reply = outcome.diff;
        (void)reply.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const std::exception& error) {
        ADD_FAILURE() << what << ": " << typeid(error).name() << ": " << error.what();
    }
    return outcome;
}

// Where the last export's data ends: a cut before it leaves some export's data outside the file.
std::uint64_t export_data_end(std::span<const std::uint8_t> bytes) {
    const ParsedPackage package = parse_package(bytes);
    std::uint64_t end = 0;
    for (const auto& e : package.exports)
        if (e.serialSize > 0 && e.serialOffset >= 0)
            end = std::max(end, static_cast<std::uint64_t>(e.serialOffset) + static_cast<std::uint64_t>(e.serialSize));
    return end;
}

// The cuts: random lengths, and inside every export's data (its first byte, its middle, its last).
std::vector<std::size_t> cuts_of(std::span<const std::uint8_t> bytes, std::mt19937& random) {
    std::vector<std::size_t> cuts;
    std::uniform_int_distribution<std::size_t> anywhere(0, bytes.size() - 1);
    for (int i = 0; i < 40; ++i) cuts.push_back(anywhere(random));
    for (const auto& e : parse_package(bytes).exports) {
        if (e.serialSize <= 0 || e.serialOffset < 0) continue;
        const auto begin = static_cast<std::size_t>(e.serialOffset), size = static_cast<std::size_t>(e.serialSize);
        for (std::size_t at : {begin + 1, begin + size / 2, begin + size - 1})
            if (at < bytes.size()) cuts.push_back(at);
    }
    return cuts;
}

TEST(MutatedPackages, EveryFixtureReadsWholeAndComparesEqualToItself) {
    REQUIRE_UNREAL_FIXTURES();
    const std::vector<Fixture> fixtures = every_fixture();
    ASSERT_GE(fixtures.size(), 10u);
    for (const auto& fixture : fixtures) {
        const Outcome same = compare(fixture.bytes, fixture.bytes, true, fixture.name);
        ASSERT_TRUE(same.read) << fixture.name;
        EXPECT_TRUE(same.diff.changes.empty()) << fixture.name << ": " << same.diff.changes.front().path;
        EXPECT_EQ(same.diff.exportsSummary.newDataMissing, 0u) << fixture.name;
        for (const auto& r : parse_package(fixture.bytes).exportRecords)
            EXPECT_TRUE(r.parsed || r.payloadOnly) << fixture.name << ": " << r.label << ": " << r.note;
    }
}

TEST(MutatedPackages, CutShortEveryFixtureFailsPlainlyOrCountsWhatItCouldNotRead) {
    REQUIRE_UNREAL_FIXTURES();
    for (const auto& fixture : every_fixture()) {
        std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(fixture.name)));
        const std::uint64_t data_end = export_data_end(fixture.bytes);
        std::size_t counted = 0;  // cuts read whose counts were checked: the check is not left empty
        for (std::size_t cut : cuts_of(fixture.bytes, random)) {
            const std::span<const std::uint8_t> shorter(fixture.bytes.data(), cut);
            for (bool mutated_is_new : {true, false}) {
                const std::string what = fmt::format("{} cut to {} bytes as the {} side", fixture.name, cut, mutated_is_new ? "new" : "old");
                const Outcome outcome = compare(fixture.bytes, shorter, mutated_is_new, what);
                if (!outcome.read || cut >= data_end) continue;
                const auto& s = outcome.diff.exportsSummary;
                EXPECT_GT(mutated_is_new ? s.newDataMissing : s.oldDataMissing, 0u) << what;
                ++counted;
            }
        }
        EXPECT_GT(counted, 0u) << fixture.name;
    }
}

TEST(MutatedPackages, FlippedBitsInEveryFixtureFailPlainlyOrGiveAReply) {
    REQUIRE_UNREAL_FIXTURES();
    for (const auto& fixture : every_fixture()) {
        std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(fixture.name)) ^ 0x5bd1e995u);
        // Most flips land anywhere; a share lands in the summary and the tables, where counts and offsets are.
        const std::size_t header = std::min<std::size_t>(fixture.bytes.size(), 2048);
        std::uniform_int_distribution<std::size_t> anywhere(0, fixture.bytes.size() - 1), in_header(0, header - 1);
        std::uniform_int_distribution<int> bit(0, 7), run(1, 8), byte(0, 255);
        for (int i = 0; i < 120; ++i) {
            std::vector<std::uint8_t> flipped = fixture.bytes;
            const std::size_t at = i % 3 == 0 ? in_header(random) : anywhere(random);
            if (i % 4 == 3) {
                // A run of random bytes, as a damaged sector leaves it.
                for (int k = run(random); k > 0 && at + static_cast<std::size_t>(k) < flipped.size(); --k)
                    flipped[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(byte(random));
            } else {
                flipped[at] ^= static_cast<std::uint8_t>(1u << bit(random));
            }
            for (bool mutated_is_new : {true, false})
                compare(fixture.bytes, flipped, mutated_is_new,
                        fmt::format("{} changed at byte {} (round {}) as the {} side", fixture.name, at, i, mutated_is_new ? "new" : "old"));
        }
    }
}

// A count, an offset or a size in the summary or the tables set to what a damaged or crafted
// file holds there: nothing, all ones, the largest number, the file's size, past any file.
TEST(MutatedPackages, ExtremeWordsInEverySummaryAndTableFailPlainlyOrGiveAReply) {
    REQUIRE_UNREAL_FIXTURES();
    for (const auto& fixture : every_fixture()) {
        std::mt19937 random(static_cast<std::uint32_t>(std::hash<std::string>{}(fixture.name)) ^ 0x27d4eb2du);
        const std::size_t header = std::min<std::size_t>(fixture.bytes.size(), 4096) / 4;
        std::uniform_int_distribution<std::size_t> word(0, header - 1);
        const auto size = static_cast<std::uint32_t>(fixture.bytes.size());
        for (int i = 0; i < 60; ++i) {
            const std::size_t at = 4 * word(random);
            for (std::uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, size, size - 1, 0x40000000u, 0x80000000u}) {
                std::vector<std::uint8_t> changed = fixture.bytes;
                for (int k = 0; k < 4; ++k) changed[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
                compare(fixture.bytes, changed, i % 2 == 0,
                        fmt::format("{} with the word at byte {} set to {:#x}", fixture.name, at, value));
            }
        }
    }
}

}  // namespace
}  // namespace quorvane::uasset
