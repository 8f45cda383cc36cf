/*
 * Loads the two sides of an asset comparison and parses them into packages. A side comes from a
 * revision or from the working tree: the main file and its .uexp are held in memory, while the
 * bulk companions are reduced to a length and a hash. Parsing joins the .uexp to the main bytes in
 * place and moves the companions into the package, so a loaded side is used up by it. An absent
 * main file gives an empty side and then an empty package, while refusals and unreadable packages
 * become CommandFailure.
 */
#include "commands/uasset/side_loading.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "commands/command_failure.hpp"
#include "commands/command_checks.hpp"
#include "commands/repo_file_open.hpp"
#include "git/repository_refusal.hpp"
#include "git/checks.hpp"
#include "git/repo_file.hpp"
#include "git/file_at_revision.hpp"
#include "git/conflict_side.hpp"
#include "git/unmerged_entries.hpp"
#include "git/text.hpp"
#include "platform/bounded_file.hpp"
#include "uasset/package.hpp"

namespace quorvane::commands::uasset_side {
namespace fs = std::filesystem;

namespace {

// Changes A to Z only, whatever the locale, so the bytes of UTF-8 characters outside ASCII stay as
// they are.
std::string lower_ascii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// The bytes are copied, since a string cannot hand its buffer to a vector.
std::vector<std::uint8_t> to_bytes(std::string&& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// The file at a revision, refused before it is read when it is larger than the limit.
std::optional<std::vector<std::uint8_t>> read_capped_at_revision(const std::string& root, const std::string& revision,
                                                                 const std::string& path) {
    // A size that cannot be told skips this test, and the one after the read then enforces the
    // limit.
    if (auto size = git::checkout_size_at_revision(root, revision, path); size && *size > max_asset_bytes)
        throw CommandFailure(fmt::format("'{}' at '{}' is too large to diff (max 512 MB)", path, revision));
    auto read = git::read_file_at_revision(root, revision, path);
    if (!read) throw CommandFailure(read.error());
    // The read succeeded but there is no such file: an absent side, not a failure.
    if (!read.value()) return std::nullopt;
    if (read.value()->size() > max_asset_bytes)
        throw CommandFailure(fmt::format("'{}' at '{}' is too large to diff (max 512 MB)", path, revision));
    return to_bytes(std::move(*read.value()));
}

// Adds one chunk of a companion's bytes to its length and hash.
void absorb(uasset::AssetCompanion& companion, std::string_view chunk) {
    // The hash so far seeds the next step, so the chunk borders do not matter: chunks of 3 and 5
    // bytes give length 8 and the same hash as one chunk of 8.
    companion.length += chunk.size();
    companion.hash = uasset::fnv1a64(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()), companion.hash);
}

// The folder holding a working-tree file and its name there, reached from the
// repository's folder one component at a time without following a link, so a
// folder swapped for a link meanwhile is refused, never read through; none
// when the file is not there.
std::optional<platform::FolderBeneath> worktree_place(const std::string& root, const std::string& path) {
    auto file = git::resolve_repo_file(root, path, "Accessing .git internals is not allowed");
    if (!file) {
        // Only the start of the message tells a missing file from a refused path. If
        // resolve_repo_file words it otherwise, missing files become failures here.
        if (file.error().starts_with("File not found")) return std::nullopt;
        throw CommandFailure(file.error());
    }
    std::error_code error;
    if (fs::is_directory(file.value().canonical_file, error)) throw CommandFailure(fmt::format("'{}' is a directory", path));
    auto place = open_repo_folder_of(file.value().canonical_root, file.value().relative);
    if (place.error) return std::nullopt;
    return place;
}

// Length and hash of a companion, streamed so that no bulk data is held in memory.
std::optional<uasset::AssetCompanion> companion_at_revision(const std::string& root, const std::string& revision,
                                                            const std::string& path, const std::string& extension) {
    // An empty companion keeps length 0 and the basis as its hash, which differs from having no
    // companion at all.
    uasset::AssetCompanion companion{extension, 0, uasset::fnv1a64_basis};
    if (!git::stream_file_at_revision(root, revision, path, [&](std::string_view chunk) { absorb(companion, chunk); }))
        return std::nullopt;
    return companion;
}

std::optional<uasset::AssetCompanion> companion_in_worktree(const std::string& root, const std::string& path,
                                                            const std::string& extension) {
    uasset::AssetCompanion companion{extension, 0, uasset::fnv1a64_basis};
    try {
        auto place = worktree_place(root, path);
        if (!place) return std::nullopt;
        auto read = platform::stream_file_at(place->folder.fd(), place->name,
                                             [&](std::string_view chunk) { absorb(companion, chunk); });
        if (!read.ok()) return std::nullopt;
    } catch (const CommandFailure&) {
        // A refused path or a directory in the companion's place drops the companion, not the
        // whole side.
        return std::nullopt;
    }
    return companion;
}

}  // namespace

bool is_uasset_path(const std::string& path) {
    std::string lower = lower_ascii(path);
    return lower.ends_with(".uasset") || lower.ends_with(".umap");
}

// Replaces what follows the last dot: "Content/Hero.v2.uasset" with "uexp" gives
// "Content/Hero.v2.uexp".
std::optional<std::string> companion_path(const std::string& path, const std::string& extension) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    return path.substr(0, dot) + "." + extension;
}

