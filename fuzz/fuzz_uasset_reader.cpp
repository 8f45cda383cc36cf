// The package reader on arbitrary bytes: parse, summarise and write the summary.
#include <cstddef>
#include <cstdint>
#include <span>

#include "uasset/json.hpp"
#include "uasset/package.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::uasset;
    try {
        ParsedPackage package = parse_package(std::span<const std::uint8_t>(data, size));
        Json summary = build_asset_summary(package, std::string("Object0"));
        (void)summary.dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const ParseError&) {
    }
    return 0;
}
