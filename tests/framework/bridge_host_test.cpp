// Which entry of the host's table takes each message the page posts, and as
// what: a call asked for in parts reaches its command's entry unwrapped, the
// bridge's own calls are not commands inside it, and an entry that fails by
// throwing never takes the message path down with it.
#include "framework/bridge_host.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

// What an entry saw of one call, copied out while its handler ran so that the tests can look at it
// afterwards.
struct Taken {
    std::string entry;
    std::string command;
    Json args;
    bool in_parts = false;
    bool as_text = false;
};

// A bridge with three recording entries and no web view behind any id, so the tests judge a
// message by which entry took it, not by a reply.
struct Host {
    BridgeHost bridge{[](std::uint64_t) -> WebKitWebView* { return nullptr; }};
    std::vector<Taken> taken;
    std::string token;

    Host() {
        const std::string script = bridge.page_script(1000);
        // The 7 skips the characters of TOKEN=" itself, leaving start on the first character of
        // the token.
        const auto start = script.find("TOKEN=\"") + 7;
        token = script.substr(start, script.find('"', start) - start);
        // The order matters: the empty prefix of the last entry fits every command, so placed
        // earlier it would take those meant for the other two.
        add("hook", "held_by_hook", false);
        add("plugin", "plugin:", true);
        add("commands", "", true);
    }
    void add(std::string name, std::string command, bool prefix) {
        // The handler keeps this, so a Host must stay where it was built; name is copied because
        // the parameter is gone by the time a call arrives.
        bridge.add({.name = std::move(command), .prefix = prefix, .handle = [this, name](PageCall& call) {
                        taken.push_back({name, call.command, call.args, call.parted.asked, call.parted.as_text});
                        // The call is recorded before the throw, so the "throws" case can still
                        // check that it reached this entry.
                        if (call.command == "throws") throw std::runtime_error("broken");
                        return true;
                    }});
    }
    void post(const Json& message, const std::string& with_token = {}) {
        // A message is the token, a call id and the JSON, parted by single spaces. The id is
        // always 7 here, and an empty with_token means the real token.
        bridge.receive(1, "main", (with_token.empty() ? token : with_token) + " 7 " + message.dump());
    }
};

TEST(BridgeHost, EachMessageGoesToTheFirstEntryThatTakesItsCommand) {
    struct Case {
        std::string message;
        std::string entry;  // "" when the host answers the call itself
        std::string command;
        bool in_parts = false;
    };
    // A call in parts is matched by the command inside it, so a wrapped "plugin:dialog|open" goes
    // to the plugin entry. Without an inner command no entry sees it. Where entry is empty,
    // in_parts is not compared.
    const Case cases[] = {
        {R"({"cmd":"get_status","args":{"path":"/r"}})", "commands", "get_status"},
        {R"({"cmd":"plugin:shell|open"})", "plugin", "plugin:shell|open"},
        {R"({"cmd":"held_by_hook"})", "hook", "held_by_hook"},
        {R"({"cmd":"__calls_held__","args":{"ids":[1,2]}})", "", ""},
        {R"({"cmd":"__reply_part__","args":{"token":"t","index":0}})", "", ""},
        {R"({"cmd":"__in_parts__","args":{"cmd":"get_diff","args":{"path":"/r"},"text":true}})", "commands", "get_diff", true},
        {R"({"cmd":"__in_parts__","args":{"cmd":"plugin:dialog|open"}})", "plugin", "plugin:dialog|open", true},
        {R"({"cmd":"__in_parts__","args":{"cmd":"__calls_held__"}})", "", "", true},
        // The bridge's own reply-part and in-parts calls are no commands inside a call in parts.
        {R"({"cmd":"__in_parts__","args":{"cmd":"__reply_part__","args":{"token":"t","index":0}}})", "commands",
         "__reply_part__", true},
        {R"({"cmd":"__in_parts__","args":{"cmd":"__in_parts__"}})", "commands", "__in_parts__", true},
        {R"({"cmd":"__in_parts__","args":{"args":{}}})", "", ""},
        {R"({"cmd":"throws"})", "commands", "throws"},
    };
    for (const auto& c : cases) {
        // A new host for each case keeps earlier messages out of taken.
        Host host;
        EXPECT_NO_THROW(host.post(Json::parse(c.message)));
        if (c.entry.empty()) {
            EXPECT_TRUE(host.taken.empty()) << c.message;
            continue;
        }
        // Exactly one record also shows that a taken call goes no further: "held_by_hook" would
        // fit the catch-all entry as well.
        ASSERT_EQ(host.taken.size(), 1u) << c.message;
        EXPECT_EQ(host.taken[0].entry, c.entry) << c.message;
        EXPECT_EQ(host.taken[0].command, c.command) << c.message;
        EXPECT_EQ(host.taken[0].in_parts, c.in_parts) << c.message;
    }
}

TEST(BridgeHost, ACallInPartsReachesItsEntryWithItsOwnArgumentsAndHowItWasAsked) {
    Host host;
    host.post(Json::parse(R"({"cmd":"__in_parts__","args":{"cmd":"get_diff","args":{"path":"/r"},"text":true}})"));
    host.post(Json::parse(R"({"cmd":"__in_parts__","args":{"cmd":"get_log"}})"));
    ASSERT_EQ(host.taken.size(), 2u);
    EXPECT_EQ(host.taken[0].args, Json::parse(R"({"path":"/r"})"));
    EXPECT_TRUE(host.taken[0].as_text);
    // Arguments left out arrive as an empty object, not null, and a missing "text" counts as
    // false.
    EXPECT_EQ(host.taken[1].args, Json::object());
    EXPECT_FALSE(host.taken[1].as_text);
}

TEST(BridgeHost, AMessageWithoutThisRunsTokenReachesNoEntry) {
    Host host;
    host.post(Json::parse(R"({"cmd":"get_status"})"), "another-token");
    // This text has no token, id and body to split into; it must be dropped without throwing, as a
    // throw here would fail the test.
    host.bridge.receive(1, "main", "not a message at all");
    EXPECT_TRUE(host.taken.empty());
}

}  // namespace
}  // namespace quorvane::framework
