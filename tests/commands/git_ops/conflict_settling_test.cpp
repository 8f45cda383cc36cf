// Conflicts of every content and shape, built from seeded random files in a real
// merge: each row says what its file holds, marking it resolved asks whenever
// staging it as it is would put git's markers, mine alone or a merge of two Git
// LFS pointers into the merge, and taking a side leaves exactly that side's file
// in the index and the working tree, whatever its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// The kind picks the content generator, the file extension and the expected answers. Only the lfs
// kind passes through a filter, because its .lfs extension is what the .gitattributes pattern
// matches.
enum class Kind { text, binary, lfs };
enum class Pair { both_modified, both_added, deleted_by_them, deleted_by_us };

struct Shape {
    std::string path;
    Kind kind;
    Pair pair;
    // An empty optional means the file is absent from that commit, not that it is an empty file.
    // both_added has no base, deleted_by_us no ours, deleted_by_them no theirs.
    std::optional<std::string> base, ours, theirs;
};

// A text size of 45 gives 45 / 20 + 1 = 3 lines of eight letters, so text is never empty and has
// no NUL. The other kinds take the size as a count of raw bytes.
std::string random_content(Kind kind, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255), length(1, 600), word(0, 25);
    std::string content;
    const int size = length(random);
    if (kind == Kind::text) {
        for (int line = 0; line < size / 20 + 1; ++line) {
            for (int i = 0; i < 8; ++i) content += static_cast<char>('a' + word(random));
            content += '\n';
        }
        return content;
    }
    for (int i = 0; i < size; ++i) content += static_cast<char>(byte(random));
    // Raw bytes may happen to hold no NUL, so one is put in the middle. With at most 600 bytes
    // around it, it stays within the first 8000 bytes, where git looks for a NUL to call a file
    // binary.
    if (kind == Kind::binary) content.insert(content.size() / 2, 1, '\0');
    return content;
}

// Text sides change the same line of the base, so git writes markers.
std::string changed(const std::string& base, Kind kind, std::mt19937& random, const char* side) {
    // These sides share nothing with the base. The side's name at the end makes ours and theirs
    // differ whatever bytes were drawn.
    if (kind != Kind::text) return random_content(kind, random) + side;
    // The new line goes above the base, whose own lines stay as they are. Ours and theirs thus
    // insert different text at the same spot, which git can't merge by itself.
    return std::string(side) + " changed this line\n" + base;
}

// Builds twelve shapes, each of the three kinds with each of the four pairs. Names, contents and
// sides draw from one generator, so adding or moving a draw changes every shape after it for the
// same seed.
std::vector<Shape> generated_shapes(unsigned seed) {
    std::mt19937 random(seed);
    const char* names[] = {"plain", "with space", "comma,in,name", "r\xc3\xa9sum\xc3\xa9", "-dash", "deep/er/file",
                           "quote\"d", "tab\there", "line\nbreak"};
    const std::pair<Kind, const char*> kinds[] = {{Kind::text, ".txt"}, {Kind::binary, ".uasset"}, {Kind::lfs, ".lfs"}};
    std::vector<Shape> shapes;
    int index = 0;
    for (auto [kind, extension] : kinds)
        for (Pair pair : {Pair::both_modified, Pair::both_added, Pair::deleted_by_them, Pair::deleted_by_us}) {
            // The running index keeps paths unique when a name is drawn twice: "plain" drawn first
            // becomes "plain0.txt". Names are drawn at random, so one seed need not cover all
            // nine.
            Shape shape{std::string(names[random() % std::size(names)]) + std::to_string(index++) + extension, kind, pair, {}, {}, {}};
            const std::string base = random_content(kind, random);
            // The base text is drawn even when it isn't stored, since both sides are still derived
            // from it. Two added text files therefore share their tail but have no common
            // ancestor.
            if (pair != Pair::both_added) shape.base = base;
            if (pair != Pair::deleted_by_us) shape.ours = changed(base, kind, random, "ours");
            if (pair != Pair::deleted_by_them) shape.theirs = changed(base, kind, random, "theirs");
            if (pair == Pair::both_added && kind == Kind::text) shape.theirs = "theirs\n" + *shape.theirs;
            shapes.push_back(std::move(shape));
        }
    return shapes;
}

