/*
 * Checks how a device folder and LIBGL_ALWAYS_SOFTWARE decide whether the web view works on the
 * CPU. One test looks at the environment variable that paint_on_cpu_without_gpu leaves behind, the
 * other at the policy that layer_drawing returns. Each row builds its own device folder and sets
 * the environment before the call, so the graphics hardware of the machine running the tests has
 * no say.
 */
#include "framework/software_painting.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/update_test_env.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::framework {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::ScopedEnv;
using quorvane::tests::TempFolder;

// A device folder holding `entries` (paths below it, created as empty files).
void make_devices(const fs::path& root, std::initializer_list<const char*> entries) {
    // The root is made even when there are no entries, so "no graphics device" means an existing
    // but empty folder.
    fs::create_directories(root);
    for (const char* entry : entries) {
        fs::create_directories((root / entry).parent_path());
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the next entry is made.
        std::ofstream(root / entry).put('\0');
    }
}

// Keeps an unset variable apart from one set to an empty value, and copies the text because a
// later change to the environment may invalidate getenv's pointer.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(SoftwarePainting, TheWebViewPaintsOnTheCpuOnlyWhereGlIsSoftware) {
    struct Case {
        const char* name;
        // The array behind each list lives as long as `cases`, because the rows are initialised in
        // place. The loop takes them by reference for the same reason: a row copied out and kept
        // longer would hold dangling pointers.
        std::initializer_list<const char*> devices;
        std::optional<std::string> always_software;
        // The painting variable's value before the call; `painting` is the value expected after
        // it, where nullopt means it must still be unset.
        std::optional<std::string> already;
        std::optional<std::string> painting;
    } cases[] = {
        {"no graphics device", {}, std::nullopt, std::nullopt, "1"},
        {"a card without a render node", {"dri/card0"}, std::nullopt, std::nullopt, "1"},
        {"a render node", {"dri/card0", "dri/renderD128"}, std::nullopt, std::nullopt, std::nullopt},
        {"an NVIDIA device", {"nvidia0", "nvidiactl"}, std::nullopt, std::nullopt, std::nullopt},
        {"Mesa asked for software GL", {"dri/renderD128"}, "true", std::nullopt, "1"},
        {"Mesa told not to", {}, "0", std::nullopt, "1"},
        {"Mesa told not to, with a render node", {"dri/renderD128"}, "0", std::nullopt, std::nullopt},
        // What the user's environment says stands.
        {"the user asks for GPU painting", {}, std::nullopt, "0", "0"},
        {"the user asks for CPU painting", {"dri/renderD128"}, std::nullopt, "1", "1"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path devices = fs::path(folder.path()) / "dev";
        make_devices(devices, c.devices);
        ScopedEnv software("LIBGL_ALWAYS_SOFTWARE", c.always_software);
        ScopedEnv painting("WEBKIT_SKIA_ENABLE_CPU_RENDERING", c.already);
        paint_on_cpu_without_gpu(devices);
        // Read while both ScopedEnv objects are still alive, so it sees what the call left.
        EXPECT_EQ(variable("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), c.painting) << c.name;
    }
}

TEST(SoftwarePainting, TheWebViewDrawsItsLayersOnTheCpuOnlyWhereGlIsSoftware) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> devices;
        std::optional<std::string> always_software;
        // nullopt means that layer_drawing names no policy, as expected where a render node or an
        // NVIDIA device exists.
        std::optional<WebKitHardwareAccelerationPolicy> drawing;
    } cases[] = {
        {"no graphics device", {}, std::nullopt, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER},
        {"a card without a render node", {"dri/card0"}, std::nullopt, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER},
        {"Mesa asked for software GL", {"dri/renderD128"}, "1", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER},
        {"a render node", {"dri/card0", "dri/renderD128"}, std::nullopt, std::nullopt},
        {"an NVIDIA device", {"nvidia0"}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path devices = fs::path(folder.path()) / "dev";
        make_devices(devices, c.devices);
        // The row for software GL uses "1" here and "true" in the painting test, so both spellings
        // are covered.
        ScopedEnv software("LIBGL_ALWAYS_SOFTWARE", c.always_software);
        EXPECT_EQ(layer_drawing(devices), c.drawing) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::framework
