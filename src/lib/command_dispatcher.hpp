#pragma once
#include <functional>
#include <string>

#include "lib/command_entry.hpp"
#include "lib/worker_pool.hpp"

namespace quorvane::lib {

// Settles the page's pending call exactly once: resolve with a value or reject with one.
// A command's successful reply comes as JSON text (lib/json_writer.hpp).
using ReplyHandle = std::function<void(bool ok, framework::Reply value)>;

// One command call from a page.
struct InvokeRequest {
    std::string command;
    Json args = Json::object();
    ReplyHandle reply;
    std::string window_label;
    std::function<commands::EventChannel(std::uint64_t id)> open_channel;
    // Which window and which of its page's calls this is (for the call trace).
    std::uint64_t window_id = 0;
    std::uint64_t call_id = 0;
};

// Names are 8 to 28 characters (the longest, cancel_provider_http_request);
// anything else cannot match.
inline constexpr std::size_t shortest_command_name = 8;
inline constexpr std::size_t longest_command_name = 28;

// The exact, case-sensitive match of a name in a set of tables; nullptr when absent.
const CommandEntry* find_command(std::span<const CommandTable> tables, std::string_view name);

// Starts the named command as a task on the pool and returns true, or returns
// false (dropping the request) when no table has that name. Never runs a body itself.
bool dispatch(std::span<const CommandTable> tables, WorkerPool& pool, InvokeRequest&& request);

// The program's dispatcher: every command of the program, on the shared pool.
bool command_dispatcher(InvokeRequest&& request);

// Runs one entry in the calling thread and settles the reply (used by the task).
void run_command(const CommandEntry& entry, InvokeRequest& request);

}  // namespace quorvane::lib
