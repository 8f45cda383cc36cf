// Plug-in arguments of the wrong type are refused with a message naming the
// argument, before any plug-in reads them.
#include "framework/plugin_arguments.hpp"

#include <gtest/gtest.h>

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

// The command name is also part of every refusal message, so tail below has to repeat it exactly.
constexpr const char* create_window = "plugin:webview|create_webview_window";

TEST(PluginArguments, WindowOptionsOfTheWrongShapeAreRefusedByName) {
    const std::string prefix = "invalid args `";
    const std::string tail = "` for command `plugin:webview|create_webview_window`: expected ";
    // In these braces a list whose elements are all pairs starting with a text becomes a JSON
    // object, while an empty array has to be spelled out. The width and minHeight cases are
    // numbers, so it is the range that refuses them, though the message still ends in "found
    // number". A nested argument is named by its path, such as options.label, and a wrong top
    // level is named args.
    const struct {
        Json args;
        std::string message;
    } cases[] = {
        {{{"options", {{"label", 5}}}}, prefix + "options.label" + tail + "a text, found number"},
        {{{"options", Json::array()}}, prefix + "options" + tail + "an object, found array"},
        {{{"options", "x"}}, prefix + "options" + tail + "an object, found string"},
        {{{"options", {{"label", "w"}, {"center", "yes"}}}}, prefix + "options.center" + tail + "true or false, found string"},
        {{{"options", {{"label", "w"}, {"width", 1e300}}}}, prefix + "options.width" + tail + "a number from 0 to 100000, found number"},
        {{{"options", {{"label", "w"}, {"minHeight", -1}}}}, prefix + "options.minHeight" + tail + "a number from 0 to 100000, found number"},
        {{{"label", true}}, prefix + "label" + tail + "a text, found boolean"},
        {Json::array({1}), prefix + "args" + tail + "an object, found array"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(check_plugin_arguments(create_window, c.args), c.message) << c.args.dump();
        // The check and the decoder must refuse with the same words. The ASSERT protects std::get,
        // which throws if the decoder returned a window instead of a message.
        auto decoded = decode_window_request(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.args.dump();
        EXPECT_EQ(std::get<std::string>(decoded), c.message);
    }
}

TEST(PluginArguments, NullStandsForAnAbsentValueAndGoodOptionsAreRead) {
    auto decoded = decode_window_request(
        {{"options", {{"label", "bp"}, {"title", nullptr}, {"url", "graph.html"}, {"width", 1200.7}, {"center", true}}}});
    // The message is read only when the assertion fails, and then the variant holds the text.
    ASSERT_TRUE(std::holds_alternative<WindowConfig>(decoded)) << std::get<std::string>(decoded);
    const auto& window = std::get<WindowConfig>(decoded);
    EXPECT_EQ(window.label, "bp");
    // The null title is accepted and reads as empty, where a number would have been refused.
    EXPECT_EQ(window.title, "");
    EXPECT_EQ(window.url, "graph.html");
    // The fraction is dropped, not rounded: 1200.7 gives 1200.
    EXPECT_EQ(window.width, 1200);
    // Height was not given, so it is compared with the default of WindowConfig and not with a
    // number repeated here.
    EXPECT_EQ(window.height, WindowConfig{}.height);
    EXPECT_TRUE(window.center);
}

TEST(PluginArguments, EachPluginCommandChecksTheArgumentsItReads) {
    // A message of nullopt means the arguments are accepted. A rid of -0.5 is a number but not a
    // whole one, and the exit code "1" is not converted from text. The bad extension inside a
    // filter is reported against filters as a whole. For the version command a text is refused,
    // while null passes as no arguments.
    const struct {
        const char* command;
        Json args;
        std::optional<std::string> message;
    } cases[] = {
        {"plugin:window|set_focus", {{"label", 3}}, "invalid args `label` for command `plugin:window|set_focus`: expected a text, found number"},
        {"plugin:shell|open", {{"path", Json::object()}}, "invalid args `path` for command `plugin:shell|open`: expected a text, found object"},
        {"plugin:dialog|open", {{"filters", {{{"name", "A"}, {"extensions", {1}}}}}}, "invalid args `filters` for command `plugin:dialog|open`: expected a list of filters, each with a text `name` and a list of text `extensions`, found array"},
        {"plugin:dialog|save", {{"defaultPath", "/tmp/r.md"}, {"filters", {{{"name", "Markdown"}, {"extensions", {"md"}}}}}}, std::nullopt},
        {"plugin:dialog|message", {{"message", Json::array()}}, "invalid args `message` for command `plugin:dialog|message`: expected a text, found array"},
        {"plugin:updater|download", {{"rid", -0.5}}, "invalid args `rid` for command `plugin:updater|download`: expected a whole number, found number"},
        {"plugin:updater|install", {{"rid", 3}}, std::nullopt},
        {"plugin:process|exit", {{"code", "1"}}, "invalid args `code` for command `plugin:process|exit`: expected a whole number, found string"},
        {"plugin:app|version", "text", "invalid args `args` for command `plugin:app|version`: expected an object, found string"},
        {"plugin:app|version", nullptr, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(check_plugin_arguments(c.command, c.args), c.message) << c.command << " " << c.args.dump();
}

}  // namespace
}  // namespace quorvane::framework
