#pragma once
// Command calls whose outcome the test already knows.
#include <stdexcept>
#include <string>

#include "support/dispatch_call.hpp"

namespace quorvane::testing {

// The reply value of a call that must succeed.
inline lib::Json ok(const std::string& command, lib::Json args) {
    Reply reply = call(command, std::move(args));
    if (!reply.ok) throw std::runtime_error(command + " failed: " + reply.value.dump());
    return reply.value;
}

// The message of a call that must fail.
inline std::string failure(const std::string& command, lib::Json args) {
    Reply reply = call(command, std::move(args));
    if (reply.ok) throw std::runtime_error(command + " succeeded: " + reply.value.dump());
    return reply.value.get<std::string>();
}

}  // namespace quorvane::testing
