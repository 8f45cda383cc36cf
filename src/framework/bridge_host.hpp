#pragma once
// The host's side of the page bridge. Every message a window's page posts comes
// here and goes through one table of host calls: the bridge's own calls (a
// reply's parts, a call asked for in parts, the question which calls the host
// still holds) and those the application adds (plug-ins, the program's
// commands) are entries of the same table, each saying how it is run. Replies
// and channel messages go back through one queue to the main thread
// (framework/main_thread_queue.hpp), looked up by window id there, so a window
// closed meanwhile simply drops them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/calls_in_flight.hpp"
#include "framework/main_thread_queue.hpp"
#include "framework/reply.hpp"
#include "framework/reply_parts.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace quorvane::framework {

// Sends message `index` of channel `channel`; a null message is the end marker. Any thread.
using ChannelSender = std::function<void(std::uint64_t channel, std::uint64_t index, const nlohmann::ordered_json* message)>;

// One call a page made, as an entry of the table takes it.
struct PageCall {
    std::uint64_t window_id = 0;
    std::string window_label;
    std::uint64_t call_id = 0;
    std::string command;
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    // Settles the call; any thread, exactly once.
    std::function<void(bool ok, Reply value)> reply;
    ChannelSender send_channel;
    // How the page asked for the reply (in parts, as text).
    PartedCall parted;
    // For the call trace: when the page sent it and how long its message was.
    std::optional<double> sent_ms;
    std::size_t message_bytes = 0;
};

struct HostCallEntry {
    // The command the entry takes, or with `prefix` the start of every command it takes.
    std::string name;
    bool prefix = false;
    // The entry answers on the main thread while the message is handled: what it
    // replies or sends before it returns goes ahead of queued bulk replies.
    bool main_thread = false;
    // The call counts as held by the host from now until its reply reaches the
    // page; one not held is failed by the page once it asks.
    bool held = true;
    // The call trace notes the call's arrival.
    bool traced = true;
    // The entry may be asked for in parts.
    bool in_parts = true;
    // Takes the call; false when it names no command the entry knows.
    std::function<bool(PageCall&)> handle;
};

class BridgeHost {
public:
    // `view_of` finds a window's web view on the main thread; nullptr once it closed.
    explicit BridgeHost(std::function<WebKitWebView*(std::uint64_t window_id)> view_of);
    BridgeHost(const BridgeHost&) = delete;
    BridgeHost& operator=(const BridgeHost&) = delete;

    // Adds an entry after those there; a command goes to the first entry that takes its name.
    void add(HostCallEntry entry);

    // The script injected into the program's pages, holding this run's token.
    std::string page_script(std::uint32_t answer_check_ms) const;

    // A message the window's page posted. Only the program's own page, in the
    // top frame, may post here; messages without this run's token are dropped.
    void receive(std::uint64_t window_id, const std::string& window_label, const std::string& text);

    // Runs `script` in the window's page after what was queued before it.
    void run_on_window(std::uint64_t window_id, std::string script);

    void forget_window(std::uint64_t window_id);

private:
    const HostCallEntry* find(const std::string& command, bool asked_in_parts) const;
    void route(PageCall call);
    bool take_in_parts(PageCall& call);
    bool answer_reply_part(PageCall& call);
    bool answer_calls_held(PageCall& call);
    void settle(std::uint64_t window_id, std::uint64_t call_id, bool ok, const Reply& value, const PartedCall& parted,
                bool urgent);
    void deliver(std::uint64_t window_id, std::uint64_t channel, std::uint64_t index,
                 const nlohmann::ordered_json* message, bool urgent);
    void queue_script(std::uint64_t window_id, std::string script, bool urgent);
    void schedule_drain();
    void run_queued_scripts();
    void evaluate(WebKitWebView* view, const MainThreadQueue::Script& script) const;
    bool trace_page_report(std::uint64_t window_id, std::string_view text) const;

    std::function<WebKitWebView*(std::uint64_t)> view_of_;
    std::thread::id main_thread_;
    std::string token_;
    std::vector<HostCallEntry> entries_;
    MainThreadQueue main_thread_scripts_;
    CallsInFlight calls_in_flight_;
    ReplyParts reply_parts_;
    std::size_t drained_bytes_ = 0;  // script bytes run since memory was last handed back
};

}  // namespace quorvane::framework
