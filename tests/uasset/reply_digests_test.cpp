// The asset diff's reply, byte for byte, on every pair of editor-saved packages (and each
// one's summary) and on the benchmark's large pair: each reply's size and FNV-1a digest must
// match the ones recorded in reply_digests.txt. A change that means to alter replies records them again by running
// this test with QUORVANE_RECORD_REPLY_DIGESTS=1 (and the fixtures folder present).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lib/record_json.hpp"
#include "uasset/differ.hpp"
#include "uasset/json.hpp"
#include "uasset/package.hpp"
#include "uasset/sample_packages.hpp"
#include "uasset/summary.hpp"
#include "uasset/unreal_fixtures.hpp"

namespace quorvane::uasset {
namespace {

using Digests = std::map<std::string, std::string>;

const std::filesystem::path digests_file = std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests/uasset/reply_digests.txt";

bool recording() {
    const char* value = std::getenv("QUORVANE_RECORD_REPLY_DIGESTS");
    return value && *value && std::string(value) != "0";
}

Digests read_digests() {
    Digests digests;
    std::ifstream in(digests_file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab != std::string::npos) digests[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return digests;
}

void write_digests(const Digests& digests) {
    std::ofstream out(digests_file, std::ios::trunc);
    out << "# case<TAB>reply bytes and FNV-1a digest; written by reply_digests_test.cpp\n";
    for (const auto& [name, digest] : digests) out << name << '\t' << digest << '\n';
}

std::string digest_of(const std::string& reply) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.data());
    return fmt::format("{} {:016x}", reply.size(), fnv1a64({bytes, reply.size()}));
}

// A side as the command hands it over: parsed, or absent; a package that cannot be read
// is recorded by its message.
struct Side {
    std::optional<ParsedPackage> package;
    std::string error;
};

Side parse_side(const std::vector<std::uint8_t>* bytes, RowKeeping keeping = RowKeeping::Map) {
    Side side;
    if (!bytes) return side;
    try {
        side.package = parse_package(*bytes, keeping);
    } catch (const PackageError& e) {
        side.error = e.what();
    }
    return side;
}

// The reply of diffing the two sides, taken over as the command does; it must equal the
// reply of the differ that reads them in place, and the reply from sides read as the command
// reads them: most exports' rows held compactly, the new side read beside the old, on one
// thread or several.
std::string reply_of(const std::vector<std::uint8_t>* oldBytes, const std::vector<std::uint8_t>* newBytes,
                     const std::optional<std::string>& stem, bool editorInternal) {
    Side a = parse_side(oldBytes), b = parse_side(newBytes);
    if (!a.error.empty() || !b.error.empty()) return "error: " + a.error + " | " + b.error;
    const std::string in_place =
        Json(diff_packages(a.package ? &*a.package : nullptr, b.package ? &*b.package : nullptr, stem, editorInternal))
            .dump();
    std::string taken = Json(diff_packages(std::move(a.package), std::move(b.package), stem, editorInternal)).dump();
    EXPECT_EQ(in_place, taken) << "the two differ entry points disagree";
    Side c = parse_side(oldBytes, RowKeeping::CompactForCompare), d = parse_side(newBytes, RowKeeping::CompactForCompare);
    if (c.package && newBytes) d.package = parse_package_beside(*newBytes, *c.package, *oldBytes);
    EXPECT_EQ(taken, Json(diff_packages(std::move(c.package), std::move(d.package), stem, editorInternal)).dump())
        << "the new side read beside the old, with rows held compactly, compares otherwise";
    // The same with each side's export walk split among three threads, whatever the package's size.
    std::optional<ParsedPackage> e, f;
    if (oldBytes) e = parse_package_with_workers(*oldBytes, RowKeeping::CompactForCompare, nullptr, {}, 3);
    if (newBytes) {
        const auto twin_bytes = e ? std::span<const std::uint8_t>(*oldBytes) : std::span<const std::uint8_t>();
        f = parse_package_with_workers(*newBytes, RowKeeping::CompactForCompare, e ? &*e : nullptr, twin_bytes, 3);
    }
    EXPECT_EQ(taken, Json(diff_packages(std::move(e), std::move(f), stem, editorInternal)).dump())
        << "the export walk split among threads compares otherwise";
    return taken;
}

// The rows the differ compares (relabelled array elements and pins), which a reply shows
// only where the sides differ.
std::string compared_rows_digest(const std::vector<std::uint8_t>& bytes) {
    ParsedPackage package = parse_package(bytes);
    PropertyMap rows = rekey_array_elements(std::move(package.properties));
    flatten_pins(package.nodes, rows);
    std::string text;
    for (const auto& [path, value] : rows) text.append(path).append(1, '\0').append(value).append(1, '\n');
    return digest_of(text);
}

// Compares (or, when recording, stores) the digests of `cases`.
void check(const Digests& cases) {
    if (recording()) {
        Digests all = read_digests();
        for (const auto& [name, digest] : cases) all[name] = digest;
        write_digests(all);
        return;
    }
    const Digests recorded = read_digests();
    for (const auto& [name, digest] : cases) {
        auto found = recorded.find(name);
        if (found == recorded.end()) {
            ADD_FAILURE() << name << ": no recorded digest";
            continue;
        }
        EXPECT_EQ(digest, found->second) << name;
    }
}

// The .uasset files under `folder` (relative to the fixtures folder), as paths relative to
// the fixtures folder.
std::vector<std::string> fixture_files(const std::filesystem::path& folder) {
    const auto root = testing::unreal_fixtures_folder().lexically_normal();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator((root / folder).lexically_normal()))
        if (entry.is_regular_file() && entry.path().extension() == ".uasset")
            files.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// Every ordered pair, each file with itself, and each file alone on either side.
Digests pair_digests(const std::vector<std::string>& files) {
    std::map<std::string, std::vector<std::uint8_t>> bytes;
    for (const auto& f : files) bytes[f] = testing::read_fixture(f);
    auto stem = [](const std::string& f) { return std::filesystem::path(f).stem().string(); };
    Digests cases;
    for (bool editor : {false, true}) {
        const char* flag = editor ? " +editor" : "";
        for (const auto& a : files) {
            for (const auto& b : files)
                cases[fmt::format("{} -> {}{}", a, b, flag)] = digest_of(reply_of(&bytes[a], &bytes[b], stem(b), editor));
            cases[fmt::format("{} -> (none){}", a, flag)] = digest_of(reply_of(&bytes[a], nullptr, stem(a), editor));
            cases[fmt::format("(none) -> {}{}", a, flag)] = digest_of(reply_of(nullptr, &bytes[a], stem(a), editor));
        }
    }
    for (const auto& f : files) {
        cases[f + " compared rows"] = compared_rows_digest(bytes[f]);
        cases[f + " summary"] = digest_of(Json(build_asset_summary(parse_package(bytes[f]), stem(f))).dump());
    }
    return cases;
}

TEST(ReplyDigests, EveryPairOfEditorSavedPackages) {
    REQUIRE_UNREAL_FIXTURES();
    const auto files = fixture_files(".");
    ASSERT_GE(files.size(), 7u);
    check(pair_digests(files));
}

// The packages of older layouts kept beside the others (pins saved as objects or in the
// layout before 4.19, arrays of structs without an inner tag), paired among themselves.
TEST(ReplyDigests, EveryPairOfOlderLayoutPackages) {
    REQUIRE_UNREAL_FIXTURES();
    if (!std::filesystem::is_directory(testing::unreal_fixtures_folder() / "../unreal-next"))
        GTEST_SKIP() << "no unreal-next folder beside the Unreal packages";
    const auto files = fixture_files("../unreal-next");
    ASSERT_GE(files.size(), 2u);
    check(pair_digests(files));
}

// The large generated pair the asset benchmark also reads, checked byte for byte as the
// fixtures' pairs are: a size no real fixture has.
TEST(ReplyDigests, LargeGeneratedPair) {
    const auto old_bytes = testing::large_package(1);
    const auto new_bytes = testing::large_package(2);
    Digests cases;
    for (bool editor : {false, true}) {
        const char* flag = editor ? " +editor" : "";
        cases[fmt::format("large 1 -> large 2{}", flag)] =
            digest_of(reply_of(&old_bytes, &new_bytes, std::string("Component0"), editor));
    }
    cases["large 2 -> large 1"] = digest_of(reply_of(&new_bytes, &old_bytes, std::string("Component0"), false));
    cases["large 1 compared rows"] = compared_rows_digest(old_bytes);
    check(cases);
}

}  // namespace
}  // namespace quorvane::uasset
