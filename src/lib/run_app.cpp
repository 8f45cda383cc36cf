#include "lib/run_app.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>

#include "app/app_context.hpp"
#include "app/release/release_identity.hpp"
#include "commands/settings/avatar_service_setting.hpp"
#include "commands/settings/settings_files.hpp"
#include "framework/application.hpp"
#include "framework/instance_request.hpp"
#include "framework/later_starts.hpp"
#include "framework/software_painting.hpp"
#include "framework/start_message.hpp"
#include "lib/approval_asker.hpp"
#include "lib/command_dispatcher.hpp"
#include "lib/test_update_source.hpp"
#include "platform/freed_memory.hpp"
#include "platform/handed_folders.hpp"
#include "platform/known_folders.hpp"
#include "platform/private_folder.hpp"
#include "platform/single_instance.hpp"
#include "platform/sized_thread.hpp"
#include "platform/wait_limit.hpp"

#include <chrono>
#include <filesystem>

namespace quorvane::lib {
namespace {

constexpr std::size_t configuration_stack_size = 8 * 1024 * 1024;

// Program switch that lets WebKitWebDriver drive the windows (end-to-end tests).
constexpr std::string_view automation_switch = "--automation";

[[noreturn]] void fatal(const std::string& message) {
    std::fputs(message.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

// Builds the configuration on a thread of its own with an 8 MiB stack, exactly once.
framework::AppConfig build_configuration() {
    struct Job {
        std::optional<framework::AppConfig> config;
        std::string error;
    } job;
    std::string failed = platform::run_on_thread_with_stack(configuration_stack_size, [&job] {
        try {
            job.config = app::app_context(commands::stored_avatar_service());
        } catch (const std::exception& error) {
            fatal(std::string("building the application configuration failed: ") + error.what());
        }
    });
    if (!failed.empty()) fatal("unable to create thread with 8MiB stack: " + failed);
    return std::move(*job.config);
}

// How long a later start waits for the running program to take its request.
// The running program takes requests on a thread of its own from the moment it
// holds the lock, so only a program that hangs as a whole takes longer.
constexpr platform::WaitLimit handover_answer_limit{std::chrono::seconds(5)};

// The folder the program was started with: the first argument that is not a switch.
std::optional<std::string> folder_argument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.empty() || argument.starts_with("--")) continue;
        std::error_code error;
        auto absolute = std::filesystem::absolute(argument, error);
        return error ? std::string(argument) : absolute.string();
    }
    return std::nullopt;
}

// Ends a start that must not run beside the running program: said on standard
// error and in a native message, for a start from a launcher has no terminal.
[[noreturn]] void end_start(const std::string& headline, const std::string& detail) {
    std::fprintf(stderr, "quorvane: %s %s\n", headline.c_str(), detail.c_str());
    std::fflush(nullptr);
    framework::show_start_message(headline, detail);
    std::fflush(nullptr);
    std::_Exit(1);
}

// One program per settings folder: a later start hands its folder to the
// running program and ends here. The first start serves later starts from now
// on, and its own folder waits for the page like a handed one. Returns false
// when the program runs unguarded (no settings folder is known at all).
bool claim_single_instance(int argc, char** argv) {
    std::filesystem::path guarded;
    try {
        guarded = platform::application_folder();
    } catch (const platform::KnownFolderError& error) {
        std::fprintf(stderr, "quorvane: running without the single-program guard: %s\n", error.what());
        return false;
    }
    // Before any store is read: a settings folder that lets others in (left so by
    // an older run under a loose umask) is made this user's alone.
    if (auto error = platform::keep_folder_private(guarded); error && error != std::errc::no_such_file_or_directory)
        std::fprintf(stderr, "quorvane: the settings folder could not be made private: %s\n", error.message().c_str());
    const auto folder = folder_argument(argc, argv);
    auto claim = platform::claim_single_instance(guarded, framework::instance_request(folder),
                                                handover_answer_limit.stretched());
    switch (claim.role) {
        case platform::InstanceClaim::Role::first:
            if (!claim.message.empty()) std::fprintf(stderr, "quorvane: later starts cannot reach this one: %s\n", claim.message.c_str());
            if (folder) platform::hand_folder(*folder);
            if (claim.listener >= 0) framework::serve_later_starts(claim.listener);
            commands::remove_stale_settings_temporaries();
            return true;
        case platform::InstanceClaim::Role::handed_over:
            std::fflush(nullptr);
            std::_Exit(0);
        case platform::InstanceClaim::Role::no_answer:
            end_start("Quorvane is already running, but it does not answer.",
                      "It may be busy or stuck. Wait a moment and start Quorvane again, or end the running "
                      "Quorvane first. Nothing was opened.");
        case platform::InstanceClaim::Role::refused:
            end_start("Quorvane cannot make sure it runs only once.",
                      "Something other than its lock file stands in its settings folder (" + claim.message +
                          "). Remove it and start Quorvane again.");
        case platform::InstanceClaim::Role::unguarded:
            // Running anyway could make a second program writing the same settings files.
            end_start("Quorvane cannot make sure it runs only once.",
                      "Its lock can be made neither in its settings folder nor in the runtime folder (" + claim.message +
                          "). Make the settings folder writable and start Quorvane again. Nothing was started.");
    }
    return true;
}

// Hands a page's call to the program's dispatcher.
bool forward_to_dispatcher(framework::HostCall&& call) {
    InvokeRequest request;
    request.command = std::move(call.command);
    request.args = std::move(call.args);
    request.reply = std::move(call.reply);
    request.window_label = std::move(call.window_label);
    request.window_id = call.window_id;
    request.call_id = call.call_id;
    request.open_channel = [send = std::move(call.send_channel)](std::uint64_t id) {
        return commands::EventChannel(id, [send, id](std::uint64_t index, const Json* message) { send(id, index, message); });
    };
    return command_dispatcher(std::move(request));
}

}  // namespace

