// The unified diff parser over arbitrary bytes: it must never crash, its counts
// must match its lines, every record must write as valid JSON, and the reply
// writer's text must be the text of the records' JSON values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "git/diff_parser.hpp"
#include "git/text.hpp"
#include "lib/record_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto files = quorvane::git::parse_unified_diff(text);
    for (const auto& file : files) {
        std::uint32_t additions = 0, deletions = 0;
        for (const auto& hunk : file.hunks)
            for (const auto& line : hunk.lines) {
                if (line.line_type == quorvane::git::LineType::add) {
                    ++additions;
                    if (line.old_line_no || !line.new_line_no) std::abort();
                } else if (line.line_type == quorvane::git::LineType::remove) {
                    ++deletions;
                    if (!line.old_line_no || line.new_line_no) std::abort();
                }
            }
        if (additions != file.additions || deletions != file.deletions) std::abort();
    }
    // dump() throws on invalid UTF-8, which the parser must never produce.
    const std::string dumped = quorvane::git::Json(files).dump();
    quorvane::lib::JsonWriter out;
    quorvane::lib::write_json(out, files);
    if (out.text() != dumped) std::abort();
    // Any bytes as a string: the writer escapes and replaces exactly as dump() does.
    if (quorvane::lib::json_string_text(text) !=
        quorvane::git::Json(std::string(text)).dump(-1, ' ', false, quorvane::git::Json::error_handler_t::replace))
        std::abort();
    auto unquoted = quorvane::git::unquote_git_path(text);
    if (!quorvane::git::is_valid_utf8(unquoted) && !text.empty() && text.front() == '"' && text.back() == '"')
        std::abort();
    (void)quorvane::git::clean_diff_path(quorvane::git::decode_utf8_lossy(text), "b/");
    return 0;
}
