// The launch rules of both platforms, as plain data: the Windows ones are kept
// here so that a Windows build only swaps the process and bus code.
#include <gtest/gtest.h>

#include "platform/detached_launch.hpp"
#include "platform/editor_launch.hpp"
#include "platform/file_manager.hpp"
#include "platform/path_lookup.hpp"
#include "platform/terminal_launch.hpp"

namespace quorvane::platform {
namespace {

// The program is quoted in each case, an argument only when it is empty or holds a space or tab.
// Backslashes are doubled only where a quote follows them.
TEST(WindowsRules, CommandLineQuotesLikeTheStandardConvention) {
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{}, R"("cmd")"},
        {{"/c", "code", "C:\\repo\\a.txt"}, R"("cmd" /c code C:\repo\a.txt)"},
        {{"Set-Location 'C:\\my repo'"}, R"("cmd" "Set-Location 'C:\my repo'")"},
        {{""}, R"("cmd" "")"},
        {{"tab\there"}, "\"cmd\" \"tab\there\""},
        {{"cd /d \"C:\\my repo\""}, R"("cmd" "cd /d \"C:\my repo\"")"},
        {{"cd /d \"C:\\r\""}, R"("cmd" "cd /d \"C:\r\"")"},
        {{"a\\\\\"b"}, R"("cmd" a\\\\\"b)"},
        {{"C:\\my dir\\"}, R"("cmd" "C:\my dir\\")"},
        {{"C:\\dir\\"}, R"("cmd" C:\dir\)"},
    };
    for (const auto& c : cases) EXPECT_EQ(windows_rules::command_line("cmd", c.args), c.line) << c.line;
    // Unquoted, this program path could be split at the space in "Program Files".
    EXPECT_EQ(windows_rules::command_line("C:\\Program Files\\Git\\git-bash.exe", {"--cd=C:\\r"}),
              R"("C:\Program Files\Git\git-bash.exe" --cd=C:\r)");
}

// The order of the steps is part of what is compared, as are the exact arguments.
TEST(WindowsRules, TerminalChainTriesGitBashThenWindowsTerminalThenPowerShellThenCmd) {
    const std::string folder = "C:/Users/me/my repo";
    auto chain = windows_rules::terminal_chain(folder);
    // Each step passes the folder as an argument in the form its program takes, so the working
    // folder stays nullopt. The forward slashes are kept as given. Only the two git-bash steps
    // also carry the path of a file; the steps started by bare name have nullopt there.
    std::vector<TerminalStep> expected{
        {{"C:\\Program Files\\Git\\git-bash.exe", {"--cd=C:/Users/me/my repo"}, std::nullopt},
         std::filesystem::path("C:\\Program Files\\Git\\git-bash.exe")},
        {{"C:\\Program Files (x86)\\Git\\git-bash.exe", {"--cd=C:/Users/me/my repo"}, std::nullopt},
         std::filesystem::path("C:\\Program Files (x86)\\Git\\git-bash.exe")},
        {{"wt", {"-d", folder}, std::nullopt}, std::nullopt},
        {{"cmd", {"/c", "start", "powershell", "-NoExit", "-Command", "Set-Location 'C:/Users/me/my repo'"}, std::nullopt},
         std::nullopt},
        {{"cmd", {"/c", "start", "cmd", "/k", "cd /d \"C:/Users/me/my repo\""}, std::nullopt}, std::nullopt},
    };
    EXPECT_EQ(chain, expected);
    // The last argument holds both spaces and quotes, so it is wrapped in quotes and its inner
    // quotes are escaped.
    EXPECT_EQ(windows_rules::command_line(chain[4].launch.program, chain[4].launch.args),
              R"("cmd" /c start cmd /k "cd /d \"C:/Users/me/my repo\"")");
    // Single quotes are ordinary characters to the command line rules, so this argument is wrapped
    // but nothing inside it is escaped.
    EXPECT_EQ(windows_rules::command_line(chain[3].launch.program, chain[3].launch.args),
              R"("cmd" /c start powershell -NoExit -Command "Set-Location 'C:/Users/me/my repo'")");
}

// The switch and the path are two separate arguments. A path that mixes both kinds of slash, such
// as C:\repo/a/b, comes out with backslashes throughout.
TEST(WindowsRules, ExplorerSelectsThePathWrittenWithBackslashes) {
    EXPECT_EQ(windows_rules::explorer_select("C:/projects/repo/src/main.cpp"),
              (LaunchRequest{"explorer", {"/select,", "C:\\projects\\repo\\src\\main.cpp"}, std::nullopt}));
    EXPECT_EQ(windows_rules::explorer_select("C:\\repo/a/b"),
              (LaunchRequest{"explorer", {"/select,", "C:\\repo\\a\\b"}, std::nullopt}));
}

