#pragma once
// Calls a command exactly as the page does: through the program's dispatcher,
// waiting for its reply. call_ok and call_error are the command tests' pair of
// calls whose outcome the test already knows.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <ostream>
#include <string>

#include "lib/command_dispatcher.hpp"

namespace quorvane::testing {

struct CommandReply {
    bool ok = false;
    lib::Json value;

    // The failure message (empty for a success).
    std::string error() const { return !ok && value.is_string() ? value.get<std::string>() : std::string(); }
    bool operator==(const CommandReply&) const = default;
};

inline CommandReply succeeded(lib::Json value) { return {true, std::move(value)}; }
inline CommandReply failed(std::string message) { return {false, lib::Json(std::move(message))}; }

inline std::ostream& operator<<(std::ostream& out, const CommandReply& reply) {
    return out << (reply.ok ? "ok " : "failed ") << reply.value.dump();
}

// Fails the test (and replies a failure) when the name is unknown.
inline CommandReply call_command(const std::string& name, lib::Json args = lib::Json::object()) {
    auto promise = std::make_shared<std::promise<CommandReply>>();
    auto future = promise->get_future();
    lib::InvokeRequest request{name, std::move(args),
                               [promise](bool ok, lib::Json value) { promise->set_value({ok, std::move(value)}); },
                               "main", {}};
    if (!lib::command_dispatcher(std::move(request))) {
        ADD_FAILURE() << "unknown command " << name;
        return failed("unknown command " + name);
    }
    return future.get();
}

using Reply = CommandReply;
using Json = lib::Json;
inline Reply call(const std::string& command, lib::Json args) { return call_command(command, std::move(args)); }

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
