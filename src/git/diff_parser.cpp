#include "git/diff_parser.hpp"

#include <cstring>
#include <memory>
#include <optional>

#include "git/line_arena.hpp"
#include "git/text.hpp"

namespace quorvane::git {
namespace {

std::string_view drop_first_char(std::string_view s) { return s.substr(first_char_length(s)); }

// A range number; anything that is not an unsigned 32-bit decimal reads as 1.
std::uint32_t parse_range_number(std::string_view text) { return parse_u32(text).value_or(1); }

void apply_range(std::string_view word, std::uint32_t& start, std::uint32_t& count) {
    std::string_view body = drop_first_char(word);
    std::size_t comma = body.find(',');
    if (comma == std::string_view::npos) {
        start = parse_range_number(body);
        return;
    }
    start = parse_range_number(body.substr(0, comma));
    std::string_view rest = body.substr(comma + 1);
    count = parse_range_number(rest.substr(0, rest.find(',')));
}

// The ranges of "@@ -a,b +c,d @@ context": only the words between the opening
// and the closing "@@" count; the function context after it is the user's text.
DiffHunk parse_hunk_header(std::string_view line) {
    DiffHunk hunk;
    // Read word by word up to the closing "@@": the context after it may be long.
    std::size_t at = 0;
    for (auto word = next_word(line, at), first = word; !word.empty(); word = next_word(line, at)) {
        if (word == "@@" && word.data() != first.data()) break;
        if (word[0] == '-') apply_range(word, hunk.old_start, hunk.old_lines);
        else if (word[0] == '+') apply_range(word, hunk.new_start, hunk.new_lines);
    }
    return hunk;
}

std::string path_from_diff_git_line(std::string_view line) {
    // The line without "diff --git" and the character after it.
    std::string_view rest = line.substr(10);
    rest = drop_first_char(rest);
    if (std::size_t quoted = rest.rfind(" \"b/"); quoted != std::string_view::npos)
        return clean_diff_path(rest.substr(quoted + 1), "b/");
    if (std::size_t plain = rest.rfind(" b/"); plain != std::string_view::npos)
        return std::string(rest.substr(plain + 3));
    auto words = split_words(rest);
    if (!words.empty()) return clean_diff_path(words.back(), "b/");
    return "unknown";
}

class Parser {
public:
    explicit Parser(std::shared_ptr<const std::string> owner) : owner_(std::move(owner)) {
        // A large diff's lines go to one arena of large blocks (released together
        // with the records); a small one's to the heap.
        if (owner_->size() >= arena_threshold) arena_ = std::make_shared<LineArena>(owner_->size());
    }

    // The bytes of text after the current line: no hunk has more lines than that.
    void set_remaining(std::size_t bytes) { remaining_ = bytes; }

    // The common case first: inside a hunk, a line beginning with "+", "-", " " or
    // "\\" (or empty) is always a hunk line, whatever follows its marker.
    // `had_cr`: the line ended in "\r\n" in git's text (the "\r" is not in `line`).
    void next_line(std::string_view line, bool had_cr = false) {
        if (hunk_) {
            char c = line.empty() ? ' ' : line[0];
            if (c == '+' || c == '-' || c == ' ') {
                add_hunk_line(c, line.substr(line.empty() ? 0 : 1), had_cr);
                return;
            }
            if (c == '\\') return;
        }
        this->line(line);
    }

    std::vector<FileDiff> finish() {
        close_file();
        return std::move(files_);
    }