// A bare name goes through "cmd /c", which also finds batch files on the search path; a plain
// process start would look for an .exe.
TEST(WindowsRules, KnownEditorsStartThroughCmdAndAbsoluteProgramsDirectly) {
    EXPECT_EQ(windows_rules::editor_launch("code", {"-g", "C:/r/a.txt:42"}),
              (LaunchRequest{"cmd", {"/c", "code", "-g", "C:/r/a.txt:42"}, std::nullopt}));
    EXPECT_EQ(windows_rules::editor_launch("C:\\Tools\\ed.exe", {"C:/r"}),
              (LaunchRequest{"C:\\Tools\\ed.exe", {"C:/r"}, std::nullopt}));
    struct Case {
        const char* program;
        bool absolute;
    };
    // Absolute means a letter, a colon and then a slash of either kind. C:x.exe is relative to the
    // current folder of drive C, \x.exe lacks a drive, and 1:\x has a digit where the letter
    // belongs.
    for (const Case& c : {Case{"C:\\x.exe", true}, Case{"d:/x.exe", true}, Case{"C:x.exe", false},
                          Case{"C:", false}, Case{"\\x.exe", false}, Case{"/usr/bin/code", false},
                          Case{"1:\\x", false}, Case{"code", false}})
        EXPECT_EQ(windows_rules::is_absolute_program_path(c.program), c.absolute) << c.program;
}

// Only a dot in the last path component counts as an extension: the one in C:\dir.d\tool is in a
// folder name, so .exe is still added. code.cmd keeps its own extension.
TEST(WindowsRules, ProgramSearchAddsExeToANameWithoutExtension) {
    EXPECT_EQ(windows_rules::executable_file_name("wt"), "wt.exe");
    EXPECT_EQ(windows_rules::executable_file_name("cmd"), "cmd.exe");
    EXPECT_EQ(windows_rules::executable_file_name("code.cmd"), "code.cmd");
    EXPECT_EQ(windows_rules::executable_file_name("C:\\dir.d\\tool"), "C:\\dir.d\\tool.exe");
}

// Unlike the Windows chain, each step has the folder as its working folder. x-terminal-emulator
// and xterm depend on that alone, as they get no arguments; the other three are also told the
// folder by option.
TEST(LinuxRules, TerminalChainStartsEachTerminalInTheFolder) {
    const std::string folder = "/home/me/my repo";
    auto in_folder = [&](std::string program, std::vector<std::string> args) {
        return TerminalStep{{std::move(program), std::move(args), std::filesystem::path(folder)}, std::nullopt};
    };
    std::vector<TerminalStep> without_variable{
        in_folder("x-terminal-emulator", {}),
        in_folder("gnome-terminal", {"--working-directory=/home/me/my repo"}),
        in_folder("konsole", {"--workdir", folder}),
        in_folder("xfce4-terminal", {"--working-directory=/home/me/my repo"}),
        in_folder("xterm", {}),
    };
    // An empty terminal name adds no step, so the chain starts with x-terminal-emulator.
    EXPECT_EQ(linux_rules::terminal_chain(folder, ""), without_variable);
    auto with_variable = linux_rules::terminal_chain(folder, "kitty");
    // One step for kitty plus the five standard ones, which must follow unchanged and in order.
    ASSERT_EQ(with_variable.size(), 6u);
    EXPECT_EQ(with_variable[0], in_folder("kitty", {}));
    EXPECT_EQ(std::vector<TerminalStep>(with_variable.begin() + 1, with_variable.end()), without_variable);
}

// The last component is dropped together with a trailing slash, so /repo/src/ gives /repo. The
// root stays the root instead of becoming empty, and a name without a slash comes back as it was.
TEST(LinuxRules, FolderOfAnItemForTheDefaultHandler) {
    EXPECT_EQ(linux_rules::containing_folder("/repo/src/a.txt"), "/repo/src");
    EXPECT_EQ(linux_rules::containing_folder("/repo/src/"), "/repo");
    EXPECT_EQ(linux_rules::containing_folder("/repo"), "/");
    EXPECT_EQ(linux_rules::containing_folder("/"), "/");
    EXPECT_EQ(linux_rules::containing_folder("a.txt"), "a.txt");
}

// No command shell stands in between here, and a path is absolute exactly when it begins with a
// slash in these cases.
TEST(LinuxRules, EditorsStartDirectly) {
    EXPECT_EQ(linux_rules::editor_launch("code", {"/r/a"}), (LaunchRequest{"code", {"/r/a"}, std::nullopt}));
    EXPECT_TRUE(linux_rules::is_absolute_program_path("/usr/bin/code"));
    EXPECT_FALSE(linux_rules::is_absolute_program_path("bin/code"));
    EXPECT_FALSE(linux_rules::is_absolute_program_path("C:\\x.exe"));
    EXPECT_FALSE(linux_rules::is_absolute_program_path(""));
}

}  // namespace
}  // namespace quorvane::platform
