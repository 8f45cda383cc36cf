// Runs one command through the program's dispatcher, exactly as the page calls
// it, and prints the outcome as JSON lines on standard output:
//   {"channel": id, "index": n, "message": {...}}   one line per progress message
//   {"ok": true|false, "value": ...}                the reply, always last
// Usage: invoke_command <command> [<json arguments>]   (arguments default to {})
// Exit status: 0 reply, 1 failure reply, 2 unknown command or bad arguments.
// The page's tests use it to reach the real back-end from node.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "lib/command_dispatcher.hpp"

namespace {

std::mutex output_mutex;

void print_line(const quorvane::lib::Json& line) {
    std::lock_guard lock(output_mutex);
    std::cout << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    std::cout.flush();
}

[[noreturn]] void finish(int status) {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);  // command tasks may still be detached; skip static destructors
}

}  // namespace

int main(int argc, char** argv) {
    using quorvane::lib::Json;
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: invoke_command <command> [<json arguments>]\n";
        finish(2);
    }
    Json args = Json::object();
    if (argc == 3) {
        args = Json::parse(argv[2], nullptr, false);
        if (args.is_discarded() || !args.is_object()) {
            std::cerr << "arguments must be a JSON object\n";
            finish(2);
        }
    }
    auto promise = std::make_shared<std::promise<std::pair<bool, Json>>>();
    auto future = promise->get_future();
    quorvane::lib::InvokeRequest request{
        argv[1], std::move(args),
        [promise](bool ok, Json value) { promise->set_value({ok, std::move(value)}); }, "main",
        [](std::uint64_t id) {
            return quorvane::commands::EventChannel(id, [id](std::uint64_t index, const Json* message) {
                if (!message) return;  // the end marker: the reply line ends the output
                print_line(Json{{"channel", id}, {"index", index}, {"message", *message}});
            });
        }};
    if (!quorvane::lib::command_dispatcher(std::move(request))) {
        std::cerr << "unknown command " << argv[1] << '\n';
        finish(2);
    }
    auto [ok, value] = future.get();
    print_line(Json{{"ok", ok}, {"value", std::move(value)}});
    finish(ok ? 0 : 1);
}
