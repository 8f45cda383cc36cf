// The update address and signing key come from the environment only for a test
// build under the automation switch; a release keeps what it was built with.
#include "lib/test_update_source.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvane::lib {
namespace {

struct TestUpdateSource : ::testing::Test {
    void SetUp() override {
        ::setenv("QUORVANE_TEST_UPDATE_ENDPOINT", "https://127.0.0.1:1/{{target}}", 1);
        ::setenv("QUORVANE_TEST_UPDATE_PUBKEY", "RWQhostilekey", 1);
        config.plugin_settings["updater"] = {{"endpoints", {"https://updates.example/latest.json"}}, {"pubkey", "RWQbuilt"}};
    }
    void TearDown() override {
        ::unsetenv("QUORVANE_TEST_UPDATE_ENDPOINT");
        ::unsetenv("QUORVANE_TEST_UPDATE_PUBKEY");
    }
    framework::AppConfig config;
};

TEST_F(TestUpdateSource, AReleaseOrAPlainStartKeepsTheBuiltAddressAndKey) {
    const auto built = config.plugin_settings;
    for (auto [automation, test_build] : {std::pair{true, false}, {false, true}, {false, false}}) {
        take_test_update_source(config, automation, test_build);
        EXPECT_EQ(config.plugin_settings, built) << automation << test_build;
    }
}

TEST_F(TestUpdateSource, ATestBuildUnderAutomationTakesTheEnvironments) {
    take_test_update_source(config, true, true);
    EXPECT_EQ(config.plugin_settings["updater"]["endpoints"], nlohmann::ordered_json::array({"https://127.0.0.1:1/{{target}}"}));
    EXPECT_EQ(config.plugin_settings["updater"]["pubkey"], "RWQhostilekey");
}

}  // namespace
}  // namespace quorvane::lib
