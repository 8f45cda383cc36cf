/*
 * Checks the command that saves an exported report. It writes only to a path remembered from the
 * save dialog, and only when the extension, the content's size and the path itself are acceptable.
 * The tests therefore remember a path before they expect a write to work, and look for files on
 * disk after a refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop_test_env.hpp"
#include "platform/save_dialog_choices.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;
namespace fs = std::filesystem;

testing::CommandReply export_to(const fs::path& path, const std::string& content) {
    return call_command("write_text_file", {{"path", path.string()}, {"content", content}});
}

TEST(ReportExport, WritesOnlyWhereTheUserChoseInTheSaveDialog) {
    fs::path folder = testing::make_temp_dir("reports");
    fs::path chosen = folder / "Review-repo-main-2026-01-01.MD";
    fs::path elsewhere = folder / "other.md";
    platform::remember_save_dialog_choice(chosen.string());

    EXPECT_EQ(export_to(chosen, "# Review\n"), succeeded(nullptr));
    EXPECT_EQ(testing::read_text(chosen), "# Review\n");
    // A remembered choice is not used up by the first write: the same path can be written again
    // and its text is replaced.
    EXPECT_EQ(export_to(chosen, "# Again\n"), succeeded(nullptr));
    EXPECT_EQ(testing::read_text(chosen), "# Again\n");

    EXPECT_EQ(export_to(elsewhere, "x"),
              failed("Refusing to write '" + elsewhere.string() + "': reports are written only where you chose to save them"));
    EXPECT_EQ(testing::names_in(folder), std::vector<std::string>{chosen.filename().string()});
}

TEST(ReportExport, ExtensionsSizeAndNulAreCheckedBeforeTheDisk) {
    fs::path folder = testing::make_temp_dir("reports");
    // Each name is remembered as a choice, so a refusal can come only from its extension. Case
    // does not matter and only the last extension counts: report.md.sh is a .sh file, and .md is a
    // bare name with no extension at all.
    for (const char* name : {"tool.exe", "report", "report.md.sh", ".md", "notes.HTML", "a.Htm", "b.text", "c.markdown"}) {
        fs::path path = folder / name;
        platform::remember_save_dialog_choice(path.string());
        auto reply = export_to(path, "x");
        const std::string ext = path.extension().string();
        const bool allowed = ext == ".HTML" || ext == ".Htm" || ext == ".text" || ext == ".markdown";
        if (allowed) {
            EXPECT_EQ(reply, succeeded(nullptr)) << name;
        } else {
            EXPECT_EQ(reply, failed("Refusing to write '" + path.string() +
                                    "': only text/export files (md, markdown, txt, text, html, htm) may be written"))
                << name;
            EXPECT_FALSE(fs::exists(path)) << name;
        }
    }
    fs::path big = folder / "big.md";
    platform::remember_save_dialog_choice(big.string());
    // One byte over 64 MiB, which is 67,108,865 bytes.
    EXPECT_EQ(export_to(big, std::string(64 * 1024 * 1024 + 1, 'x')),
              failed("Refusing to write file: content exceeds the 64 MB limit"));
    EXPECT_FALSE(fs::exists(big));
    // This path was never remembered, yet the reply is about the NUL, so that check comes before
    // the one for the user's choice.
    std::string with_nul = big.string() + std::string("\0.md", 4);
    EXPECT_EQ(call_command("write_text_file", {{"path", with_nul}, {"content", "x"}}),
              failed("Paths cannot contain NUL characters"));
    fs::path missing_folder = folder / "gone" / "r.md";
    // Remembering the path gets the call past the checks, so the error comes from the disk; the
    // missing folder is not created for it.
    platform::remember_save_dialog_choice(missing_folder.string());
    EXPECT_TRUE(export_to(missing_folder, "x").error().starts_with("Failed to write file: ")) << export_to(missing_folder, "x");
}

}  // namespace
}  // namespace quorvane::commands
