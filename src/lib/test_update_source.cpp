/*
 * Overrides the updater's plugin settings from the environment, before the application is built
 * from them.
 */
#include "lib/test_update_source.hpp"

#include <cstdlib>

namespace quorvane::lib {

void take_test_update_source(framework::AppConfig& config, bool automation, bool test_build) {
    if (!automation || !test_build) return;
    auto& updater = config.plugin_settings["updater"];
    // A set endpoint replaces the whole list; unset or empty keeps the configured one.
    if (const char* endpoint = std::getenv("QUORVANE_TEST_UPDATE_ENDPOINT"); endpoint && *endpoint)
        updater["endpoints"] = nlohmann::ordered_json::array({endpoint});
    if (const char* pubkey = std::getenv("QUORVANE_TEST_UPDATE_PUBKEY"); pubkey && *pubkey) updater["pubkey"] = pubkey;
}

}  // namespace quorvane::lib
