/*
 * Fetches both sides of a changed file in up to three steps. The raw diff record comes first,
 * since it rules out what is not a plain content change and names the blobs; one cat-file call
 * then returns the old blob and, for a staged diff, the new one. Otherwise the new side is read
 * from disk. A step that fails or gives unexpected output ends in nullopt, never in half-filled
 * sides.
 */
#include "git/hunk_side_reads.hpp"

#include <charconv>
#include <vector>

#include "git/checked_run.hpp"
#include "git/repository_pin.hpp"
#include "platform/bounded_file.hpp"
#include "platform/folder_beneath.hpp"

namespace quorvane::git {
namespace {

// Larger working files are left to git's diff.
constexpr std::uint64_t largest_side = 512ull * 1024 * 1024;

struct RawChange {
    std::string old_oid;
    std::string new_oid;  // all zeros for a working file git did not hash
};

// The one record of `git diff --raw -z` for the file, when it is a change of
// content alone between plain files of one mode.
std::optional<RawChange> content_change(std::string_view raw, const std::string& file_path) {
    // ":<old mode> <new mode> <old oid> <new oid> <status>\0<path>\0"
    const auto end = raw.find('\0');
    // What follows the first NUL must be exactly this path and its NUL, so a second record or
    // another path is refused. Empty output has no NUL and is refused too.
    if (end == std::string_view::npos || raw.substr(end + 1) != file_path + '\0') return std::nullopt;
    std::string_view meta = raw.substr(0, end);
    if (!meta.starts_with(':')) return std::nullopt;
    meta.remove_prefix(1);
    std::vector<std::string_view> fields;
    while (!meta.empty()) {
        const auto space = meta.find(' ');
        fields.push_back(meta.substr(0, space));
        meta.remove_prefix(space == std::string_view::npos ? meta.size() : space + 1);
    }
    // ":100644 100644 <old> <new> M" gives five fields, with the two modes at 0 and 1 and the
    // status at 4. Unequal modes mean a mode change.
    if (fields.size() != 5 || fields[4] != "M" || fields[0] != fields[1]) return std::nullopt;
    // Leaves regular files only; a symlink (120000) or a submodule (160000) can also have status M
    // with equal modes.
    if (fields[0] != "100644" && fields[0] != "100755") return std::nullopt;
    return RawChange{std::string(fields[2]), std::string(fields[3])};
}

// The blobs of `git cat-file --batch` for the object names it was given, in order.
std::optional<std::vector<std::string>> blobs_of(std::string_view out, std::size_t expected) {
    std::vector<std::string> blobs;
    while (!out.empty()) {
        const auto lf = out.find('\n');
        if (lf == std::string_view::npos) return std::nullopt;
        std::string_view head = out.substr(0, lf);  // "<oid> blob <size>"
        const auto type_at = head.find(' ');
        // An object git cannot find is answered with "<oid> missing", which fails this test.
        if (type_at == std::string_view::npos || head.substr(type_at + 1, 5) != "blob ") return std::nullopt;
        std::string_view size_text = head.substr(type_at + 6);
        std::size_t size = 0;
        auto [end, error] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
        // from_chars stops at the first character that is no digit, so the end is checked to
        // refuse a size with anything after it.
        if (error != std::errc() || end != size_text.data() + size_text.size()) return std::nullopt;
        out.remove_prefix(lf + 1);
        if (out.size() < size + 1 || out[size] != '\n') return std::nullopt;
        // The stated size ends the content, not a search for LF, since a blob may hold LFs itself.
        // With size 3, "ab\n" is the blob and the next LF is only git's separator.
        blobs.emplace_back(out.substr(0, size));
        out.remove_prefix(size + 1);
    }
    // This count is what lets read_hunk_sides index the result without a check.
    if (blobs.size() != expected) return std::nullopt;
    return blobs;
}

// The pin and the opened folder stay alive until the read is done, because the file is read by
// name through the folder's descriptor.
std::optional<std::string> working_file(const std::string& repo, const std::string& file_path) {
    auto pinned = pin_repository(repo);
    if (!pinned.pin) return std::nullopt;
    auto beneath = platform::open_folder_beneath(pinned.pin->work_tree, file_path);
    if (beneath.error || !beneath.folder.is_open()) return std::nullopt;
    auto file = platform::read_file_up_to_at(beneath.folder.fd(), beneath.name, largest_side);
    // A file cut at the limit would lack its last lines, so it counts as unreadable.
    if (!file.ok() || file.truncated) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace

std::optional<ReadHunkSides> read_hunk_sides(const std::string& repo, const std::string& file_path, bool staged) {
    GitArgs raw_args{"diff"};
    if (staged) raw_args.push_back("--cached");
    // -z keeps the path unquoted and --no-relative keeps it relative to the top of the work tree,
    // so content_change can compare it byte for byte. "--" keeps a path that begins with '-' from
    // being read as an option.
    raw_args.insert(raw_args.end(), {"--raw", "-z", "--no-color", "--no-renames", "--no-ext-diff", "--no-relative", "--", file_path});
    GitChild raw = run_checked(repo, raw_args);
    if (!raw.accepted) return std::nullopt;
    auto change = content_change(raw.out, file_path);
    if (!change) return std::nullopt;

    GitRunOptions batch;
    // The old name goes first because blobs_of keeps the order asked. Unstaged, the new name may
    // be all zeros and is not asked for.
    batch.stdin_data = change->old_oid + "\n" + (staged ? change->new_oid + "\n" : "");
    GitChild objects = run_checked(repo, {"cat-file", "--batch"}, batch);
    if (!objects.accepted) return std::nullopt;
    auto blobs = blobs_of(objects.out, staged ? 2 : 1);
    if (!blobs) return std::nullopt;

    ReadHunkSides sides;
    sides.old_side = std::move((*blobs)[0]);
    if (staged) {
        sides.new_side = std::move((*blobs)[1]);
        return sides;
    }
    auto on_disk = working_file(repo, file_path);
    if (!on_disk) return std::nullopt;
    sides.new_side = std::move(*on_disk);
    // Set for the disk read alone; a staged new side is a blob and keeps the default false.
    sides.new_side_on_disk = true;
    return sides;
}

}  // namespace quorvane::git
