/*
 * Copies a style sheet through, rewriting the value after each matching property name. Each value
 * is split into entries, the entries are tested by their bare family name, and those kept are
 * joined again as written.
 */
#include "framework/font_lists.hpp"

#include <vector>

namespace quorvane::framework {
namespace {

constexpr std::string_view property_prefix = "--font-family-";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The list's entries as written, split at the commas outside quotes.
std::vector<std::string_view> entries_of(std::string_view list) {
    std::vector<std::string_view> entries;
    // Holds the quote character that opened the string, or 0 outside one, so "A, B", C splits into
    // two entries and an apostrophe inside double quotes ends nothing.
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (quote) {
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            entries.push_back(trimmed(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last entry has no comma after it; an empty list gives one empty entry.
    entries.push_back(trimmed(list.substr(start)));
    return entries;
}

// The family an entry names: a quoted name without its quotes, an unquoted one as it stands.
std::string_view family_of(std::string_view entry) {
    // The length test keeps a lone quote character from counting as a quoted name.
    if (entry.size() >= 2 && (entry.front() == '"' || entry.front() == '\'') && entry.back() == entry.front())
        return entry.substr(1, entry.size() - 2);
    return entry;
}

// For "Foo", Bar with only Bar drawable the result is " Bar". When nothing is kept the original
// text returns, spacing included.
std::string filtered(std::string_view list, const std::function<bool(std::string_view)>& drawable) {
    std::string kept;
    for (auto entry : entries_of(list)) {
        if (entry.empty() || !drawable(family_of(entry))) continue;
        if (!kept.empty()) kept += ", ";
        kept += entry;
    }
    return kept.empty() ? std::string(list) : " " + kept;
}

}  // namespace

std::string without_undrawable_families(std::string_view css,
                                        const std::function<bool(std::string_view family)>& drawable) {
    std::string out;
    out.reserve(css.size());
    std::size_t done = 0;
    // Everything before done is already in out. The value's closing ; or } is left for the next
    // append to copy.
    for (auto at = css.find(property_prefix); at != std::string_view::npos; at = css.find(property_prefix, done)) {
        const auto colon = css.find(':', at);
        const auto end = css.find_first_of(";}", colon);
        // A value without an end stops the loop, and the rest is copied unchanged below.
        if (colon == std::string_view::npos || end == std::string_view::npos) break;
        out.append(css.substr(done, colon + 1 - done));
        out += filtered(css.substr(colon + 1, end - colon - 1), drawable);
        done = end;
    }
    out.append(css.substr(done));
    return out;
}

}  // namespace quorvane::framework
