/*
 * Checks the arguments of plug-in commands against a table of keys and value kinds, and turns a
 * window request into a WindowConfig. The general check finds the command's row and walks its
 * rules, stopping at the first value that does not fit. The command that creates a window takes a
 * path of its own, because its options may sit in a nested object or directly in the arguments.
 * Decoding runs that same check first, so the reads after it meet only fitting, null or absent
 * values.
 */
#include "framework/plugin_arguments.hpp"

#include <array>
#include <cmath>

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

// A new kind needs a case in both expected() and suits(); without one in suits() every value of
// that kind would be refused.
enum class Kind { text, boolean, size, whole_number, object, filters };

struct Rule {
    const char* key;
    Kind kind;
};

// The null keys that shorter lists leave behind mark the end for check_rules, so used entries must
// come first. A command with a seventh key needs a larger array.
struct CommandRules {
    std::string_view command;
    std::array<Rule, 6> rules;  // unused entries have a null key
};

// The largest window side, in pixels, a call may ask for.
constexpr double largest_size = 100000;

// These rules apply to whichever object holds the options. All six places are taken, which is why
// check_window_options tests minWidth and minHeight separately.
constexpr std::array<Rule, 6> window_options{{{"label", Kind::text},
                                              {"url", Kind::text},
                                              {"title", Kind::text},
                                              {"width", Kind::size},
                                              {"height", Kind::size},
                                              {"center", Kind::boolean}}};

// A command without a row here has only the outer shape of its arguments checked, so a new command
// that reads typed keys needs its own row.
const CommandRules command_rules[] = {
    {"plugin:window|set_focus", {{{"label", Kind::text}}}},
    {"plugin:window|set_close_warning",
     {{{"title", Kind::text}, {"message", Kind::text}, {"close", Kind::text}, {"keep", Kind::text}}}},
    {"plugin:webview|create_webview_window", {{{"options", Kind::object}}}},
    {"plugin:shell|open", {{{"path", Kind::text}}}},
    {"plugin:dialog|open",
     {{{"title", Kind::text}, {"defaultPath", Kind::text}, {"multiple", Kind::boolean}, {"directory", Kind::boolean},
       {"filters", Kind::filters}}}},
    {"plugin:dialog|save", {{{"title", Kind::text}, {"defaultPath", Kind::text}, {"filters", Kind::filters}}}},
    {"plugin:dialog|message", {{{"message", Kind::text}, {"title", Kind::text}}}},
    {"plugin:dialog|confirm", {{{"message", Kind::text}, {"title", Kind::text}}}},
    {"plugin:dialog|ask", {{{"message", Kind::text}, {"title", Kind::text}}}},
    {"plugin:updater|download", {{{"rid", Kind::whole_number}, {"onEvent", Kind::text}}}},
    {"plugin:updater|install", {{{"rid", Kind::whole_number}}}},
    {"plugin:updater|download_and_install", {{{"rid", Kind::whole_number}, {"onEvent", Kind::text}}}},
    {"plugin:process|exit", {{{"code", Kind::whole_number}}}},
};

const char* expected(Kind kind) {
    switch (kind) {
        case Kind::text: return "a text";
        case Kind::boolean: return "true or false";
        case Kind::size: return "a number from 0 to 100000";
        case Kind::whole_number: return "a whole number";
        case Kind::object: return "an object";
        case Kind::filters: return "a list of filters, each with a text `name` and a list of text `extensions`";
    }
    return "";
}

// An empty list passes.
bool texts(const Json& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value)
        if (!item.is_string()) return false;
    return true;
}

bool suits(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::text: return value.is_string();
        case Kind::boolean: return value.is_boolean();
        case Kind::size: {
            if (!value.is_number()) return false;
            double number = value.get<double>();
            // Fractions are allowed. The upper bound also keeps the later conversion to int in
            // range.
            return std::isfinite(number) && number >= 0 && number <= largest_size;
        }
        case Kind::whole_number:
            // The unsigned test has to come first: is_number_integer() is true for unsigned values
            // as well, and would let through numbers above the largest signed 64-bit value. A
            // number written with a fraction, such as 1.0, is a float and is refused.
            if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= 0x7fffffffffffffffull;
            return value.is_number_integer();
        case Kind::object: return value.is_object();
        case Kind::filters: {
            if (!value.is_array()) return false;
            for (const auto& filter : value) {
                if (!filter.is_object()) return false;
                auto name = filter.find("name");
                // A filter may leave out its name or its extensions, or give null for either; only
                // a present value of another type is refused.
                if (name != filter.end() && !name->is_null() && !name->is_string()) return false;
                auto extensions = filter.find("extensions");
                if (extensions != filter.end() && !extensions->is_null() && !texts(*extensions)) return false;
            }
            return true;
        }
    }
    return false;
}

