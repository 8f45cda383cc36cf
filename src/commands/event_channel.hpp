#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

namespace quorvane::commands {

// The progress channel of one call ("__CHANNEL__:<id>" in the arguments).
// Messages carry a running index from 0; close() sends the end marker with the
// next index. The sink is supplied by the host; a channel without one drops
// its messages (used by tests and by calls made outside a page).
class EventChannel {
public:
    using Sink = std::function<void(std::uint64_t index, const nlohmann::ordered_json* message)>;

    EventChannel() = default;
    EventChannel(std::uint64_t id, Sink sink) : state_(std::make_shared<State>()) {
        state_->id = id;
        state_->sink = std::move(sink);
    }

    std::uint64_t id() const { return state_ ? state_->id : 0; }

    // Sends {"event": event, "data": data}.
    void emit(const std::string& event, nlohmann::ordered_json data) {
        nlohmann::ordered_json message;
        message["event"] = event;
        message["data"] = std::move(data);
        send(message);
    }

    void send(const nlohmann::ordered_json& message) {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        if (state_->closed || !state_->sink) return;
        state_->sink(state_->next_index++, &message);
    }

    void close() {
        if (!state_) return;
        std::lock_guard lock(state_->mutex);
        if (state_->closed) return;
        state_->closed = true;
        if (state_->sink) state_->sink(state_->next_index++, nullptr);
    }

private:
    struct State {
        std::uint64_t id = 0;
        Sink sink;
        std::uint64_t next_index = 0;
        bool closed = false;
        std::mutex mutex;
    };
    std::shared_ptr<State> state_;
};

}  // namespace quorvane::commands
