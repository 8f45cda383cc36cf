/*
 * Compares two texts line by line and returns the lines marked unchanged, removed or added.
 * compare_texts unifies line ends and cuts both texts into tokens; diff_tokens replaces tokens by
 * integers, lets Comparer flag what has no partner on the other side, and merges the two flag
 * arrays into one ordered list of edits. Tokens are views into the texts, so the texts must stay
 * alive and unmodified until the edits have been turned into lines.
 */
#include "git/line_diff.hpp"

#include <array>
#include <climits>
#include <unordered_map>
#include <utility>

#include "git/text.hpp"

namespace quorvane::git {
namespace {

// The recursive divide-and-conquer of Myers' paper: find the middle snake of the
// shortest edit path, then solve both halves. Marks removed and inserted elements.
class Comparer {
public:
    Comparer(const std::vector<int>& a, const std::vector<int>& b)
        : a_(a), b_(b), removed_(a.size(), 0), inserted_(b.size(), 0) {
        // Diagonal d = x - y runs from -b.size() to a.size(), and one sentinel slot is added at
        // each end. With 3 old and 2 new elements that is 8 slots: d = -3 lands on index 0 and d =
        // 4 on index 7.
        std::size_t diagonals = a.size() + b.size() + 3;
        forward_.assign(diagonals, 0);
        backward_.assign(diagonals, 0);
        offset_ = static_cast<long>(b.size()) + 1;
    }

    void run() { compare(0, static_cast<long>(a_.size()), 0, static_cast<long>(b_.size())); }
    const std::vector<char>& removed() const { return removed_; }
    const std::vector<char>& inserted() const { return inserted_; }

private:
    long& fd(long d) { return forward_[static_cast<std::size_t>(d + offset_)]; }
    long& bd(long d) { return backward_[static_cast<std::size_t>(d + offset_)]; }

    void compare(long xoff, long xlim, long yoff, long ylim) {
        // An explicit stack keeps deep recursion off the thread's stack.
        std::vector<std::array<long, 4>> work{{xoff, xlim, yoff, ylim}};
        while (!work.empty()) {
            auto [x0, x1, y0, y1] = work.back();
            work.pop_back();
            while (x0 < x1 && y0 < y1 && a_[x0] == b_[y0]) ++x0, ++y0;
            while (x1 > x0 && y1 > y0 && a_[x1 - 1] == b_[y1 - 1]) --x1, --y1;
            // With no old elements left, the rest of the new side is inserted; if both sides are
            // empty, the loop marks nothing.
            if (x0 == x1) {
                for (long y = y0; y < y1; ++y) inserted_[y] = 1;
                continue;
            }
            if (y0 == y1) {
                for (long x = x0; x < x1; ++x) removed_[x] = 1;
                continue;
            }
            auto [xm, ym] = middle_snake(x0, x1, y0, y1);
            // The halves share no elements and flags are set by absolute index, so the order of
            // solving them does not affect the result.
            work.push_back({xm, x1, ym, y1});
            work.push_back({x0, xm, y0, ym});
        }
    }

    // Searches from both corners of the box at once and returns the point where the two paths
    // meet; both sides of the box must be non-empty. For old {A} and new {B} it returns (1, 0),
    // which splits the box into one removal and one insertion.
    std::pair<long, long> middle_snake(long xoff, long xlim, long yoff, long ylim) {
        const long dmin = xoff - ylim, dmax = xlim - yoff;
        const long fmid = xoff - yoff, bmid = xlim - ylim;
        long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        // The length of the edit path has the same parity as the difference of the two sides. When
        // odd, the paths can first meet during a forward pass, otherwise during a backward one, so
        // each pass tests only its own case.
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd(fmid) = xoff;
        bd(bmid) = xlim;
        for (;;) {
            // The band widens by one diagonal at each end until it reaches the box's edge, then
            // narrows by one so the steps of 2 keep their parity. The -1 put just outside loses to
            // any x really reached.
            if (fmin > dmin) fd(--fmin - 1) = -1; else ++fmin;
            if (fmax < dmax) fd(++fmax + 1) = -1; else --fmax;
            for (long d = fmax; d >= fmin; d -= 2) {
                long tlo = fd(d - 1), thi = fd(d + 1);
                // Either a step right from d - 1 (a removal) or a step down from d + 1 (an
                // insertion), whichever gets further; a tie goes to the removal.
                long x = tlo >= thi ? tlo + 1 : thi;
                long y = x - d;
                while (x < xlim && y < ylim && a_[x] == b_[y]) ++x, ++y;
                fd(d) = x;
                if (odd && bmin <= d && d <= bmax && bd(d) <= x) return {x, y};
            }
            // Mirrors the forward pass: smaller x is further here, so the sentinel is the largest
            // value.
            if (bmin > dmin) bd(--bmin - 1) = LONG_MAX; else ++bmin;
            if (bmax < dmax) bd(++bmax + 1) = LONG_MAX; else --bmax;
            for (long d = bmax; d >= bmin; d -= 2) {
                long tlo = bd(d - 1), thi = bd(d + 1);
                long x = tlo < thi ? tlo : thi - 1;
                long y = x - d;
                while (x > xoff && y > yoff && a_[x - 1] == b_[y - 1]) --x, --y;
                bd(d) = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd(d)) return {x, y};
            }
        }
    }

