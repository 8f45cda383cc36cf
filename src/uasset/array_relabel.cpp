// Relabelling array elements by identity, so that an element inserted at the front of an
// array does not show as every later element changed.
//
// Each round relabels the first numeric index "[n]" of every path: the elements sharing
// what comes before it form an array, and an element is named by the value of its first
// identity field, by its own value when it is a single row, or else by its position
// ("#n", turned back into "[n]" at the end); repeated names get "#2", "#3", ... Nested
// arrays take one round per level.
//
// Every change of a path happens after one of its "[", so the part of a path up to its
// first "[" never changes. The rows sharing that part are next to each other in path
// order and hold every element of the arrays they belong to, so each such run is
// relabelled and sorted again on its own, and the runs stay in order between them.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "uasset/differ.hpp"

namespace quorvane::uasset {
namespace {

constexpr std::array<std::string_view, 8> element_identity_fields{
    "VarName", "Name", "PropertyName", "ObjectName", "ComponentPropertyName", "FunctionName", "MemberName", "VariableName"};
constexpr std::size_t no_field = element_identity_fields.size();

using Row = PropertyMap::node_type;

// The first "[digits]" of a path at or after `from`.
struct NumericIndex {
    std::size_t open = std::string::npos;  // position of "["
    std::size_t close = 0;                 // position after "]"
    std::uint64_t value = 0;
};

NumericIndex numeric_index_from(const std::string& path, std::size_t from) {
    for (std::size_t i = path.find('[', from); i != std::string::npos; i = path.find('[', i + 1)) {
        std::size_t j = i + 1;
        std::uint64_t value = 0;
        while (j < path.size() && path[j] >= '0' && path[j] <= '9') {
            auto digit = static_cast<std::uint64_t>(path[j] - '0');
            value = value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10 ? std::numeric_limits<std::uint64_t>::max()
                                                                                     : value * 10 + digit;
            ++j;
        }
        if (j > i + 1 && j < path.size() && path[j] == ']') return {i, j + 1, value};
    }
    return {};
}

// The identity field a path ends in after its index ("/Name", ...), or no_field.
std::size_t identity_field_of(std::string_view rest) {
    if (rest.size() < 2 || rest[0] != '/') return no_field;
    rest.remove_prefix(1);
    for (std::size_t f = 0; f < element_identity_fields.size(); ++f)
        if (rest == element_identity_fields[f]) return f;
    return no_field;
}

std::string position_label(std::uint64_t index) { return fmt::format("#{}", index); }

// Relabels runs of rows sharing the part of their paths up to the first "[", one after
// the other, reusing its lists.
class RunRelabeller {
public:
    explicit RunRelabeller(std::vector<Row>& rows) : rows_(rows) {}

    // Rows [begin, end), whose first "[" is the last character of their first `head` ones.
    void relabel(std::size_t begin, std::size_t end, std::size_t head) {
        begin_ = begin;
        size_ = end - begin;
        head_ = head;
        search_from_.assign(size_, head_ - 1);
        for (int round = 0; round < max_rekey_rounds; ++round) {
            if (!find_members()) break;
            order_members();
            for (std::size_t b = 0; b < members_.size();) {
                std::size_t e = b + 1;
                while (e < members_.size() && members_[e].array == members_[b].array) ++e;
                relabel_array(b, e);
                b = e;
            }
        }
        for (std::size_t k = 0; k < size_; ++k) {
            std::string& path = key(k);
            for (std::size_t at = path.find("[#", head_ - 1); at != std::string::npos; at = path.find("[#", at + 1))
                path.erase(at + 1, 1);
        }
        // The run's paths all begin with the same head, so they compare from there on. Of two
        // rows with one path the later stays later.
        auto first = rows_.begin() + static_cast<std::ptrdiff_t>(begin_);
        auto last = first + static_cast<std::ptrdiff_t>(size_);
        auto less = [head](const Row& x, const Row& y) {
            return std::string_view(x.key()).substr(head) < std::string_view(y.key()).substr(head);
        };
        if (!std::is_sorted(first, last, less)) std::stable_sort(first, last, less);
    }

private:
    struct Member {
        std::size_t row;  // within the run
        std::size_t open, close;
        std::uint64_t index;
        std::size_t array = 0;  // members with one prefix share it
    };

    std::string& key(std::size_t k) { return rows_[begin_ + k].key(); }
    std::string_view prefix(const Member& m) { return std::string_view(key(m.row)).substr(0, m.open); }
    std::string_view rest(const Member& m) { return std::string_view(key(m.row)).substr(m.close); }

    bool find_members() {
        members_.clear();
        for (std::size_t k = 0; k < size_; ++k) {
            if (search_from_[k] == std::string::npos) continue;
            NumericIndex found = numeric_index_from(key(k), search_from_[k]);
            if (found.open == std::string::npos) {
                search_from_[k] = std::string::npos;  // nothing left to relabel
                continue;
            }
            members_.push_back({k, found.open, found.close, found.value});
        }
        return !members_.empty();
    }

