// The labels of a package's exports, built from their outer chains.
#include <fmt/format.h>

#include <algorithm>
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
    std::vector<std::size_t> seen{index};
    chain.names.push_back(exports[index].objectName);
    std::int64_t outer = exports[index].outerIndex;
    while (outer != 0 && chain.names.size() < max_outer_depth) {
        if (outer < 0 || outer > static_cast<std::int64_t>(exports.size())) {
            foreign.push_back(object_ref_name(imports, exports, static_cast<std::int32_t>(outer)));
            chain.names.push_back(foreign.back());
            break;
        }
        const auto at = static_cast<std::size_t>(outer - 1);
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) break;
        seen.push_back(at);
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
    std::vector<std::string> foreign;
    foreign.reserve(exports.size());  // the chains point into it: at most one import per chain
    std::vector<Chain> chains;
    chains.reserve(exports.size());
    for (std::size_t i = 0; i < exports.size(); ++i) chains.push_back(outer_chain(exports, imports, i, foreign));

    std::vector<std::string> bases;
    bases.reserve(exports.size());
    std::unordered_map<std::string, std::size_t> uses;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        bases.push_back(joined(chains[i], chains[i].rooted && chains[i].names.size() > 1 ? 1 : 0));
        ++uses[export_label(bases[i], exports[i].className)];
    }
    for (std::size_t i = 0; i < exports.size(); ++i)
        if (uses[export_label(bases[i], exports[i].className)] > 1) bases[i] = joined(chains[i], 0);

    std::unordered_map<std::string, std::size_t> taken;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        std::string label = export_label(bases[i], exports[i].className);
        const std::size_t k = ++taken[label];
        exports[i].label = k == 1 ? std::move(label) : export_label(fmt::format("{}#{}", bases[i], k), exports[i].className);
    }
}

}  // namespace quorvane::uasset