// "Content/Hero.v2.uasset" gives "Hero.v2". A name whose only dot comes first, such as ".uasset",
// is kept whole, and a path ending in a slash has no name and gives nothing.
std::optional<std::string> file_stem_text(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.empty() || !git::is_valid_utf8(name)) return std::nullopt;
    return name;
}

std::optional<std::vector<std::uint8_t>> read_worktree_file(const std::string& root, const std::string& path) {
    auto place = worktree_place(root, path);
    if (!place) return std::nullopt;
    auto read = platform::read_file_up_to_at(place->folder.fd(), place->name, max_asset_bytes);
    if (read.problem == platform::BoundedFile::Problem::missing) return std::nullopt;
    // The file itself became a link, or was one, when it was opened; it is refused instead of
    // followed.
    if (read.problem == platform::BoundedFile::Problem::link) throw CommandFailure("Path escapes the repository");
    if (!read.ok()) throw CommandFailure(fmt::format("Failed to read '{}': {}", path, read.message));
    // Whole megabytes, rounded down: 600,000,000 bytes are told as 572 MB.
    if (read.truncated)
        throw CommandFailure(fmt::format("'{}' is too large to diff ({} MB, max 512 MB)", path, read.size / 1'048'576));
    return to_bytes(std::move(read.bytes));
}

// In git, ":2" and ":3" name the two sides of a conflicted index entry, and a path merged without
// conflict has neither. If A.uasset conflicts but A.uexp does not, ":2" finds no A.uexp, so it is
// read from the commit of our side instead, or from the plain index entry ":0" when that commit is
// not known.
std::string side_revision(const std::string& root, const std::string& revision, const std::string& path) {
    if (revision != ":2" && revision != ":3") return revision;
    auto entries = git::unmerged_entries(root, path);
    // A path with a conflict keeps its stage even if this side deleted the file, so the deletion
    // shows as absent. A failed lookup keeps the stage too.
    if (!entries || entries.value().find(path) != entries.value().end()) return revision;
    auto commit = git::conflict_side_commit(root, revision == ":2" ? git::ConflictSide::ours : git::ConflictSide::theirs);
    return commit ? *commit : ":0";
}

std::optional<AssetSide> load_asset_side(const std::string& root, const std::string& path,
                                         const std::optional<std::string>& revision) {
    if (revision) git::validate_revision(*revision).value();
    // The revision is worked out anew for each file, since the main file may be in conflict while
    // its .uexp is not.
    auto read = [&](const std::string& file) {
        return revision ? read_capped_at_revision(root, side_revision(root, *revision, file), file)
                        : read_worktree_file(root, file);
    };
    auto main = read(path);
    if (!main) return std::nullopt;
    AssetSide side;
    side.mainBytes = std::move(*main);
    if (auto uexp = companion_path(path, "uexp")) {
        try {
            side.uexpBytes = read(*uexp);
        } catch (const std::runtime_error&) {
            // A .uexp that fails to load is treated like a missing one, and the side goes on with
            // its main bytes.
            side.uexpBytes.reset();
        }
    }
    // The fixed order of the extensions is also the order of `companions`; absent ones leave no
    // entry.
    for (const char* extension : {"ubulk", "uptnl"}) {
        auto companion = companion_path(path, extension);
        if (!companion) continue;
        auto fingerprint = revision ? companion_at_revision(root, side_revision(root, *revision, *companion), *companion, extension)
                                    : companion_in_worktree(root, *companion, extension);
        if (fingerprint) side.companions.push_back(std::move(*fingerprint));
    }
    return side;
}

