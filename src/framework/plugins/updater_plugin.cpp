/*
 * Runs the updater commands of the page, each on a detached thread of its own. The threads share
 * one Updater, built from the configuration on first use and kept alive by the pointer each thread
 * holds. The check command replies with its result directly; the others name an update by its rid.
 * The two that download can also report progress over a channel, which is closed with an empty
 * message before the reply goes out.
 */
#include <memory>
#include <string>
#include <thread>

#include "framework/application.hpp"
#include "framework/plugin.hpp"
#include "platform/program_file.hpp"
#include "framework/updater/updater.hpp"

namespace quorvane::framework {
namespace {

constexpr std::string_view channel_prefix = "__CHANNEL__:";

updater::UpdaterSettings settings_of(const AppConfig& config) {
    updater::UpdaterSettings settings;
    // The conditional yields a temporary copy, which the const reference keeps alive until the
    // function returns.
    const auto& section = config.plugin_settings.contains("updater") ? config.plugin_settings["updater"]
                                                                     : nlohmann::ordered_json::object();
    // Only the first endpoint is read. If the list is absent or empty, or its first entry is not a
    // string, the endpoint keeps its default.
    if (section.contains("endpoints") && section["endpoints"].is_array() && !section["endpoints"].empty() &&
        section["endpoints"][0].is_string())
        settings.endpoint = section["endpoints"][0].get<std::string>();
    settings.pubkey = text_arg(section, "pubkey");
    settings.current_version = config.package.version;
    settings.program_path = platform::running_program_path();
    return settings;
}

// Reads an integer that is not negative. The JSON library may hold 7 as signed or unsigned
// depending on how the value was made, so both forms are accepted; -1, 7.5 and "7" give nothing.
std::optional<std::uint64_t> number_arg(const nlohmann::ordered_json& args, const char* key) {
    if (args.contains(key) && args[key].is_number_unsigned()) return args[key].get<std::uint64_t>();
    if (args.contains(key) && args[key].is_number_integer() && args[key].get<long long>() >= 0)
        return static_cast<std::uint64_t>(args[key].get<long long>());
    return std::nullopt;
}

// The progress channel the page passed as "onEvent", or a sink that drops messages.
updater::Updater::EventSink channel_sink(const PluginCall& call, std::shared_ptr<std::uint64_t> index) {
    std::string channel = text_arg(call.args, "onEvent");
    // An empty sink tests as false, which is how run knows that there is no channel to close.
    if (!channel.starts_with(channel_prefix) || !call.send_channel) return {};
    std::uint64_t id = 0;
    try {
        // "__CHANNEL__:12" gives id 12. stoull throws when no number follows the prefix or it does
        // not fit, and the command then goes on without progress messages.
        id = std::stoull(channel.substr(channel_prefix.size()));
    } catch (...) {
        return {};
    }
    // The counter is shared with run, which numbers the closing message: after progress messages
    // 0, 1 and 2 it sends number 3.
    return [send = call.send_channel, id, index](const nlohmann::ordered_json& message) {
        send(id, (*index)++, &message);
    };
}

class UpdaterPlugin : public Plugin {
public:
    std::string_view name() const override { return "updater"; }

    void handle(PluginCall call) override {
        // Built here because the configuration arrives with the call. No lock guards the pointer,
        // so calls to handle must not overlap.
        if (!updater_) updater_ = std::make_shared<updater::Updater>(settings_of(call.app->config()));
        const std::string& command = call.command;
        if (command != "check" && command != "download" && command != "install" && command != "download_and_install") {
            call.reply(false, "Command plugin:updater|" + command + " not found");
            return;
        }
        // The network and the disk are never waited on in the window's thread.
        std::thread([updater = updater_, call = std::move(call)]() mutable {
            // An exception that leaves a thread's function terminates the whole program, so a
            // failure is turned into a reply here.
            try {
                run(*updater, call);
            } catch (const std::exception& failure) {
                call.reply(false, std::string("The update failed: ") + failure.what());
            }
        }).detach();
    }

private:
    static void run(updater::Updater& updater, PluginCall& call) {
        if (call.command == "check") {
            auto result = updater.check();
            call.reply(result.ok, result.ok ? result.update : nlohmann::ordered_json(result.error));
            return;
        }
        auto rid = number_arg(call.args, "rid");
        if (!rid) {
            call.reply(false, "invalid args `rid` for command `" + call.command + "`");
            return;
        }
        auto index = std::make_shared<std::uint64_t>(0);
        auto events = channel_sink(call, index);
        updater::UpdaterResult result;
        // handle lets only the known commands through and check has already returned, so exactly
        // one of these three runs.
        if (call.command == "download") result = updater.download(*rid, events);
        if (call.command == "install") result = updater.install(*rid);
        if (call.command == "download_and_install") result = updater.download_and_install(*rid, events);
        // A sink exists only if the channel's id was parsed before, so parsing it again cannot
        // throw. The null pointer in place of a message marks the end of the channel.
        if (events) {
            std::string channel = text_arg(call.args, "onEvent");
            call.send_channel(std::stoull(channel.substr(channel_prefix.size())), (*index)++, nullptr);
        }
        call.reply(result.ok, result.ok ? nlohmann::ordered_json() : nlohmann::ordered_json(result.error));
    }

    std::shared_ptr<updater::Updater> updater_;
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace quorvane::framework
