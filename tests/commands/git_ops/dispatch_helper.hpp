#pragma once
// Command calls that expect success or failure, for the working-tree commands.
#include <gtest/gtest.h>

#include <string>

#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::testing {

using Json = nlohmann::ordered_json;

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