// A width given as the text "80" inside the nested options is reported under the key
// options.width, as expected a number from 0 to 100000, found string.
std::string refusal(std::string_view command, const std::string& key, Kind kind, const Json& value) {
    return "invalid args `" + key + "` for command `" + std::string(command) + "`: expected " + expected(kind) +
           ", found " + (value.is_null() ? "null" : value.type_name());
}

// The first argument of `args` that does not suit its rule, as a message.
std::optional<std::string> check_rules(std::string_view command, const Json& args, const Rule* begin, const Rule* end,
                                       const std::string& prefix) {
    // Stops at the first null key, or at the end of the array when all places are used.
    for (const Rule* rule = begin; rule != end && rule->key; ++rule) {
        auto found = args.find(rule->key);
        if (found == args.end() || found->is_null()) continue;
        if (!suits(*found, rule->kind)) return refusal(command, prefix + rule->key, rule->kind, *found);
    }
    return std::nullopt;
}

// Null passes here as well, so both callers test for it afterwards and return before they look up
// any key.
std::optional<std::string> not_an_object(std::string_view command, const std::string& key, const Json& value) {
    if (value.is_null() || value.is_object()) return std::nullopt;
    return refusal(command, key, Kind::object, value);
}

constexpr std::string_view create_window = "plugin:webview|create_webview_window";

std::optional<std::string> check_window_options(const Json& args) {
    if (auto problem = not_an_object(create_window, "args", args)) return problem;
    if (args.is_null()) return std::nullopt;
    auto options = args.find("options");
    // A null "options" counts as absent, and the arguments themselves are then read as the
    // options.
    const bool nested = options != args.end() && !options->is_null();
    if (nested && !options->is_object()) return refusal(create_window, "options", Kind::object, *options);
    // Both forms share the rules and differ only in the prefix: a bad title is named options.title
    // when nested and title otherwise.
    const Json& chosen = nested ? *options : args;
    const std::string prefix = nested ? "options." : "";
    if (auto problem = check_rules(create_window, chosen, window_options.begin(), window_options.end(), prefix))
        return problem;
    for (const char* key : {"minWidth", "minHeight"}) {
        auto found = chosen.find(key);
        if (found != chosen.end() && !found->is_null() && !suits(*found, Kind::size))
            return refusal(create_window, prefix + key, Kind::size, *found);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_plugin_arguments(std::string_view command, const Json& args) {
    // This must come before the table lookup, whose rules look only at the top level and would
    // miss a wrongly typed label placed directly in the arguments.
    if (command == create_window) return check_window_options(args);
    if (auto problem = not_an_object(command, "args", args)) return problem;
    if (args.is_null()) return std::nullopt;
    for (const auto& entry : command_rules)
        if (entry.command == command)
            return check_rules(command, args, entry.rules.data(), entry.rules.data() + entry.rules.size(), "");
    return std::nullopt;
}

// Yields either the window or the refusal message. Null arguments give the default window.
std::variant<WindowConfig, std::string> decode_window_request(const Json& args) {
    if (auto problem = check_window_options(args)) return *problem;
    WindowConfig window;
    if (args.is_null()) return window;
    auto nested = args.find("options");
    // After the check, "options" can only be absent, null or an object, so this picks the same
    // object the check looked at.
    const Json& options = nested != args.end() && nested->is_object() ? *nested : args;
    // A null or absent key leaves the default already in the window untouched.
    auto text = [&](const char* key, std::string& into) {
        if (auto found = options.find(key); found != options.end() && found->is_string()) into = found->get<std::string>();
    };
    // The fraction is dropped, so 640.9 becomes 640. The checked range of 0 to 100000 is what
    // makes the conversion to int well defined.
    auto size = [&](const char* key, int& into) {
        if (auto found = options.find(key); found != options.end() && found->is_number())
            into = static_cast<int>(found->get<double>());
    };
    text("label", window.label);
    text("url", window.url);
    text("title", window.title);
    size("width", window.width);
    size("height", window.height);
    size("minWidth", window.min_width);
    size("minHeight", window.min_height);
    if (auto found = options.find("center"); found != options.end() && found->is_boolean()) window.center = found->get<bool>();
    return window;
}

}  // namespace quorvane::framework