    // By prefix, then index, then row, and each prefix numbered.
    void order_members() {
        const std::string_view first = prefix(members_.front());
        const bool one_prefix = std::all_of(members_.begin(), members_.end(), [&](const Member& m) {
            return m.open == members_.front().open && prefix(m) == first;
        });
        if (one_prefix) {
            std::sort(members_.begin(), members_.end(), [](const Member& x, const Member& y) {
                return x.index != y.index ? x.index < y.index : x.row < y.row;
            });
            return;
        }
        std::sort(members_.begin(), members_.end(), [this](const Member& x, const Member& y) {
            if (int c = prefix(x).compare(prefix(y))) return c < 0;
            return x.index != y.index ? x.index < y.index : x.row < y.row;
        });
        for (std::size_t i = 1; i < members_.size(); ++i)
            members_[i].array = members_[i - 1].array + (prefix(members_[i]) != prefix(members_[i - 1]) ? 1 : 0);
    }

    // The label of the element made of members [b, e), before repeats are counted.
    std::string element_label(std::size_t b, std::size_t e) {
        std::size_t best = no_field, best_member = b;
        for (std::size_t i = b; i < e; ++i) {
            std::size_t field = identity_field_of(rest(members_[i]));
            if (field < best) best = field, best_member = i;
        }
        if (best != no_field) {
            std::string label = sanitize_path_label(rows_[begin_ + members_[best_member].row].mapped());
            return label.empty() ? position_label(members_[b].index) : label;
        }
        if (e - b == 1 && rest(members_[b]).empty()) {
            std::string label = "=";
            label += sanitize_path_label(rows_[begin_ + members_[b].row].mapped());
            return label;
        }
        return position_label(members_[b].index);
    }

    // Members [b, e) share one prefix: one array.
    void relabel_array(std::size_t b, std::size_t e) {
        element_ends_.clear();
        labels_.clear();
        for (std::size_t i = b; i < e;) {
            std::size_t j = i + 1;
            while (j < e && members_[j].index == members_[i].index) ++j;
            labels_.push_back(element_label(i, j));
            element_ends_.push_back(j);
            i = j;
        }
        count_repeats();
        std::size_t i = b;
        for (std::size_t g = 0; g < labels_.size(); ++g) {
            for (; i < element_ends_[g]; ++i) {
                Member& m = members_[i];
                std::string& path = key(m.row);
                path.replace(m.open + 1, m.close - m.open - 2, labels_[g]);
                search_from_[m.row] = m.open + labels_[g].size() + 2;
            }
        }
    }

    // The n-th element (in index order) of an array to bear a label gets "#n" after it, from 2 on.
    void count_repeats() {
        if (labels_.size() < 2) return;
        order_.resize(labels_.size());
        for (std::size_t g = 0; g < order_.size(); ++g) order_[g] = g;
        std::sort(order_.begin(), order_.end(), [this](std::size_t x, std::size_t y) {
            if (int c = labels_[x].compare(labels_[y])) return c < 0;
            return x < y;
        });
        repeats_.assign(labels_.size(), 1);
        for (std::size_t i = 1; i < order_.size(); ++i)
            if (labels_[order_[i]] == labels_[order_[i - 1]]) repeats_[order_[i]] = repeats_[order_[i - 1]] + 1;
        for (std::size_t g = 0; g < labels_.size(); ++g)
            if (repeats_[g] > 1) labels_[g] += fmt::format("#{}", repeats_[g]);
    }

    std::vector<Row>& rows_;
    std::size_t begin_ = 0, size_ = 0, head_ = 0;
    std::vector<std::size_t> search_from_;
    std::vector<Member> members_;
    std::vector<std::string> labels_;
    std::vector<std::size_t> element_ends_, order_;
    std::vector<std::uint64_t> repeats_;
};

}  // namespace

std::vector<PropertyMap::node_type> relabelled_rows(PropertyMap properties) {
    // The rows are taken out of the map as nodes, so that relabelling moves no text.
    std::vector<Row> rows;
    rows.reserve(properties.size());
    while (!properties.empty()) rows.push_back(properties.extract(properties.begin()));

    RunRelabeller relabeller(rows);
    for (std::size_t begin = 0; begin < rows.size();) {
        const std::string& first = rows[begin].key();
        const std::size_t bracket = first.find('[');
        std::size_t end = begin + 1;
        if (bracket != std::string::npos) {
            const std::string_view head(first.data(), bracket + 1);
            while (end < rows.size() && std::string_view(rows[end].key()).starts_with(head)) ++end;
            relabeller.relabel(begin, end, bracket + 1);
        }
        begin = end;
    }
    return rows;
}

PropertyMap rekey_array_elements(PropertyMap properties) {
    // Back into one map in path order; of two rows with one path the later one stands.
    PropertyMap result;
    for (auto& row : relabelled_rows(std::move(properties))) {
        auto at = result.insert(result.end(), std::move(row));
        if (row) at->second = std::move(row.mapped());  // the path was taken: the later value stands
    }
    return result;
}

}  // namespace quorvane::uasset