void run_app(int argc, char** argv) {
    platform::make_freed_memory_returnable();
    // Before any thread starts: this may set a variable the web processes inherit.
    framework::paint_on_cpu_without_gpu();
    framework::LaunchOptions options;
    for (int i = 1; i < argc; ++i)
        if (argv[i] == automation_switch) options.automation = true;
    if (const char* trace = std::getenv("QUORVANE_TRACE_STARTUP")) options.trace_startup = std::string_view(trace) == "1";
    // Test hooks of the page bridge, read only when the windows are driven by tests.
    if (options.automation) {
        if (const char* held = std::getenv("QUORVANE_TEST_UNANSWERED_COMMAND")) options.unanswered_command = held;
        if (const char* check = std::getenv("QUORVANE_TEST_ANSWER_CHECK_MS")) {
            std::uint32_t ms = 0;
            auto [end, problem] = std::from_chars(check, check + std::strlen(check), ms);
            if (problem == std::errc{} && *end == '\0' && ms >= 50) options.answer_check_ms = ms;
        }
        if (const char* flag = std::getenv("QUORVANE_TEST_FULL_DISK_FLAG"); flag && *flag)
            commands::fail_settings_writes_while(flag);
    }
    framework::remember_launch_arguments(argc, argv);
    claim_single_instance(argc, argv);
    install_approval_asker(options.automation);

    framework::Builder builder;
    builder.plugin(framework::make_shell_plugin())
        .plugin(framework::make_dialog_plugin())
        .plugin(framework::make_updater_plugin())
        .plugin(framework::make_process_plugin());
    builder.invoke_handler(forward_to_dispatcher);

    framework::AppConfig config = build_configuration();
    take_test_update_source(config, options.automation, app::is_test_build());
    std::string error;
    auto app = builder.build(std::move(config), options, error);
    if (!app) fatal("error while running the Quorvane application: " + error);
    framework::answer_later_starts_with(app.get());
    app->run();
    // Detached command tasks may still be running: end without static destructors under them.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace quorvane::lib
