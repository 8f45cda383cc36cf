// The localised text reader: the first byte picks the size (0xFF: unsized) and the
// version, the rest is the text.
#include <cstddef>
#include <cstdint>

#include "uasset/properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::uasset;
    if (size < 1) return 0;
    std::vector<ImportRecord> imports{{"Class", "Actor"}};
    std::vector<ExportEntry> exports(1);
    TextBudget budget(1u << 24);
    PackageContext context;
    context.names = {"None", "Table", "Key"};
    context.imports = &imports;
    context.exports = &exports;
    context.versions = {-7, (data[0] & 1) ? 522 : 500, 0};
    context.budget = &budget;
    const std::int64_t text_size = data[0] == 0xFF ? -1 : static_cast<std::int64_t>(data[0]);
    PackageReader reader(data + 1, size - 1);
    try {
        std::string text = read_ftext(reader, context, text_size, 0);
        if (text.size() > max_formatted_text_bytes + 1'000'002) __builtin_trap();
    } catch (const ParseError&) {
    }
    return 0;
}
