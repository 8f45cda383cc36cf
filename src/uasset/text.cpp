// Localised texts (FText histories) rendered as one stable display text.
#include <fmt/format.h>

#include "uasset/properties.hpp"

namespace quorvane::uasset {
namespace {

// Replaces every occurrence of `needle`; the result never grows past the formatted-text
// limit (it is cut at a character boundary and marked with an ellipsis).
bool replace_all_capped(std::string& text, const std::string& needle, std::string_view replacement) {
    if (text.find(needle) == std::string::npos) return true;
    std::string out;
    std::size_t from = 0;
    while (true) {
        std::size_t hit = text.find(needle, from);
        std::string_view piece = std::string_view(text).substr(from, hit == std::string::npos ? std::string::npos : hit - from);
        out += piece;
        if (hit == std::string::npos) break;
        out += replacement;
        from = hit + needle.size();
        if (out.size() > max_formatted_text_bytes) break;
    }
    const bool fits = out.size() <= max_formatted_text_bytes;
    if (!fits) {
        std::size_t cut = max_formatted_text_bytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        out += "\xE2\x80\xA6";
    }
    text = std::move(out);
    return fits;
}

std::uint32_t read_argument_count(PackageReader& reader) {
    std::int32_t count = reader.read_i32();
    if (static_cast<std::uint32_t>(count) > 64) throw ParseError(fmt::format("implausible FText argument count {}", count));
    return static_cast<std::uint32_t>(count);
}

}  // namespace

std::string read_ftext(PackageReader& reader, const PackageContext& context, std::int64_t size, int depth) {
    if (depth >= max_text_depth) throw ParseError("FText nesting too deep");
    const std::uint64_t start = reader.position();
    reader.read_i32();  // flags
    const std::uint8_t history = reader.read_u8();
    switch (history) {
        case 0: {
            reader.read_fstring();  // namespace
            reader.read_fstring();  // key
            return quoted(reader.read_fstring());
        }
        case 1:
        case 2:
        case 3: {
            std::string pattern = read_ftext(reader, context, -1, depth + 1);
            std::uint32_t count = read_argument_count(reader);
            std::vector<std::pair<std::string, std::string>> arguments;
            arguments.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::string name = history == 2 ? std::to_string(i) : reader.read_fstring();
                arguments.emplace_back(std::move(name), read_ftext_argument(reader, context, depth));
            }
            std::string working(trim_quotes(pattern, '"'));
            for (const auto& [name, value] : arguments)
                if (!replace_all_capped(working, "{" + name + "}", trim_quotes(value, '"'))) break;
            return quoted(working);
        }
        case 11: {
            std::string table = reader.read_fname(context.names);
            std::string key = reader.read_fstring();
            return fmt::format("<stringtable {}:{}>", table, key);
        }
        case 255: {
            bool flagged = size < 0 ? context.has(Feature::TextNoneFlag)
                                    : static_cast<std::uint64_t>(size) >= reader.position() - start + 4;
            if (flagged && reader.read_i32() != 0) return quoted(reader.read_fstring());
            return "<empty text>";
        }
        default:
            throw ParseError(fmt::format("FText history type {} not decoded", static_cast<std::int8_t>(history)));
    }
}

std::string read_ftext_argument(PackageReader& reader, const PackageContext& context, int depth) {
    const std::uint8_t type = reader.read_u8();
    switch (type) {
        case 0: return std::to_string(reader.read_i64());
        case 1: return std::to_string(reader.read_u64());
        case 2: return format_float_trimmed(reader.read_f32());
        case 3: return format_float_trimmed(reader.read_f64());
        case 4: return read_ftext(reader, context, -1, depth + 1);
        case 5: reader.read_u8(); return "<gender>";
        default: throw ParseError(fmt::format("unknown FText format argument type {}", type));
    }
}

}  // namespace quorvane::uasset
