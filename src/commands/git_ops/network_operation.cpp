#include "commands/git_ops/network_operation.hpp"

#include <algorithm>

namespace quorvane::commands {

CancelRegistry& network_operations() {
    static auto* registry = new CancelRegistry();  // never destroyed: detached tasks may run at exit
    return *registry;
}

NetworkOperation::NetworkOperation(std::optional<EventChannel> progress, std::optional<std::string> operation_id,
                                   std::optional<std::uint32_t> silence_seconds)
    : progress_(std::move(progress)), entry_(&network_operations(), std::move(operation_id)) {
    control_.cancel = entry_.signal();
    // 0 would end every run at once: one second is the shortest limit.
    if (silence_seconds) control_.silence_limit = std::chrono::seconds(std::max<std::uint32_t>(*silence_seconds, 1));
    if (progress_) {
        EventChannel channel = *progress_;
        control_.on_progress = [channel](std::string_view line) mutable {
            channel.emit("progress", std::string(line));
        };
    }
}

NetworkOperation::~NetworkOperation() {
    if (progress_) progress_->close();
}

}  // namespace quorvane::commands
