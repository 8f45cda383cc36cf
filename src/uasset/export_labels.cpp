// The labels of a package's exports, built from their outer chains.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "uasset/model.hpp"

namespace quorvane::uasset {
namespace {

// A crafted table can make outers loop or nest without end; deeper chains are cut here.
constexpr std::size_t max_outer_depth = 32;

// The names from the top-level object down to the export, as export positions; an outer
// that is an import (or out of range) ends the chain, named by its reference.
struct Chain {
    std::vector<std::string_view> names;  // outermost first
    bool rooted = false;                  // the chain ends at a top-level export
};

Chain outer_chain(const std::vector<ExportEntry>& exports, const std::vector<ImportRecord>& imports, std::size_t index,
                  std::vector<std::string>& foreign) {
    Chain chain;
    std::array<std::size_t, max_outer_depth> seen{index};
    std::size_t seen_count = 1;
    chain.names.push_back(exports[index].objectName);
    std::int64_t outer = exports[index].outerIndex;
    while (outer != 0 && chain.names.size() < max_outer_depth) {
        if (outer < 0 || outer > static_cast<std::int64_t>(exports.size())) {
            foreign.push_back(object_ref_name(imports, exports, static_cast<std::int32_t>(outer)));
            chain.names.push_back(foreign.back());
            break;
        }
        const auto at = static_cast<std::size_t>(outer - 1);
        if (std::find(seen.begin(), seen.begin() + seen_count, at) != seen.begin() + seen_count) break;
        seen[seen_count++] = at;
        chain.names.push_back(exports[at].objectName);
        outer = exports[at].outerIndex;
    }
    chain.rooted = outer == 0;
    std::reverse(chain.names.begin(), chain.names.end());
    return chain;
}

std::string joined(const Chain& chain, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < chain.names.size(); ++i) {
        if (!text.empty()) text += '.';
        text += chain.names[i];
    }
    return text;
}

}  // namespace

void label_exports(std::vector<ExportEntry>& exports, const std::vector<ImportRecord>& imports) {
    const std::size_t n = exports.size();
    std::vector<std::string> foreign;
    foreign.reserve(n);  // the chains point into it: at most one import per chain
    std::vector<Chain> chains;
    chains.reserve(n);
    for (std::size_t i = 0; i < n; ++i) chains.push_back(outer_chain(exports, imports, i, foreign));

    std::vector<std::string> bases, labels;
    bases.reserve(n);
    labels.reserve(n);
    std::vector<std::size_t> shared;
    {
        // The views point into `labels`, which neither grows nor changes while they live.
        std::unordered_map<std::string_view, std::size_t> uses;
        uses.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            bases.push_back(joined(chains[i], chains[i].rooted && chains[i].names.size() > 1 ? 1 : 0));
            labels.push_back(export_label(bases[i], exports[i].className));
            ++uses[labels[i]];
        }
        for (std::size_t i = 0; i < n; ++i)
            if (uses[labels[i]] > 1) shared.push_back(i);
    }
    for (std::size_t i : shared) {
        bases[i] = joined(chains[i], 0);
        labels[i] = export_label(bases[i], exports[i].className);
    }

    std::vector<std::size_t> rank(n);
    {
        std::unordered_map<std::string_view, std::size_t> taken;
        taken.reserve(n);
        for (std::size_t i = 0; i < n; ++i) rank[i] = ++taken[labels[i]];
    }
    for (std::size_t i = 0; i < n; ++i)
        exports[i].label = rank[i] == 1 ? std::move(labels[i])
                                        : export_label(fmt::format("{}#{}", bases[i], rank[i]), exports[i].className);
}

}  // namespace quorvane::uasset
