// Runs commands through the program's dispatcher, exactly as the page calls
// them, and prints the outcome as JSON lines on standard output. The page's
// tests use it to reach the real back-end from node.
//
// One command: invoke_command <command> [<json arguments>]   (arguments default to {})
//   {"channel": id, "index": n, "message": {...}}   one line per progress message
//   {"ok": true|false, "value": ...}                the reply, always last
//   Exit status: 0 reply, 1 failure reply, 2 unknown command or bad arguments.
//
// Many commands at once: invoke_command --serve
//   Reads one request a line, {"call": n, "cmd": "...", "args": {...}}, and runs each
//   as soon as it is read, so a later request (a cancel) reaches one still running.
//   Writes, tagged with the request's number:
//   {"call": n, "channel": id, "index": i, "message": {...}} or {..., "end": true}
//   {"call": n, "ok": true|false, "value": ...}   the reply
//   {"call": n, "unknown": true}                   no such command, or a request line without one
//   Ends when its standard input ends.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "lib/command_dispatcher.hpp"

namespace {

using quorvane::lib::Json;

std::mutex output_mutex;

void print_line(const Json& line) {
    std::lock_guard lock(output_mutex);
    std::cout << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    std::cout.flush();
}

[[noreturn]] void finish(int status) {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(status);  // command tasks may still be detached; skip static destructors
}

[[noreturn]] void serve() {
    std::string text;
    while (std::getline(std::cin, text)) {
        Json line = Json::parse(text, nullptr, false);
        if (!line.is_object() || !line.contains("call") || !line["call"].is_number_unsigned()) continue;
        const auto call = line["call"].get<std::uint64_t>();
        if (!line.contains("cmd") || !line["cmd"].is_string() || !line.contains("args") || !line["args"].is_object()) {
            print_line(Json{{"call", call}, {"unknown", true}});
            continue;
        }
        quorvane::lib::InvokeRequest request{
            line["cmd"].get<std::string>(), std::move(line["args"]),
            [call](bool ok, Json value) { print_line(Json{{"call", call}, {"ok", ok}, {"value", std::move(value)}}); },
            "main",
            [call](std::uint64_t id) {
                return quorvane::commands::EventChannel(id, [call, id](std::uint64_t index, const Json* message) {
                    Json out{{"call", call}, {"channel", id}, {"index", index}};
                    if (message) out["message"] = *message;
                    else out["end"] = true;
                    print_line(out);
                });
            }};
        if (!quorvane::lib::command_dispatcher(std::move(request))) print_line(Json{{"call", call}, {"unknown", true}});
    }
    finish(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--serve") serve();
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: invoke_command <command> [<json arguments>] | invoke_command --serve\n";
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
