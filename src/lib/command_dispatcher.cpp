/*
 * Finds the command a page asks for by name and runs it as a pool task, so the calling thread only
 * searches the tables and posts. The program's tables and the shared pool go into dispatch, which
 * gets an entry from find_command and moves the request into a task. That task calls run_command,
 * and the outcome goes back through the request's reply.
 */
#include "lib/command_dispatcher.hpp"

#include <exception>
#include <memory>

#include "framework/call_trace.hpp"
#include "lib/command_binding.hpp"
#include "lib/command_table.hpp"

namespace quorvane::lib {

const CommandEntry* find_command(std::span<const CommandTable> tables, std::string_view name) {
    // Both bounds are inclusive: 8 and 28 characters go on to the scan, while an empty name or one
    // of 7 ends here.
    if (name.size() < shortest_command_name || name.size() > longest_command_name) return nullptr;
    for (const auto& table : tables)
        for (const auto& entry : table)
            if (entry.name == name) return &entry;
    return nullptr;
}

void run_command(const CommandEntry& entry, InvokeRequest& request) {
    CallContext context{entry.name, request.window_label, request.open_channel, {}};
    framework::trace_call(request.window_id, request.call_id, "command-started", entry.name);
    bool ok = false;
    framework::Reply value;
    try {
        value = entry.run(request.args, context);
        // Skipped when run throws, so ok stays false and the reply rejects with the text set by a
        // handler.
        ok = true;
    } catch (const std::exception& error) {
        value = Json(error.what());
    } catch (...) {
        value = Json("The command " + std::string(entry.name) + " failed unexpectedly");
    }
    // Reached after a failure too, as both handlers fall through. The channels close before the
    // reply settles the call.
    for (auto& channel : context.opened_channels) channel.close();
    framework::trace_call(request.window_id, request.call_id, "command-ended", ok ? "ok" : "failed");
    if (request.reply) request.reply(ok, std::move(value));
}

bool dispatch(std::span<const CommandTable> tables, WorkerPool& pool, InvokeRequest&& request) {
    const CommandEntry* entry = find_command(tables, request.command);
    // The request has not been moved from and its reply not called, so settling an unknown name is
    // left to the caller.
    if (!entry) return false;
    auto owned = std::make_shared<InvokeRequest>(std::move(request));
    // The task holds a bare pointer to the entry, so the tables must outlive it. Sharing the
    // request keeps it alive until the task is gone.
    pool.post([entry, owned] { run_command(*entry, *owned); });
    return true;
}

bool command_dispatcher(InvokeRequest&& request) {
    return dispatch(program_command_tables(), WorkerPool::shared(), std::move(request));
}

}  // namespace quorvane::lib
