#include "framework/plugin.hpp"

namespace quorvane::framework {
namespace {

// Holds the updater's place in the plug-in order; checking, downloading and
// installing updates arrive with the about page.
class UpdaterPlugin : public Plugin {
public:
    std::string_view name() const override { return "updater"; }
    void handle(PluginCall call) override { call.reply(false, "Updates are not available in this build"); }
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }

}  // namespace quorvane::framework
