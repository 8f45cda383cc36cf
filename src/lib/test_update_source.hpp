#pragma once
// Where end-to-end runs point the updater: their own server and signing key,
// named by the environment.
#include "framework/app_config.hpp"

namespace quorvane::lib {

// Sets the updater's address and key from QUORVANE_TEST_UPDATE_ENDPOINT and
// QUORVANE_TEST_UPDATE_PUBKEY, but only for a test build started with the
// automation switch; any other start keeps the configuration as built.
void take_test_update_source(framework::AppConfig& config, bool automation, bool test_build);

}  // namespace quorvane::lib
