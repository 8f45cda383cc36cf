/*
 * Takes a posted text apart in stages: token, call id, nesting depth, and only then the JSON.
 * Until the id is read a bad text yields nothing, as no call could be answered; after that each
 * failure comes back with its id and a reason.
 */
#include "framework/bridge_message.hpp"

#include <charconv>

namespace quorvane::framework {

using Json = nlohmann::ordered_json;

// Counts brackets without building a stack, so kinds are not matched; the parser judges that
// later. {"a":[1]} gives 2, and with a limit of 128 the scan ends at the 129th open level.
std::size_t json_nesting_depth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<DecodedMessage> decode_bridge_message(std::string_view text, std::string_view token) {
    // The size test comes before the read at token.size(), which would otherwise lie past the end.
    if (token.empty() || text.size() <= token.size() || !text.starts_with(token) || text[token.size()] != ' ')
        return std::nullopt;
    text.remove_prefix(token.size() + 1);
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    DecodedMessage message;
    auto [end, error] = std::from_chars(text.data(), text.data() + space, message.call_id);
    // The number must fill the text up to the space: "12x" stops early, and a value beyond 64 bits
    // sets the error.
    if (error != std::errc{} || end != text.data() + space) return std::nullopt;
    std::string_view body = text.substr(space + 1);

    // Refused before parsing: copying or destroying a deep value would recurse.
    if (json_nesting_depth(body, max_nesting) > max_nesting) {
        message.failure = "The call's arguments are nested more than " + std::to_string(max_nesting) + " levels deep";
        return message;
    }
    Json parsed;
    try {
        parsed = Json::parse(body);
    } catch (const nlohmann::json::exception& problem) {
        std::string reason = problem.what();
        // Drops the library's leading "[json.exception...] " tag and keeps its plain words.
        if (auto close = reason.find("] "); reason.starts_with("[json.exception") && close != std::string::npos)
            reason.erase(0, close + 2);
        message.failure = "The call could not be read: " + reason;
        return message;
    }
    if (!parsed.is_object() || !parsed.contains("cmd") || !parsed["cmd"].is_string()) {
        message.failure = "The call could not be read: it names no command";
        return message;
    }
    if (auto sent = parsed.find("sent"); sent != parsed.end() && sent->is_number()) message.sent_ms = sent->get<double>();
    BridgeCall call;
    call.command = parsed["cmd"].get<std::string>();
    // Missing or null args leave the empty object that BridgeCall starts with.
    if (auto args = parsed.find("args"); args != parsed.end() && !args->is_null()) call.args = std::move(*args);
    message.call = std::move(call);
    return message;
}

}  // namespace quorvane::framework
