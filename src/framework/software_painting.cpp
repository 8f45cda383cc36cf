/*
 * Works out from the device folder and the environment whether GL would run in software, and turns
 * the answer into an environment variable for the web processes and a drawing policy for a web
 * view. Both rest on gl_is_software, which looks again at each call.
 */
#include "framework/software_painting.hpp"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace quorvane::framework {
namespace {

constexpr const char* cpu_painting_variable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// Mesa's reading of a yes/no variable.
bool says_yes(const char* value) {
    if (!value) return false;
    std::string_view v = value;
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

bool has_render_node(const std::filesystem::path& devices) {
    std::error_code error;
    std::filesystem::directory_iterator entries(devices / "dri", error);
    // A missing or unreadable dri folder counts as having no render node, and the error code keeps
    // it from throwing.
    if (error) return false;
    for (const auto& entry : entries)
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace

bool gl_is_software(const std::filesystem::path& devices) {
    if (says_yes(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
    std::error_code error;
    return !has_render_node(devices) && !std::filesystem::exists(devices / "nvidia0", error);
}

void paint_on_cpu_without_gpu(const std::filesystem::path& devices) {
    // A variable that is set, even to an empty string, is left as it is.
    if (std::getenv(cpu_painting_variable) || !gl_is_software(devices)) return;
    ::setenv(cpu_painting_variable, "1", 0);
}

std::optional<WebKitHardwareAccelerationPolicy> layer_drawing(const std::filesystem::path& devices) {
    if (gl_is_software(devices)) return WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
    return std::nullopt;
}

}  // namespace quorvane::framework
