/*
 * Ends or restarts the program when the page asks for it. The arguments of the launch are stored
 * through remember_launch_arguments and handed to the program started in this one's place, so that
 * function has to run before a restart command is handled.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/plugin.hpp"
#include "platform/program_file.hpp"
#include "platform/process_image.hpp"

namespace quorvane::framework {
namespace {

std::vector<std::string>& launch_arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

class ProcessPlugin : public Plugin {
public:
    std::string_view name() const override { return "process"; }

    void handle(PluginCall call) override {
        if (call.command == "exit") {
            // A missing code, or one that is not a JSON integer (such as the string "3"), ends the
            // program with 0.
            int code = call.args.contains("code") && call.args["code"].is_number_integer() ? call.args["code"].get<int>() : 0;
            // _Exit runs no exit handlers or static destructors and need not write out stdio
            // buffers, so pending output is flushed first.
            std::fflush(nullptr);
            std::_Exit(code);
        }
        if (call.command == "restart") {
            // The program's path, not /proc/self/exe: after an update that names the replaced file.
            platform::replace_running_program(platform::running_program_path(), launch_arguments());
            call.reply(false, "The program could not be restarted");
            return;
        }
        call.reply(false, "Command plugin:process|" + call.command + " not found");
    }
};

}  // namespace

void remember_launch_arguments(int argc, char** argv) {
    launch_arguments().assign(argv, argv + argc);
}

std::unique_ptr<Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }

}  // namespace quorvane::framework
