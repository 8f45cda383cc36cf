#pragma once
// Calls a command through the program's dispatcher exactly as the page does,
// and waits for its reply.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "lib/command_dispatcher.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {

using Json = nlohmann::ordered_json;

struct Reply {
    bool ok = false;
    Json value;
    // The failure message (empty for a success).
    std::string error() const { return !ok && value.is_string() ? value.get<std::string>() : std::string(); }
};

inline Reply call(const std::string& command, Json args) {
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    lib::InvokeRequest request{command, std::move(args),
                               [promise](bool ok, Json value) { promise->set_value({ok, std::move(value)}); },
                               "main", {}};
    if (!lib::command_dispatcher(std::move(request))) return {false, Json("unknown command " + command)};
    return future.get();
}

// Calls the command and expects success; returns the reply's value.
inline Json call_ok(const std::string& command, Json args) {
    Reply reply = call(command, std::move(args));
    EXPECT_TRUE(reply.ok) << command << ": " << reply.value.dump();
    return reply.value;
}

// Calls the command and expects a failure; returns its message.
inline std::string call_error(const std::string& command, Json args) {
    Reply reply = call(command, std::move(args));
    EXPECT_FALSE(reply.ok) << command << " succeeded with " << reply.value.dump();
    return reply.error();
}

}  // namespace quorvane::testing
