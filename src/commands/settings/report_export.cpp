/*
 * Puts a report on disk once its path and text have passed a row of checks. What the arguments
 * alone can settle comes first, then the question whether the save dialog gave this path, and the
 * disk is written last. A call refused by one of these checks therefore leaves an existing report
 * as it was.
 */
#include "commands/settings/report_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "commands/command_failure.hpp"
#include "commands/path_arguments.hpp"
#include "platform/replace_file.hpp"
#include "platform/save_dialog_choices.hpp"

namespace quorvane::commands {
namespace {

constexpr std::size_t max_report_bytes = 64ull * 1024 * 1024;
constexpr std::array<std::string_view, 6> report_extensions = {"md", "markdown", "txt", "text", "html", "htm"};

bool has_report_extension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The extension comes with its dot: "report" gives an empty one and "report." gives just ".",
    // so fewer than two characters means there is none to compare.
    if (extension.size() < 2) return false;
    extension.erase(0, 1);
    // Only ASCII letters are lowered, whatever the locale, so "Notes.HTML" is compared as "html".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return std::find(report_extensions.begin(), report_extensions.end(), extension) != report_extensions.end();
}

}  // namespace

void write_text_file(std::string path, std::string content) {
    require_no_nul(path);
    if (!has_report_extension(path))
        throw CommandFailure(fmt::format(
            "Refusing to write '{}': only text/export files (md, markdown, txt, text, html, htm) may be written", path));
    // Counted in bytes, not characters; exactly 67108864 bytes still pass.
    if (content.size() > max_report_bytes)
        throw CommandFailure("Refusing to write file: content exceeds the 64 MB limit");
    if (!platform::chosen_in_save_dialog(path))
        throw CommandFailure(
            fmt::format("Refusing to write '{}': reports are written only where you chose to save them", path));
    // Through a temporary file beside it, so a failed write never leaves half a report.
    platform::ReplaceFileOptions options;
    options.new_file_mode = 0644;
    auto written = platform::replace_file_contents(path, content, options);
    if (!written.ok()) throw CommandFailure("Failed to write file: " + written.error.message());
}

}  // namespace quorvane::commands
