// Every message of the page's bridge is answered: a call it cannot read gets a
// failure for its call id; text from anything else is dropped.
#include "framework/bridge_message.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::framework {
namespace {

TEST(BridgeMessage, ReadsTheCallAndRefusesWhatItCannotRead) {
    auto call = decode_bridge_message(R"(T0k 7 {"cmd":"get_repo_info","args":{"path":"/r"}})", "T0k");
    // Two layers are checked: the outer value says the text was a bridge message, the inner one
    // that its call could be read.
    ASSERT_TRUE(call && call->call);
    EXPECT_EQ(call->call_id, 7u);
    EXPECT_EQ(call->call->command, "get_repo_info");
    EXPECT_EQ(call->call->args["path"], "/r");
    EXPECT_EQ(decode_bridge_message(R"(T0k 8 {"cmd":"x"})", "T0k")->call->args, nlohmann::ordered_json::object());

    struct Case {
        std::string body;
        std::string failure_starts;
    };
    // The brackets balance, so this is well-formed JSON and only its depth can be the reason for
    // refusing it.
    std::string deep = "{\"cmd\":\"x\",\"args\":{\"path\":" + std::string(70000, '[') + std::string(70000, ']') + "}}";
    // In order: a lone surrogate, a byte that is not UTF-8, a number beyond the range of a double,
    // JSON cut short, an object without a command, an array in place of an object, and the deep
    // nesting.
    const Case cases[] = {
        {R"({"cmd":"x","args":{"path":"\ud800"}})", "The call could not be read: parse error"},
        {"{\"cmd\":\"x\",\"args\":{\"path\":\"\xff\"}}", "The call could not be read: parse error"},
        {R"({"cmd":"x","args":{"limit":1e400}})", "The call could not be read: "},
        {R"({"cmd":"x",)", "The call could not be read: "},
        {R"({"args":{}})", "The call could not be read: it names no command"},
        {R"([1])", "The call could not be read: it names no command"},
        {deep, "The call's arguments are nested more than 128 levels deep"},
    };
    for (const auto& c : cases) {
        auto message = decode_bridge_message("T0k 9 " + c.body, "T0k");
        ASSERT_TRUE(message) << c.body.substr(0, 60);
        // The id stands before the JSON, so it survives a body that cannot be read and the failure
        // still reaches the right call.
        EXPECT_EQ(message->call_id, 9u);
        EXPECT_FALSE(message->call);
        EXPECT_TRUE(message->failure.starts_with(c.failure_starts)) << message->failure;
    }
    // 128 levels in all (the message object, its arguments and 126 arrays) still pass.
    std::string deepest = std::string(126, '[') + std::string(126, ']');
    EXPECT_TRUE(decode_bridge_message("T0k 1 {\"cmd\":\"x\",\"args\":{\"a\":" + deepest + "}}", "T0k")->call);

    // These lack an id or a body, have an id that is empty or not a number, or carry another
    // token. "T0k1" and "T0kk" show that starting with the token is not enough.
    for (const char* foreign : {"", "T0k", "T0k ", "T0k x {}", "T0k  {}", "other 1 {}", "T0k1 {}", "T0kk 1 {}"})
        EXPECT_FALSE(decode_bridge_message(foreign, "T0k")) << foreign;
    // Brackets inside a string do not count: the object and the two arrays of "b" make 3.
    EXPECT_EQ(json_nesting_depth(R"({"a":"[[[{{","b":[[1]]})", 100), 3u);
}

}  // namespace
}  // namespace quorvane::framework
