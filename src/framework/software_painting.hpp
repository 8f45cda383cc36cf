#pragma once
// Where the machine has no graphics device, GL is Mesa's software renderer, and the web view
// painting its tiles through GL spends tens of milliseconds on every frame a list scrolls:
// painting them on the CPU costs a few. The web processes read this choice from the
// environment they inherit, so it is made before the first web view is created.
#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>

namespace quorvane::framework {

// Whether GL on this machine can only be the software renderer: `devices` (the device
// folder) holds no GPU render node (dri/renderD*) and no NVIDIA device (nvidia0), or
// LIBGL_ALWAYS_SOFTWARE asks Mesa for software GL.
bool gl_is_software(const std::filesystem::path& devices);

// Asks the web processes to paint on the CPU where `gl_is_software(devices)`, unless
// the user's environment already says how they paint (WEBKIT_SKIA_ENABLE_CPU_RENDERING).
// Call before any other thread runs: it may change the environment.
void paint_on_cpu_without_gpu(const std::filesystem::path& devices = "/dev");

// How a web view draws its layers on this machine: into one picture on the CPU (no
// acceleration) where `gl_is_software(devices)`, else WebKit's own choice (nothing).
// Composited through software GL, every frame of the window is rasterized again by Mesa on
// as many threads as the machine has cores, and those threads take the time the page itself
// needs: on two cores, frames of a scrolled list took twice as long and more.
std::optional<WebKitHardwareAccelerationPolicy> layer_drawing(const std::filesystem::path& devices = "/dev");

}  // namespace quorvane::framework