// Pointer files are small text files under 1024 bytes. The lower bound matters as well: std::equal
// reads as many bytes as the header has, and would run past the end of a shorter file.
bool is_lfs_pointer(const std::vector<std::uint8_t>& bytes) {
    constexpr std::string_view header = "version https://git-lfs.github.com/spec/";
    return bytes.size() < 1024 && bytes.size() >= header.size() && std::equal(header.begin(), header.end(), bytes.begin());
}

namespace {

// The first digits of the object a Git LFS pointer names ("oid sha256:<hex>").
std::string pointer_object(const std::vector<std::uint8_t>& bytes) {
    // The key begins with a line break, so it matches only at the start of a line. "oid
    // sha256:0123456789abcdef" gives "0123456789ab"; without the key the loop does not run and the
    // result is "?".
    const std::string text(bytes.begin(), bytes.end());
    constexpr std::string_view key = "\noid sha256:";
    std::size_t at = text.find(key);
    std::string object;
    for (at = at == std::string::npos ? text.size() : at + key.size(); at < text.size() && object.size() < 12; ++at)
        if (std::isxdigit(static_cast<unsigned char>(text[at]))) object += text[at];
        else break;
    return object.empty() ? "?" : object;
}

// The package buffer of a side: its main file's bytes followed by its .uexp.
void join_uexp(AssetSide& side) {
    if (!side.uexpBytes) return;
    side.mainBytes.insert(side.mainBytes.end(), side.uexpBytes->begin(), side.uexpBytes->end());
    // Frees the second copy and makes a repeated call do nothing, so the bytes are never appended
    // twice.
    side.uexpBytes.reset();
}

// The side's package as `read` reads it from the side's buffer, a failure told plainly.
template <typename Read>
uasset::ParsedPackage read_side(const char* sideName, AssetSide& side, Read read) {
    // Tested before parsing, because a pointer is text and would otherwise be reported as a
    // corrupted package.
    if (is_lfs_pointer(side.mainBytes))
        throw CommandFailure(git::repository_refusal(git::RepositoryRefusal::lfs_asset_not_downloaded, pointer_object(side.mainBytes)));
    join_uexp(side);
    try {
        uasset::ParsedPackage package = read(std::span<const std::uint8_t>(side.mainBytes));
        package.companions = std::move(side.companions);
        return package;
    } catch (const uasset::CookedPackage&) {
        // The special cases are handled ahead of the general parse error, so each keeps its own
        // explanation.
        throw CommandFailure(fmt::format(
            "The {} version of this asset is a cooked package (as packaged builds save them) and cannot be read: "
            "cooking strips the editor data it is compared by, so only packages saved by the Unreal Editor can be "
            "diffed.",
            sideName));
    } catch (const uasset::UnversionedPackage&) {
        throw CommandFailure(fmt::format(
            "The {} version of this asset is an unversioned package (as cooked builds save them) and cannot be read: "
            "only packages saved by the Unreal Editor carry the version numbers its layout depends on.",
            sideName));
    } catch (const uasset::ParseError& error) {
        throw CommandFailure(fmt::format(
            "Could not parse the {} version of this asset: {}. The file may be corrupted or saved by an unsupported "
            "engine version.",
            sideName, error.what()));
    }
}

}  // namespace

std::optional<uasset::ParsedPackage> parse_side(const char* sideName, std::optional<AssetSide>&& side) {
    if (!side) return std::nullopt;
    return read_side(sideName, *side, [](std::span<const std::uint8_t> bytes) { return uasset::parse_package(bytes); });
}

// The old side must be read first: the new one is parsed beside the old package and its bytes. A
// failure in the old side is thrown before the new one is looked at.
ParsedSides parse_sides(std::optional<AssetSide>&& oldSide, std::optional<AssetSide>&& newSide) {
    ParsedSides sides;
    if (oldSide)
        sides.oldPackage = read_side("old", *oldSide, [](std::span<const std::uint8_t> bytes) {
            return uasset::parse_package(bytes, uasset::RowKeeping::CompactForCompare);
        });
    if (newSide)
        sides.newPackage = read_side("new", *newSide, [&](std::span<const std::uint8_t> bytes) {
            // With no old side, as for an added asset, there is nothing to read beside, so the new
            // package is parsed alone.
            if (!sides.oldPackage) return uasset::parse_package(bytes, uasset::RowKeeping::CompactForCompare);
            // By now `oldSide->mainBytes` includes the .uexp, because reading the old side joined
            // them, so these are the same bytes the old package was parsed from.
            return uasset::parse_package_beside(bytes, *sides.oldPackage, oldSide->mainBytes);
        });
    return sides;
}

}  // namespace quorvane::commands::uasset_side
