/*
 * Supplies the non-template steps that argument decoding in the header relies on. A path argument
 * first has its byte forms turned into raw bytes and is then searched for NULs, so one hidden in a
 * byte form is caught too. Failures leave as ArgumentRejection, before the bound function runs.
 */
#include "lib/command_binding.hpp"

#include <algorithm>
#include <charconv>

#include "git/path_bytes.hpp"

namespace quorvane::lib::binding_detail {

std::string json_kind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case Json::value_t::string: return "string " + value.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
        case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
        case Json::value_t::array: return "sequence";
        case Json::value_t::object: return "map";
        default: return "value";
    }
}

// Looks at the value and one list level. Items that are not strings pass here and are left to the
// typed decoding that follows.
void refuse_nul_in_path(const Json& value) {
    auto holds_nul = [](const Json& item) {
        return item.is_string() && item.get_ref<const std::string&>().find('\0') != std::string::npos;
    };
    bool refused = holds_nul(value);
    if (value.is_array())
        for (const auto& item : value) refused = refused || holds_nul(item);
    if (refused) throw ArgumentRejection(std::string(NUL_IN_PATH));
}

std::optional<Json> paths_from_byte_forms(const Json& value) {
    auto is_form = [](const Json& item) {
        return item.is_string() && git::is_path_byte_form(item.get_ref<const std::string&>());
    };
    auto decoded = [](const Json& item) -> Json {
        auto bytes = git::path_from_byte_form(item.get_ref<const std::string&>());
        if (!bytes) throw ArgumentRejection(std::string(MALFORMED_PATH_BYTES));
        return Json(std::move(*bytes));
    };
    if (is_form(value)) return decoded(value);
    // With no byte form present nothing is copied, and the caller goes on with the original value.
    if (!value.is_array() || std::none_of(value.begin(), value.end(), is_form)) return std::nullopt;
    Json list = Json::array();
    // Order and length are kept, and plain items go through unchanged.
    for (const auto& item : value) list.push_back(is_form(item) ? decoded(item) : item);
    return list;
}

void reject_invalid(std::string_view command, std::string_view key, const std::string& reason) {
    throw ArgumentRejection("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                            "`: " + reason);
}

commands::EventChannel decode_channel(const Json& value, std::string_view key, CallContext& context) {
    constexpr std::string_view prefix = "__CHANNEL__:";
    std::uint64_t id = 0;
    bool ok = false;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.starts_with(prefix)) {
            const char* begin = text.data() + prefix.size();
            const char* end = text.data() + text.size();
            // The digits must fill the rest of the text: "__CHANNEL__:7" gives 7, while
            // "__CHANNEL__:7x" stops short of the end and is refused, as are a missing number, a
            // minus sign and a value beyond 64 bits.
            auto [ptr, ec] = std::from_chars(begin, end, id);
            ok = ec == std::errc{} && ptr == end && begin != end;
        }
    }
    if (!ok) reject_invalid(context.command, key, "invalid type: " + json_kind(value) + ", expected a channel");
    commands::EventChannel channel = context.open_channel ? context.open_channel(id) : commands::EventChannel(id, {});
    // Recorded in the call's context at once, so the channel stays listed there even when a later
    // argument is rejected.
    context.opened_channels.push_back(channel);
    return channel;
}

}  // namespace quorvane::lib::binding_detail