// The member pointer selects which of base, ours or theirs becomes the working tree. A side
// without the file removes it only if the checkout left one there, as both_added has none to
// remove at the base.
void write_side(const TempRepo& repo, const std::vector<Shape>& shapes, std::optional<std::string> Shape::*side) {
    for (const Shape& shape : shapes) {
        if (shape.*side) repo.write(shape.path, *(shape.*side));
        else if (fs::exists(repo.file(shape.path))) repo.remove(shape.path);
    }
}

// A merge that stops on every shape's conflict.
void merge_into_conflicts(const TempRepo& repo, const std::vector<Shape>& shapes) {
    // Sets up the LFS filter in this repository's own configuration. Both this and the attributes
    // must come before the base commit, or the .lfs files would be stored as raw content instead
    // of pointers.
    repo.git({"lfs", "install", "--local"});
    repo.write(".gitattributes", "*.lfs filter=lfs diff=lfs merge=lfs -text\n");
    write_side(repo, shapes, &Shape::base);
    repo.commit("base");
    repo.branch("topic");
    repo.checkout("topic");
    write_side(repo, shapes, &Shape::theirs);
    repo.commit("theirs");
    repo.checkout("main");
    write_side(repo, shapes, &Shape::ours);
    repo.commit("ours");
    // ASSERT_NE returns from the enclosing function, so this helper has to return void.
    ASSERT_NE(repo.try_git({"merge", "topic"}).exit_code, 0);
}

// Without a side the key is left out altogether, not sent as null, so the same helper serves the
// questions and take_conflict_side.
Json at(const TempRepo& repo, const std::string& file, std::optional<std::string> side = std::nullopt) {
    Json args{{"path", repo.path()}, {"filePath", file}};
    if (side) args["side"] = *side;
    return args;
}

std::string expected_content(Kind kind) {
    return kind == Kind::text ? "text" : kind == Kind::binary ? "binary" : "lfs";
}

// A deletion outweighs the kind: a text file deleted by them expects "none", while the same kind
// changed by both sides expects "markers".
std::string expected_question(const Shape& shape) {
    const bool both = shape.ours && shape.theirs;
    if (!both) return "none";  // one side deleted it: the row says which
    return shape.kind == Kind::text ? "markers" : shape.kind == Kind::binary ? "mine_only" : "lfs_pointers";
}

TEST(ConflictSettling, EveryShapeSaysWhatItHoldsAndAsksBeforeMarkingResolved) {
    for (unsigned seed : {1u, 2u}) {
        const auto shapes = generated_shapes(seed);
        TempRepo repo;
        merge_into_conflicts(repo, shapes);
        Json status = call_ok("get_working_dir_status", Json{{"path", repo.path()}});
        std::map<std::string, std::string> contents;
        // The default turns a row without conflict_content into an empty string. A shape with no
        // row at all also reads as empty below, so either case fails the comparison under that
        // shape's trace.
        for (const auto& entry : status["conflicted"]) contents[entry["path"]] = entry.value("conflict_content", "");
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.path + " seed " + std::to_string(seed));
            EXPECT_EQ(contents[shape.path], expected_content(shape.kind));
            EXPECT_EQ(call_ok("mark_resolved_question", at(repo, shape.path)), expected_question(shape));
        }
        EXPECT_EQ(call_ok("mark_resolved_question", at(repo, ".gitattributes")), "none");  // not in conflict
        // Taking a side would lose nothing git did not write; an edit made since, it would.
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.path + " seed " + std::to_string(seed));
            // Asked before the write below, while the file is still as the merge left it. The same
            // question after one appended line must turn to true, so the order within this loop
            // matters.
            EXPECT_EQ(call_ok("conflict_file_holds_edits", at(repo, shape.path)), false);
            if (!fs::exists(repo.file(shape.path))) continue;
            repo.write(shape.path, repo.read(shape.path) + "edited by hand\n");
            EXPECT_EQ(call_ok("conflict_file_holds_edits", at(repo, shape.path)), true);
        }
    }
}