    const std::vector<int>& a_;
    const std::vector<int>& b_;
    std::vector<char> removed_;
    std::vector<char> inserted_;
    std::vector<long> forward_;
    std::vector<long> backward_;
    long offset_ = 0;
};

std::string normalise_line_ends(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string strip_newline(std::string_view token) {
    while (!token.empty() && token.back() == '\n') token.remove_suffix(1);
    return std::string(token);
}

}  // namespace

std::vector<std::string_view> split_line_tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tokens keep their line end, so a last line "b" without a newline differs from "b\n". A
        // lone "\r" ends a line too.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            tokens.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size()) tokens.push_back(text.substr(start));
    return tokens;
}

std::vector<Edit> diff_tokens(const std::vector<std::string_view>& old_tokens,
                              const std::vector<std::string_view>& new_tokens) {
    std::unordered_map<std::string_view, int> ids;
    // Both sides share one map, so two ids are equal exactly when the tokens are: {"x\n", "y\n"}
    // and {"y\n", "z\n"} become {0, 1} and {1, 2}.
    auto intern = [&](const std::vector<std::string_view>& tokens) {
        std::vector<int> out;
        out.reserve(tokens.size());
        for (auto t : tokens) out.push_back(ids.try_emplace(t, static_cast<int>(ids.size())).first->second);
        return out;
    };
    std::vector<int> a = intern(old_tokens);
    std::vector<int> b = intern(new_tokens);
    Comparer comparer(a, b);
    comparer.run();
    const auto& removed = comparer.removed();
    const auto& inserted = comparer.inserted();

    std::vector<Edit> edits;
    edits.reserve(a.size() + b.size());
    std::size_t i = 0, j = 0;
    // Unflagged elements pair up in order. Within a changed stretch removals come before
    // insertions, and an insert's old_index may equal a.size(), so it is a position and not always
    // an element.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && !removed[i] && !inserted[j]) {
            edits.push_back({EditKind::equal, i++, j++});
            continue;
        }
        while (i < a.size() && removed[i]) edits.push_back({EditKind::remove, i++, j});
        while (j < b.size() && inserted[j]) edits.push_back({EditKind::insert, i, j++});
    }
    return edits;
}

FileWithChanges compare_texts(std::string path, std::string old_text, std::string new_text) {
    FileWithChanges result;
    result.path = std::move(path);
    old_text = normalise_line_ends(std::move(old_text));
    new_text = normalise_line_ends(std::move(new_text));
    if (old_text.empty() && new_text.empty()) return result;
    if (old_text.empty() || new_text.empty()) {
        bool added = old_text.empty();
        std::uint32_t number = 0;
        for (auto line : split_lines(added ? new_text : old_text)) {
            result.lines.push_back({added ? ++number : 0, std::string(line), added ? "added" : "removed"});
        }
        (added ? result.additions : result.deletions) = static_cast<std::uint32_t>(result.lines.size());
        return result;
    }
    auto old_tokens = split_line_tokens(old_text);
    auto new_tokens = split_line_tokens(new_text);
    // Numbers count lines of the new text, and removed lines carry 0. From "a\nb\n" to "a\nc\n"
    // the result is 1 a unchanged, 0 b removed, 2 c added.
    std::uint32_t counter = 1;
    for (const auto& edit : diff_tokens(old_tokens, new_tokens)) {
        switch (edit.kind) {
            case EditKind::equal:
                result.lines.push_back({counter++, strip_newline(old_tokens[edit.old_index]), "unchanged"});
                break;
            case EditKind::remove:
                result.lines.push_back({0, strip_newline(old_tokens[edit.old_index]), "removed"});
                ++result.deletions;
                break;
            case EditKind::insert:
                result.lines.push_back({counter++, strip_newline(new_tokens[edit.new_index]), "added"});
                ++result.additions;
                break;
        }
    }
    return result;
}

}  // namespace quorvane::git
