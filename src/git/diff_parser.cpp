#include "git/diff_parser.hpp"

#include <memory>
#include <optional>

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
    auto words = split_words(line);
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (i > 0 && word == "@@") break;
        if (word.empty()) continue;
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
    explicit Parser(std::shared_ptr<const std::string> owner) : owner_(std::move(owner)) {}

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
        if (hunk_ && in_hunk_body(line)) return;
        if (line.starts_with("new file")) {
            if (file_) file_->status = "added";
        } else if (line.starts_with("deleted file")) {
            if (file_) file_->status = "deleted";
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
            add_hunk_line(line);
        }
    }

private:
    // Inside a hunk, a line beginning with "+", "-", " " or "\\" (or empty) is always a
    // hunk line, whatever follows its marker.
    bool in_hunk_body(std::string_view line) {
        char c = line.empty() ? ' ' : line[0];
        if (c == '+' || c == '-' || c == ' ' || c == '\\') {
            add_hunk_line(line);
            return true;
        }
        return false;
    }

    void open_hunk(std::string_view line) {
        close_hunk();
        hunk_ = parse_hunk_header(line);
        old_no_ = hunk_->old_start;
        new_no_ = hunk_->new_start;
        // Reserve for the lines the header announces (bounded, in case it lies).
        std::uint64_t expected = std::uint64_t(hunk_->old_lines) + hunk_->new_lines;
        hunk_->lines.reserve(static_cast<std::size_t>(expected < 4096 ? expected : 4096));
    }

    void add_hunk_line(std::string_view line) {
        char c = line.empty() ? ' ' : line[0];
        if (c == '\\') return;
        DiffLine entry;
        entry.content = SharedText(owner_, drop_first_char(line));
        if (c == '-') {
            entry.line_type = LineType::remove;
            entry.old_line_no = old_no_++;
            if (file_) ++file_->deletions;
        } else if (c == '+') {
            entry.line_type = LineType::add;
            entry.new_line_no = new_no_++;
            if (file_) ++file_->additions;
        } else {
            entry.line_type = LineType::context;
            entry.old_line_no = old_no_++;
            entry.new_line_no = new_no_++;
        }
        hunk_->lines.push_back(std::move(entry));
    }

    void close_hunk() {
        if (hunk_ && file_) file_->hunks.push_back(std::move(*hunk_));
        hunk_.reset();
    }

    void close_file() {
        close_hunk();
        if (file_) files_.push_back(std::move(*file_));
        file_.reset();
    }

    std::shared_ptr<const std::string> owner_;
    std::vector<FileDiff> files_;
    std::optional<FileDiff> file_;
    std::optional<DiffHunk> hunk_;
    std::uint32_t old_no_ = 0;
    std::uint32_t new_no_ = 0;
    bool skipping_ = false;
};

std::vector<FileDiff> parse_owned(std::shared_ptr<const std::string> owner) {
    Parser parser(owner);
    // Lines are handed over as they are found: a list of every line first would
    // cost a large diff its own allocation.
    std::string_view text = *owner;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line;
        if (end == std::string_view::npos) {
            line = text.substr(start);
            start = text.size();
        } else {
            line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            start = end + 1;
        }
        parser.line(line);
    }
    return parser.finish();
}

}  // namespace

std::vector<FileDiff> parse_unified_diff(std::string&& text) {
    // Every line's content points into this one valid UTF-8 copy of the text.
    if (!is_valid_utf8(text)) text = decode_utf8_lossy(text);
    return parse_owned(std::make_shared<const std::string>(std::move(text)));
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
