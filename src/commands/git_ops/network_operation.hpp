#pragma once
// What the page gives a network command (fetch, pull, push, LFS pull): a
// progress channel, the id its Cancel names, and the silence limit in seconds.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/ai/cancel_registry.hpp"
#include "commands/event_channel.hpp"
#include "git/network.hpp"

namespace quorvane::commands {

// The network operations the page may cancel by their id.
CancelRegistry& network_operations();

// One running network command: registered under its id for its lifetime, its
// progress sent as {"event": "progress", "data": line} on the channel.
class NetworkOperation {
public:
    NetworkOperation(std::optional<EventChannel> progress, std::optional<std::string> operation_id,
                     std::optional<std::uint32_t> silence_seconds);
    ~NetworkOperation();
    NetworkOperation(const NetworkOperation&) = delete;
    NetworkOperation& operator=(const NetworkOperation&) = delete;

    const git::NetworkControl& control() const { return control_; }

private:
    std::optional<EventChannel> progress_;
    CancelRegistry::Entry entry_;
    git::NetworkControl control_;
};

}  // namespace quorvane::commands