TEST(ConflictSettling, TakingASideLeavesExactlyThatSidesFile) {
    for (unsigned seed : {4u})
        for (const char* side : {"ours", "theirs"}) {
            const auto shapes = generated_shapes(seed);
            TempRepo repo;
            merge_into_conflicts(repo, shapes);
            // The merge runs on main, so HEAD is ours and MERGE_HEAD is theirs. The blob ids are
            // read while the merge is still open and before any side is taken.
            const std::string revision = side == std::string("ours") ? "HEAD" : "MERGE_HEAD";
            std::map<std::string, std::string> side_object;
            for (const Shape& shape : shapes)
                if (shape.*(side == std::string("ours") ? &Shape::ours : &Shape::theirs))
                    side_object[shape.path] = repo.rev(revision + ":" + shape.path);
            // Every shape is settled before the first check, so the checks also show that settling
            // one file leaves those settled earlier intact.
            for (const Shape& shape : shapes) call_ok("take_conflict_side", at(repo, shape.path, side));

            EXPECT_EQ(repo.git({"ls-files", "-u"}), "");
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(shape.path + " " + side + " seed " + std::to_string(seed));
                const auto& taken = shape.*(side == std::string("ours") ? &Shape::ours : &Shape::theirs);
                const std::string staged = repo.git({"ls-files", "-s", "--", shape.path});
                // No blob id was recorded for a side that deleted the file. Taking that side must
                // leave neither an index entry nor a working file.
                if (!taken) {
                    EXPECT_EQ(staged, "");
                    EXPECT_FALSE(fs::exists(repo.file(shape.path)));
                    continue;
                }
                // The side's own blob (an LFS file's own pointer), never one made again from the file.
                EXPECT_NE(staged.find(side_object[shape.path] + " 0\t"), std::string::npos) << staged;
                // For an LFS file this compares the real content, while the index check above
                // compares the pointer's blob, so both halves of the checkout are covered.
                EXPECT_EQ(repo.read(shape.path), *taken);
                // diff-files doesn't refresh the index, so an entry whose recorded file stat is
                // out of date would count as a difference even with equal content.
                EXPECT_EQ(repo.try_git({"diff-files", "--quiet", "--", shape.path}).exit_code, 0);
            }
        }
}

TEST(ConflictSettling, AnLfsSideWhoseContentIsNotHereIsRefusedAndNothingChanges) {
    std::vector<Shape> shapes = {{"Hero.lfs", Kind::lfs, Pair::both_modified, "base", "mine", "theirs"}};
    TempRepo repo;
    merge_into_conflicts(repo, shapes);
    const std::string merged = repo.read("Hero.lfs");
    const std::string pointer = repo.git({"cat-file", "blob", "MERGE_HEAD:Hero.lfs"});
    // Skips the 7 characters of "sha256:" and takes the 64 hex digits after it. LFS files an
    // object under its first two digit pairs, so an id starting "ab12" lies in objects/ab/12.
    const std::string oid = pointer.substr(pointer.find("sha256:") + 7, 64);
    fs::remove(repo.file(".git/lfs/objects/" + oid.substr(0, 2) + "/" + oid.substr(2, 2) + "/" + oid));

    EXPECT_EQ(call_error("take_conflict_side", at(repo, "Hero.lfs", "theirs")),
              "Nothing was changed: the chosen side's content of Hero.lfs is stored in Git LFS and is not downloaded "
              "here, and checking it out would delete the file. Run 'git lfs fetch --all' or check your network "
              "connection, then try again.");
    EXPECT_EQ(repo.read("Hero.lfs"), merged);
    EXPECT_NE(repo.git({"ls-files", "-u", "--", "Hero.lfs"}), "");
    // The refusal must leave the conflict open and usable: the side whose content is still stored
    // can be taken afterwards.
    call_ok("take_conflict_side", at(repo, "Hero.lfs", "ours"));
    EXPECT_EQ(repo.read("Hero.lfs"), "mine");
}

}  // namespace
}  // namespace quorvane::testing
