/*
 * Holds the text JsonWriter produces to the text that nlohmann's dump gives for the same value,
 * byte for byte. For records, written() streams the record straight into a writer, while dumped()
 * dumps the Json value made from it, replacing invalid UTF-8. texts() supplies the difficult
 * strings, which serve as values, object keys, paths and messages. The last test takes the route
 * of a command's reply, through to_reply, and checks that its text follows the same rules.
 */
#include "lib/json_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "git/diff_parser.hpp"
#include "lib/command_binding.hpp"
#include "lib/record_json.hpp"

namespace quorvane::lib {
namespace {

using Json = nlohmann::ordered_json;

// The text the page has always received for a value.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes the record without building a Json value first, which makes it the counterpart of
// dumped().
template <class T>
std::string written(const T& record) {
    JsonWriter out;
    write_json(out, record);
    return out.take();
}

// Every kind of text a reply can carry: each escape, control characters, non-ASCII,
// the line separators JavaScript once refused in strings, and invalid UTF-8 of
// every shape (each replaced exactly as before).
const std::vector<std::string>& texts() {
    // Built once and kept for the whole run, so records that only refer to these strings stay
    // valid.
    static const std::vector<std::string> cases = [] {
        // The tests below pick some entries by index, such as 2 for quotes and backslashes, 5 for
        // non-ASCII text and 10 for a sequence cut at the end. A new case belongs at the end, or
        // those picks shift.
        std::vector<std::string> all = {
            "",
            "plain text",
            "\"quoted\" and \\back\\slashed\\",
            "\b\f\n\r\t",
            "tab\tin the middle, DEL \x7f stays",
            "\xC3\xA9t\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",  // é, CJK, an emoji
            "line\xE2\x80\xA8separator\xE2\x80\xA9paragraph",               // U+2028, U+2029
            "\xEF\xBF\xBD already a replacement",
            "\xff",                          // a byte that never starts a sequence
            "a\x80z",                        // a lone continuation byte
            "\xC3",                          // a sequence cut at the end
            "\xE4\xB8 cut in the middle",
            "\xC0\xAF overlong",
            "\xED\xA0\x80 surrogate",
            "\xF4\x90\x80\x80 past U+10FFFF",
            "\xF0\x9F\x98 truncated emoji then \"quote\"",
            "valid \xC3\xA9 then bad \xfe\xfe then \n",
            "a long run of plain text that is longer than one machine word, twice over and more\x01",
        };
        std::string controls;
        for (int c = 0; c < 0x20; ++c) controls += static_cast<char>(c);
        all.push_back(controls);
        // The length is given because a plain literal would end at the NUL: three letters, the NUL
        // and six more letters make 10.
        all.push_back(std::string("nul\0inside", 10));
        return all;
    }();
    return cases;
}

TEST(JsonWriter, StringsAreWrittenExactlyAsBefore) {
    for (const auto& text : texts()) {
        // On failure the text is also shown with everything outside ASCII escaped, so the case can
        // be recognised in a terminal.
        EXPECT_EQ(json_string_text(text), dumped(Json(text))) << Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
        JsonWriter out;
        // The text serves as key and value at once, since keys need the same escaping as values.
        out.begin_object().key(text).string(text).end_object();
        Json object = Json::object();
        object[text] = text;
        EXPECT_EQ(out.text(), dumped(object));
    }
}

TEST(JsonWriter, RecordsAreWrittenExactlyAsTheirValues) {
    // Lines read by the parser (views into its text), every text case as a path,
    // a message and a line.
    std::string diff = "diff --git a/f b/f\nnew file mode 100644\n@@ -0,0 +1,3 @@\n+\"x\"\n+\\y\\\n\\ No newline\n"
                       "diff --git a/g b/h\nsimilarity index 90%\nrename from g\nrename to h\n@@ -4,2 +4,2 @@\n g\n-\t\n+\xC3\xA9\n"
                       "diff --git a/bin b/bin\nBinary files a/bin and b/bin differ\n";
    // The diff holds a new file, a rename with an edit and a binary file, so the parsed records
    // differ in which of their fields are filled.
    std::vector<git::FileDiff> files = git::parse_unified_diff(diff);
    git::FileDiff odd;
    git::DiffHunk hunk;
    for (const auto& text : texts()) {
        // All texts are joined into one path, so a sequence cut at the end of one text runs into
        // the start of the next: the lone \xC3 is followed by \xE4.
        odd.path += text;
        hunk.lines.push_back({git::LineType::context, text, 1, 1});
    }
    // An empty line with no old number and the largest 32-bit new one, 4294967295, which would
    // come out negative if it were written as signed.
    hunk.lines.push_back({git::LineType::add, "", std::nullopt, 4294967295u});
    odd.hunks.push_back(hunk);
    odd.old_path = texts()[2];
    files.push_back(odd);
    // A record with nothing filled in shows how empty texts, lists and absent fields are written.
    files.push_back(git::FileDiff{});
    EXPECT_EQ(written(files), dumped(Json(files)));
    EXPECT_EQ(written(git::make_diff_result(files)), dumped(Json(git::make_diff_result(files))));
    EXPECT_EQ(written(git::DiffResult{}), dumped(Json(git::DiffResult{})));

    git::WorkingDirStatus status;
    for (const auto& text : texts()) {
        status.staged.push_back({text, "added", true});
        status.unstaged.push_back({text, "deleted", false});
        status.untracked.push_back(text);
        status.conflicted.push_back({text, "modified", false, true});
    }
    EXPECT_EQ(written(status), dumped(Json(status)));
    EXPECT_EQ(written(git::WorkingDirStatus{}), dumped(Json(git::WorkingDirStatus{})));

    std::vector<git::Commit> commits = {git::Commit{}, git::Commit{"h", "s", texts()[3], texts()[5], texts()[8], "d", {"p1", "p2"}}};
    EXPECT_EQ(written(commits), dumped(Json(commits)));
    EXPECT_EQ(written(git::RepoInfo{texts()[6], "n", texts()[9], true}),
              dumped(Json(git::RepoInfo{texts()[6], "n", texts()[9], true})));

    commands::GraphPage page;
    page.commits.push_back({"sha", {{texts()[5], "date", texts()[10]}, texts()[2]}, {{"p1"}, {"p2"}}});
    page.commits.push_back({});
    // A graph page is written as an array of two, its commits and then an empty array, not as an
    // object with named fields. An empty page is therefore [[],[]].
    EXPECT_EQ(written(page), dumped(Json::array({Json(page.commits), Json::array()})));
    EXPECT_EQ(written(commands::GraphPage{}), "[[],[]]");
}

TEST(JsonWriter, AnyJsonValueIsWrittenAsDumpWritesIt) {
    // The numbers include the largest unsigned and the smallest signed 64-bit integer, a negative
    // zero and a large exponent, where a writer using one number type for all would lose digits or
    // the sign.
    Json value = Json::parse(R"({"a":[1,-2,3.5,1e300,-0.0,18446744073709551615,-9223372036854775808],"b":{"c":null,
        "d":[true,false,[],{}]},"e":"\u2028\u0001\"\\"})");
    // Added after parsing, because the parser itself refuses invalid UTF-8.
    value["f"] = texts()[10];  // invalid UTF-8 inside a tree
    JsonWriter out;
    out.value(value);
    EXPECT_EQ(out.text(), dumped(value));
    JsonWriter list;
    // Mixes a tree, a null and a plain number in one array, so the commas between elements are
    // checked for each way of adding one.
    list.begin_array().value(value).value(Json(nullptr)).number(std::uint64_t{7}).end_array();
    EXPECT_EQ(list.text(), dumped(Json::array({value, nullptr, 7})));
}

TEST(JsonWriter, CommandRepliesAreTextWrittenByTheWriter) {
    git::WorkingDirStatus status;
    status.untracked.push_back("a\xff");
    framework::Reply reply = binding_detail::to_reply(status);
    // The text is dereferenced next, so a reply without one must end the test here.
    ASSERT_TRUE(reply.text());
    EXPECT_EQ(*reply.text(), dumped(Json(status)));
    // The value is compared with the parsed text, not with the Json of the record: in the text the
    // byte \xff has already become the replacement character.
    EXPECT_EQ(reply.value(), Json::parse(dumped(Json(status))));
    // Values without a record writer go through the same writer.
    EXPECT_EQ(binding_detail::to_reply(std::optional<std::string>()).text(), "null");
    EXPECT_EQ(binding_detail::to_reply(std::string("\xE2\x80\xA8\x1f")).text(), dumped(Json("\xE2\x80\xA8\x1f")));
    EXPECT_EQ(binding_detail::to_reply(std::vector<std::uint32_t>{1, 2}).text(), "[1,2]");
}

}  // namespace
}  // namespace quorvane::lib
