/*
 * Rewrites numeric array indices in property paths into labels taken from the elements' contents.
 * Each round handles the first numeric index of every path, groups the rows of one element, picks
 * a label and writes the new paths, until none is left or the round limit is reached. Fallback
 * labels carry a "#" so that later rounds do not take them for numbers; it is stripped at the end,
 * before the rows go back into a map.
 */
#pragma once
// The array relabelling as it was first written: every row's first numeric index found
// and all members sorted as one list in each round, then all rows sorted again. Kept as
// the reference the faster relabelling must match on any property map.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "uasset/differ.hpp"

namespace quorvane::uasset::testing::reference {

// The order is a priority: an element with both a VarName and a Name row is labelled by VarName.
constexpr std::array<std::string_view, 8> element_identity_fields{
    "VarName", "Name", "PropertyName", "ObjectName", "ComponentPropertyName", "FunctionName", "MemberName", "VariableName"};

struct NumericIndex {
    std::size_t open = std::string::npos;  // position of "["
    std::size_t close = 0;                 // position after "]"
    std::uint64_t value = 0;
};

// Accepts only digits enclosed in brackets and skips "[]", "[x]", "[#3]" and an unclosed "[3". For
// "A[x]/B[12]/C" it returns open 6, close 10 and value 12. Without a match, open stays npos.
inline NumericIndex first_numeric_index(const std::string& path) {
    for (std::size_t i = path.find('['); i != std::string::npos; i = path.find('[', i + 1)) {
        std::size_t j = i + 1;
        std::uint64_t value = 0;
        while (j < path.size() && path[j] >= '0' && path[j] <= '9') {
            auto digit = static_cast<std::uint64_t>(path[j] - '0');
            // Tests before multiplying, so an overlong number sticks at the maximum instead of
            // wrapping. All such indices then count as equal, just as "[01]" and "[1]" do.
            value = value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10 ? std::numeric_limits<std::uint64_t>::max()
                                                                                     : value * 10 + digit;
            ++j;
        }
        if (j > i + 1 && j < path.size() && path[j] == ']') return {i, j + 1, value};
    }
    return {};
}

inline PropertyMap rekey_array_elements(PropertyMap properties) {
    // The rows are taken out of the map as nodes, so that relabelling moves no text.
    std::vector<PropertyMap::node_type> rows;
    rows.reserve(properties.size());
    while (!properties.empty()) rows.push_back(properties.extract(properties.begin()));
    struct Member {
        // A view into the row's key, valid only until the keys are replaced at the end of the
        // round.
        std::string_view prefix;
        std::uint64_t index;
        std::size_t row;
        // Brings the rows of one array together, and within it those of one element. Indices
        // compare as numbers, so 2 comes before 10.
        bool operator<(const Member& o) const {
            if (int c = prefix.compare(o.prefix)) return c < 0;
            if (index != o.index) return index < o.index;
            return row < o.row;
        }
    };
    std::vector<NumericIndex> found(rows.size());
    std::vector<Member> members;
    std::vector<std::string> renamed;
    // A path with more numeric indices than there are rounds keeps the remaining ones.
    for (int round = 0; round < max_rekey_rounds; ++round) {
        members.clear();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            found[i] = first_numeric_index(rows[i].key());
            if (found[i].open != std::string::npos)
                members.push_back({std::string_view(rows[i].key()).substr(0, found[i].open), found[i].value, i});
        }
        if (members.empty()) break;
        std::sort(members.begin(), members.end());
        renamed.assign(rows.size(), std::string());
        auto rest_of = [&](std::size_t m) { return std::string_view(rows[m].key()).substr(found[m].close); };
        std::unordered_map<std::string, std::uint64_t> seen;
        for (std::size_t begin = 0; begin < members.size();) {
            const std::string_view prefix = members[begin].prefix;
            const std::uint64_t index = members[begin].index;
            std::size_t end = begin;
            while (end < members.size() && members[end].prefix == prefix && members[end].index == index) ++end;
            // Repeats are counted per array; sorting has put all members with one prefix side by
            // side, so a changed prefix means the previous array is finished.
            if (begin == 0 || members[begin - 1].prefix != prefix) seen.clear();  // a new array
            std::string label;
            for (auto field : element_identity_fields) {
                for (std::size_t k = begin; k < end && label.empty(); ++k) {
                    std::string_view rest = rest_of(members[k].row);
                    // The field must be the whole rest of the path: "/Name" counts, "/In/Name"
                    // does not.
                    if (rest.size() == field.size() + 1 && rest[0] == '/' && rest.substr(1) == field) {
                        label = sanitize_path_label(rows[members[k].row].mapped());
                        // An identity field whose label comes out empty still ends the search, and
                        // the index is used instead.
                        if (label.empty()) label = fmt::format("#{}", index);
                    }
                }
                if (!label.empty()) break;
            }
            if (label.empty()) {
                // An element that is a single plain value is labelled by that value after "=".
                if (end - begin == 1 && rest_of(members[begin].row).empty())
                    label = "=" + sanitize_path_label(rows[members[begin].row].mapped());
                else
                    label = fmt::format("#{}", index);
            }
            // The first element with a label keeps it, and the next ones become "Foo#2", "Foo#3"
            // in index order.
            if (std::uint64_t count = ++seen[label]; count > 1) label = fmt::format("{}#{}", label, count);
            for (std::size_t k = begin; k < end; ++k) {
                std::size_t m = members[k].row;
                std::string_view rest = rest_of(m);
                std::string& path = renamed[m];
                path.reserve(prefix.size() + label.size() + 2 + rest.size());
                path.append(prefix).append("[").append(label).append("]").append(rest);
            }
            begin = end;
        }
        // Keys change only now, since the prefixes and rests used above are views into them.
        for (const auto& member : members) rows[member.row].key() = std::move(renamed[member.row]);
    }
    for (auto& row : rows) {
        std::string& path = row.key();
        // Removes one "#" per bracket, turning "[#3]" back into "[3]". A name that already
        // contained "[#" loses it too.
        for (std::size_t at = path.find("[#"); at != std::string::npos; at = path.find("[#", at + 1)) path.erase(at + 1, 1);
    }
    // Back into one map in path order; of two rows with one path the later one stands.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.key() < y.key(); });
    // When a path is already present, the node insert returns the existing entry and leaves row
    // holding its node, which is how the loop detects a collision.
    PropertyMap result;
    for (auto& row : rows) {
        auto at = result.insert(result.end(), std::move(row));
        if (row) at->second = std::move(row.mapped());  // the path was taken: the later value stands
    }
    return result;
}

}  // namespace quorvane::uasset::testing::reference
