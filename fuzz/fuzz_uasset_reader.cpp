// The package reader on arbitrary bytes: parse, summarise and write the summary as the
// command replies it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lib/record_json.hpp"
#include "uasset/package.hpp"
#include "uasset/summary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::uasset;
    try {
        ParsedPackage package = parse_package(std::span<const std::uint8_t>(data, size));
        quorvane::lib::JsonWriter out;
        quorvane::lib::write_json(out, build_asset_summary(package, std::string("Object0")));
        (void)nlohmann::ordered_json::parse(out.text());
    } catch (const ParseError&) {
    }
    return 0;
}
