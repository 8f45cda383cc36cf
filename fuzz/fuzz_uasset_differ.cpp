// The differ of two packages: four bytes give the length of the old side, the rest
// is the new side. A side that does not parse is absent; the reply must be valid JSON.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "uasset/json.hpp"
#include "uasset/package.hpp"

namespace {

std::optional<quorvane::uasset::ParsedPackage> side(std::span<const std::uint8_t> bytes) {
    try {
        return quorvane::uasset::parse_package(bytes);
    } catch (const quorvane::uasset::ParseError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::uasset;
    if (size < 4) return 0;
    std::size_t first = static_cast<std::size_t>(data[0]) | (static_cast<std::size_t>(data[1]) << 8) |
                        (static_cast<std::size_t>(data[2]) << 16) | (static_cast<std::size_t>(data[3]) << 24);
    std::span<const std::uint8_t> rest(data + 4, size - 4);
    first = std::min(first, rest.size());
    auto a = side(rest.subspan(0, first));
    auto b = side(rest.subspan(first));
    if (a) a->companions.push_back({"ubulk", first, 1});
    for (bool editor : {false, true}) {
        AssetDiff diff = diff_packages(a ? &*a : nullptr, b ? &*b : nullptr, std::string("Object0"), editor);
        Json reply = diff;
        (void)reply.dump(-1, ' ', false, Json::error_handler_t::strict);
    }
    return 0;
}