    void line(std::string_view line) {
        if (line.starts_with("diff --git")) {
            close_file();
            skipping_ = false;
            file_.emplace();
            file_->path = path_from_diff_git_line(line);
            return;
        }
        if (line.starts_with("diff --cc ") || line.starts_with("diff --combined ")) {
            close_file();
            skipping_ = true;
            return;
        }
        if (skipping_) return;
        if (line.starts_with("new file")) {
            if (file_) {
                file_->status = "added";
                if (line.starts_with("new file mode ")) file_->new_mode = trimmed(line.substr(14));
            }
        } else if (line.starts_with("deleted file")) {
            if (file_) {
                file_->status = "deleted";
                if (line.starts_with("deleted file mode ")) file_->old_mode = trimmed(line.substr(18));
            }
        } else if (!hunk_ && line.starts_with("old mode ")) {
            if (file_) file_->old_mode = trimmed(line.substr(9));
        } else if (!hunk_ && line.starts_with("new mode ")) {
            if (file_) file_->new_mode = trimmed(line.substr(9));
        } else if (line.starts_with("rename from ")) {
            if (file_) {
                file_->status = "renamed";
                file_->old_path = unquote_git_path(line.substr(12));
            }
        } else if (line.starts_with("rename to ")) {
            if (file_) file_->path = unquote_git_path(line.substr(10));
        } else if (line.starts_with("copy from ")) {
            if (file_) {
                file_->status = "copied";
                file_->old_path = unquote_git_path(line.substr(10));
            }
        } else if (line.starts_with("copy to ")) {
            if (file_) file_->path = unquote_git_path(line.substr(8));
        } else if (!hunk_ && line.starts_with("index ")) {
            // "index <old>..<new> <mode>": the mode is there only when it did not change.
            if (file_ && !file_->old_mode && !file_->new_mode) {
                if (auto space = line.find(' ', 6); space != std::string_view::npos) {
                    const std::string mode = trimmed(line.substr(space + 1));
                    if (!mode.empty()) file_->old_mode = file_->new_mode = mode;
                }
            }
        } else if (line.starts_with("Binary files ") || line.starts_with("GIT binary patch")) {
            if (file_) file_->is_binary = true;
        } else if (!hunk_ && line.starts_with("+++ ")) {
            std::string_view rest = line.substr(4);
            if (file_ && rest != "/dev/null" && file_->status != "renamed" && file_->status != "copied")
                file_->path = clean_diff_path(rest, "b/");
        } else if (!hunk_ && line.starts_with("--- ")) {
            std::string_view rest = line.substr(4);
            if (file_ && rest != "/dev/null" && file_->status == "deleted") file_->path = clean_diff_path(rest, "a/");
        } else if (line.starts_with("@@")) {
            open_hunk(line);
        } else if (hunk_) {
            add_hunk_line(line.empty() ? ' ' : line[0], drop_first_char(line));
        }
    }

private:
    void open_hunk(std::string_view line) {
        close_hunk();
        removed_cr_.clear();
        paired_ = 0;
        hunk_ = parse_hunk_header(line);
        hunk_->text = owner_;
        old_no_ = hunk_->old_start;
        new_no_ = hunk_->new_start;
        if (arena_) hunk_->lines = std::vector<DiffLine, LineAllocator<DiffLine>>(LineAllocator<DiffLine>(arena_));
        // Room for the lines the header announces, bounded by what the rest of the
        // text can hold (in case it lies); a hunk of many short lines grows as it goes.
        std::uint64_t expected = std::uint64_t(hunk_->old_lines) + hunk_->new_lines;
        const std::uint64_t bound = 4096 + remaining_ / 16;
        hunk_->lines.reserve(static_cast<std::size_t>(expected < bound ? expected : bound));
    }

    // `c` is the line's marker (a space for the empty line); the content is the
    // line without its first character, a view into the text the hunk keeps alive.
    void add_hunk_line(char c, std::string_view content, bool had_cr = false) {
        if (c == '\\') return;
        // Written in place: a line built aside and copied in costs a stall per line.
        DiffLine& entry = hunk_->lines.emplace_back();
        entry.content = content;
        if (c == '-') {
            entry.line_type = LineType::remove;
            entry.old_line_no = old_no_++;
            ++deletions_;
            if (paired_ > 0) {
                removed_cr_.clear();
                paired_ = 0;
            }
            removed_cr_.push_back(had_cr);
        } else if (c == '+') {
            entry.line_type = LineType::add;
            entry.new_line_no = new_no_++;
            ++additions_;
            note_line_ending(content, had_cr);
        } else {
            entry.line_type = LineType::context;
            entry.old_line_no = old_no_++;
            entry.new_line_no = new_no_++;
            removed_cr_.clear();
            paired_ = 0;
        }
    }

    // An added line paired with the removed line at the same place of its block:
    // the same text with only the carriage return changed is a change of line endings.
    void note_line_ending(std::string_view content, bool had_cr) {
        std::size_t k = paired_++;
        if (k >= removed_cr_.size() || !hunk_->line_endings_from.empty()) return;
        if (removed_cr_[k] == had_cr) return;
        const std::size_t removed_index = hunk_->lines.size() - paired_ - removed_cr_.size() + k;
        if (hunk_->lines[removed_index].content != content) return;
        hunk_->line_endings_from = removed_cr_[k] ? "CRLF" : "LF";
        hunk_->line_endings_to = had_cr ? "CRLF" : "LF";
    }

    void close_hunk() {
        if (hunk_ && file_) {
            file_->hunks.push_back(std::move(*hunk_));
            file_->additions += additions_;
            file_->deletions += deletions_;
        }
        hunk_.reset();
        additions_ = deletions_ = 0;
    }

    static std::string trimmed(std::string_view text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
        return std::string(text);
    }

    void close_file() {
        close_hunk();
        if (file_ && !join_type_change(*file_)) files_.push_back(std::move(*file_));
        file_.reset();
    }

    // git writes a change of a file's type (a symbolic link replaced by a file,
    // or the other way) as the old one deleted and the new one added. They are
    // one change of one path: the second section joins the first.
    bool join_type_change(FileDiff& added) {
        if (files_.empty() || added.status != "added" || !added.new_mode) return false;
        FileDiff& deleted = files_.back();
        if (deleted.status != "deleted" || deleted.path != added.path || !deleted.old_mode) return false;
        if (deleted.old_mode->substr(0, 2) == added.new_mode->substr(0, 2)) return false;
        deleted.status = "modified";
        deleted.new_mode = added.new_mode;
        deleted.is_binary = deleted.is_binary || added.is_binary;
        deleted.additions += added.additions;
        deleted.deletions += added.deletions;
        for (auto& hunk : added.hunks) deleted.hunks.push_back(std::move(hunk));
        return true;
    }

