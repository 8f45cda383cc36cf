#pragma once
// Calls a command exactly as the page does: through the program's dispatcher,
// waiting for its reply.
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "lib/command_dispatcher.hpp"

namespace quorvane::testing {

struct Reply {
    bool ok = false;
    lib::Json value;
};

inline Reply call(const std::string& command, lib::Json args) {
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    lib::InvokeRequest request{command, std::move(args),
                               [promise](bool ok, lib::Json value) { promise->set_value({ok, std::move(value)}); },
                               "main", {}};
    if (!lib::command_dispatcher(std::move(request))) throw std::runtime_error("unknown command " + command);
    return future.get();
}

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