    static constexpr std::size_t arena_threshold = std::size_t{1} << 20;

    std::shared_ptr<const std::string> owner_;
    std::shared_ptr<LineArena> arena_;
    std::size_t remaining_ = 0;
    std::uint32_t additions_ = 0;
    std::uint32_t deletions_ = 0;
    std::vector<FileDiff> files_;
    std::optional<FileDiff> file_;
    std::optional<DiffHunk> hunk_;
    std::uint32_t old_no_ = 0;
    std::uint32_t new_no_ = 0;
    // The current block of removed lines (whether each ended in "\r") and how many added lines followed it.
    std::vector<bool> removed_cr_;
    std::size_t paired_ = 0;
    bool skipping_ = false;
};

// Parses valid UTF-8 text, or text not yet checked (`checked` false): each line is
// then checked while it is in the cache, and the first invalid one stops the parse
// (nullopt) so that the caller can decode the text and parse it again.
std::optional<std::vector<FileDiff>> parse_owned(std::shared_ptr<const std::string> owner, bool checked) {
    Parser parser(owner);
    // Lines are handed over as they are found: a list of every line first would
    // cost a large diff its own allocation.
    const char* at = owner->data();
    const char* const end = at + owner->size();
    while (at < end) {
        const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        std::size_t length = static_cast<std::size_t>((newline ? newline : end) - at);
        if (!checked && !is_valid_utf8(std::string_view(at, length))) return std::nullopt;
        parser.set_remaining(static_cast<std::size_t>(end - at) - length);
        if (!newline) {
            parser.next_line(std::string_view(at, length));
            break;
        }
        const bool had_cr = length && at[length - 1] == '\r';
        if (had_cr) --length;
        parser.next_line(std::string_view(at, length), had_cr);
        at = newline + 1;
    }
    return parser.finish();
}

}  // namespace

std::vector<FileDiff> parse_unified_diff(std::string&& text) {
    // Every line's content points into one valid UTF-8 copy of the text: git's
    // own when it is valid (the usual case), else its decoded copy (bad bytes ->
    // U+FFFD; a bad sequence never spans a line end, so each line reads the same
    // as decoded alone).
    auto owner = std::make_shared<const std::string>(std::move(text));
    if (auto files = parse_owned(owner, false)) return std::move(*files);
    return *parse_owned(std::make_shared<const std::string>(decode_utf8_lossy(*owner)), true);
}

std::string without_hunk_lines(std::string_view text) {
    std::string kept;
    bool in_hunk = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        std::string_view line = text.substr(at, (newline == std::string_view::npos ? text.size() : newline) - at);
        if (newline != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        // The parser's own rule (Parser::next_line): once a hunk began, these are its lines.
        const char c = line.empty() ? ' ' : line[0];
        if (!(in_hunk && (c == '+' || c == '-' || c == ' ' || c == '\\'))) {
            if (line.starts_with("diff --git") || line.starts_with("diff --cc ") || line.starts_with("diff --combined "))
                in_hunk = false;
            else if (line.starts_with("@@"))
                in_hunk = true;
            kept.append(text.substr(at, next - at));
        }
        at = next;
    }
    return kept;
}

std::vector<FileDiff> parse_unified_diff(std::string_view text) { return parse_unified_diff(std::string(text)); }

std::vector<FileDiff> parse_unified_diff(const char* text) { return parse_unified_diff(std::string_view(text)); }

std::string unquote_git_path(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
    std::string_view inner = text.substr(1, text.size() - 2);
    std::string bytes;
    bytes.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (i + 1 >= inner.size()) break;  // a lone trailing backslash is dropped
        char e = inner[++i];
        if (e >= '0' && e <= '7') {
            unsigned value = static_cast<unsigned>(e - '0');
            for (int k = 0; k < 2 && i + 1 < inner.size() && inner[i + 1] >= '0' && inner[i + 1] <= '7'; ++k)
                value = value * 8 + static_cast<unsigned>(inner[++i] - '0');
            bytes += static_cast<char>(value & 0xFF);
        } else if (e == 'n') {
            bytes += '\n';
        } else if (e == 't') {
            bytes += '\t';
        } else {
            bytes += e;  // \" \\ and any other escaped byte
        }
    }
    return decode_utf8_lossy(bytes);
}

std::string clean_diff_path(std::string_view text, std::string_view prefix) {
    std::string path = unquote_git_path(trim(text));
    if (path.size() >= 2 && std::string_view(path).substr(0, 2) == prefix) path.erase(0, 2);
    return path;
}

}  // namespace quorvane::git
