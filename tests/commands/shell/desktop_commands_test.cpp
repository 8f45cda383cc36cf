// The terminal, editor and file-manager commands as the page calls them, with
// fake programs on PATH standing in for the real ones.
#include <gtest/gtest.h>

#include <fstream>

#include "support/dispatch_call.hpp"
#include "commands/shell/editors.hpp"
#include "platform/desktop_test_env.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;

// The path reaches the program as one argument that no shell reads: on Linux
// these are ordinary folder names, refused only by the Windows rules.
const std::string special_name = "R&D (old) it's 100%; done! ^_^";
const std::string relative = "Only absolute paths are allowed here";

class DesktopCommands : public testing::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        repo = (root / "my repo").string();
        std::filesystem::create_directories(repo + "/src");
    }
    std::string repo;
};

TEST_F(DesktopCommands, ExplorerFallsBackToTheDefaultHandlerOnTheFolderWithoutABus) {
    add_fake_program("xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/src/main.cpp"}}), succeeded(nullptr));
    auto call = wait_for_call("xdg-open");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args, std::vector<std::string>{repo + "/src"});
}

TEST_F(DesktopCommands, ExplorerRefusalsAndStartFailuresAreReplied) {
    add_fake_program("xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", ""}}), failed("Empty path"));
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", "https://example.com/x"}}), failed(relative));
    EXPECT_FALSE(was_called("xdg-open"));
    const std::string special = repo + "/" + special_name;
    std::filesystem::create_directories(special);
    {
        std::ofstream(special + "/f.txt") << "f\n";
    }
    // Without a file manager on the session bus, the file's folder is opened.
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", special + "/f.txt"}}), succeeded(nullptr));
    auto opened = wait_for_call("xdg-open");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->args.back(), special);

    std::filesystem::remove(bin / "xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/src"}}),
              failed("Failed to open Explorer: No such file or directory"));
    add_broken_program("xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/src"}}),
              failed("Failed to open Explorer: No such file or directory"));
}

TEST_F(DesktopCommands, APathIsNeverReadAsAnOptionOfTheStartedProgram) {
    const char* programs[] = {"code", "idea", "xdg-open", "x-terminal-emulator", "gnome-terminal", "konsole", "xterm"};
    for (const char* name : programs) add_fake_program(name);
    const std::string option = "Paths beginning with '-' are not allowed";
    const std::string relative = "Only absolute paths are allowed here";
    struct Case {
        const char* command;
        lib::Json args;
        std::string message;
    };
    const Case cases[] = {
        {"open_in_editor", {{"editor", "vscode"}, {"path", "--install-extension=evil.vsix"}}, option},
        {"open_in_editor", {{"editor", "idea"}, {"path", "-Dfoo=bar"}}, option},
        {"open_in_editor", {{"editor", "idea"}, {"path", "-Dfoo=bar"}, {"line", 3}}, option},
        {"open_in_editor", {{"editor", "vscode"}, {"path", "src/main.cpp"}}, relative},
        {"show_in_file_explorer", {{"path", "--help"}}, option},
        {"show_in_file_explorer", {{"path", "src"}}, relative},
        {"open_terminal", {{"path", "--help"}}, option},
        {"open_terminal", {{"path", "-e"}}, option},
        {"open_terminal", {{"path", "my repo"}}, relative},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call_command(c.command, c.args), failed(c.message)) << c.command << " " << c.args.dump();
    for (const char* name : programs) EXPECT_FALSE(was_called(name)) << name;
}

TEST_F(DesktopCommands, TheFileManagerFallbackOpensOnlyFolders) {
    add_fake_program("xdg-open");
    testing::write_text(repo + "/script.sh", "#!/bin/sh\n");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/script.sh/x"}}),
              failed("Failed to open Explorer: '" + repo + "/script.sh' is not a folder"));
    EXPECT_FALSE(was_called("xdg-open"));
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/script.sh"}}), succeeded(nullptr));
    auto call = wait_for_call("xdg-open");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args, std::vector<std::string>{repo});
}

TEST_F(DesktopCommands, TerminalIsTheFirstOfTheChainThatStarts) {
    for (const char* name : {"gnome-terminal", "konsole", "xterm", "my-terminal"}) add_fake_program(name);
    add_broken_program("x-terminal-emulator");

    env.set("TERMINAL", "my-terminal");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), succeeded(nullptr));
    auto preferred = wait_for_call("my-terminal");
    ASSERT_TRUE(preferred);
    EXPECT_EQ(preferred->working_directory, repo);
    EXPECT_TRUE(preferred->args.empty());

    // A terminal that cannot be started passes to the next one.
    env.set("TERMINAL", "not-installed");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), succeeded(nullptr));
    auto gnome = wait_for_call("gnome-terminal");
    ASSERT_TRUE(gnome);
    EXPECT_EQ(gnome->working_directory, repo);
    EXPECT_EQ(gnome->args, std::vector<std::string>{"--working-directory=" + repo});
    EXPECT_FALSE(was_called("konsole"));
    EXPECT_FALSE(was_called("xterm"));

    std::filesystem::remove(bin / "gnome-terminal");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), succeeded(nullptr));
    auto konsole = wait_for_call("konsole");
    ASSERT_TRUE(konsole);
    EXPECT_EQ(konsole->args, (std::vector<std::string>{"--workdir", repo}));
}

TEST_F(DesktopCommands, TerminalFailsWhenNoTerminalStarts) {
    add_broken_program("xterm");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), failed("Failed to open terminal: No such file or directory"));
    add_fake_program("xterm");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo + "/missing folder"}}),
              failed("Failed to open terminal: No such file or directory"));
    EXPECT_EQ(call_command("open_terminal", {{"path", "C:/Program Files (x86)/repo"}}), failed(relative));
    EXPECT_EQ(call_command("open_terminal", {{"path", "\\\\server\\repo"}}), failed(relative));
    EXPECT_FALSE(was_called("xterm"));
    const std::string special = repo + "/" + special_name;
    std::filesystem::create_directories(special);
    EXPECT_EQ(call_command("open_terminal", {{"path", special}}), succeeded(nullptr));
    EXPECT_TRUE(wait_for_call("xterm"));
}

TEST_F(DesktopCommands, DetectEditorsListsTheNineKnownEditorsInOrder) {
    add_fake_program("code");
    const lib::Json expected = lib::Json::parse(R"([
        {"id":"vscode","name":"VS Code","command":"code","installed":true},
        {"id":"vscode-insiders","name":"VS Code Insiders","command":"code-insiders","installed":false},
        {"id":"cursor","name":"Cursor","command":"cursor","installed":false},
        {"id":"rider","name":"JetBrains Rider","command":"rider","installed":false},
        {"id":"idea","name":"IntelliJ IDEA","command":"idea","installed":false},
        {"id":"webstorm","name":"WebStorm","command":"webstorm","installed":false},
        {"id":"sublime","name":"Sublime Text","command":"subl","installed":false},
        {"id":"atom","name":"Atom","command":"atom","installed":false},
        {"id":"notepadpp","name":"Notepad++","command":"notepad++","installed":false}
    ])");
    auto reply = call_command("detect_editors");
    EXPECT_EQ(reply, succeeded(expected));
    EXPECT_EQ(reply.value[0].dump(), R"({"id":"vscode","name":"VS Code","command":"code","installed":true})");

    for (const char* name : {"cursor", "notepad++"}) add_fake_program(name);
    reply = call_command("detect_editors");
    for (const auto& editor : reply.value)
        EXPECT_EQ(editor["installed"], editor["command"] == "code" || editor["command"] == "cursor" ||
                                           editor["command"] == "notepad++")
            << editor.dump();
}

TEST_F(DesktopCommands, EditorOpensThePathInTheChosenProgram) {
    const std::string file = repo + "/src/main.cpp";
    add_fake_program("code");
    for (const char* editor : {"vscode", "code", "auto"}) {
        std::filesystem::remove(calls_file("code"));
        EXPECT_EQ(call_command("open_in_editor", {{"editor", editor}, {"path", file}}), succeeded(nullptr)) << editor;
        auto call = wait_for_call("code");
        ASSERT_TRUE(call) << editor;
        EXPECT_EQ(call->args, std::vector<std::string>{file});
    }

    add_fake_program("notepad++");
    EXPECT_EQ(call_command("open_in_editor", {{"editor", "notepadpp"}, {"path", file}, {"line", 42}}),
              succeeded(nullptr));
    auto with_line = wait_for_call("notepad++");
    ASSERT_TRUE(with_line);
    EXPECT_EQ(with_line->args, (std::vector<std::string>{"-n42", file}));

    auto custom = add_fake_program("my-editor");
    EXPECT_EQ(call_command("open_in_editor", {{"editor", custom.string()}, {"path", repo}, {"line", 7}}),
              succeeded(nullptr));
    auto custom_call = wait_for_call("my-editor");
    ASSERT_TRUE(custom_call);
    EXPECT_EQ(custom_call->args, std::vector<std::string>{repo});
}

TEST_F(DesktopCommands, EditorRefusalsAndStartFailuresAreReplied) {
    const std::string file = repo + "/a.txt";
    const std::string not_absolute = "A custom editor must be an absolute path to an installed program";
    const std::string disallowed = "Custom editor command contains disallowed characters";
    struct Case {
        std::string editor;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"Code", file, not_absolute},
        {"bin/editor", file, not_absolute},
        {"", file, "Invalid editor"},
        {"/" + std::string(260, 'e'), file, "Invalid editor"},
        {"//server/editor", file, "Invalid editor"},
        {"\\\\server\\editor", file, "Invalid editor"},
        {"/opt/editor (x86)/bin/ed", file, disallowed},
        {"/opt/$EDITOR", file, disallowed},
        {"/opt/ed\n", file, disallowed},
        {"/opt/ed;rm", file, disallowed},
        {"code", "a&b.txt", relative},
        {"code", "", "Empty path"},
        {"/opt/no-such-editor/bin/ed", file, "Failed to open editor '/opt/no-such-editor/bin/ed': No such file or directory"},
        // A known editor that is not installed is a failure, not a silent success.
        {"cursor", file, "Failed to open editor 'cursor': No such file or directory"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call_command("open_in_editor", {{"editor", c.editor}, {"path", c.path}}), failed(c.message)) << c.editor;
    add_fake_program("code");
    const std::string special = repo + "/" + special_name + ".txt";
    EXPECT_EQ(call_command("open_in_editor", {{"editor", "code"}, {"path", special}}), succeeded(nullptr));
    auto edited = wait_for_call("code");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->args, (std::vector<std::string>{special}));
    const std::string longest = "/opt/" + std::string(100, 'e') + "/" + std::string(154, 'e');  // 260 bytes
    EXPECT_EQ(call_command("open_in_editor", {{"editor", longest}, {"path", file}}),
              failed("Failed to open editor '" + longest + "': No such file or directory"));
    EXPECT_EQ(call_command("open_in_editor", {{"editor", "code"}, {"path", file}, {"line", -1}}),
              failed("invalid args `line` for command `open_in_editor`: invalid value: integer `-1`, out of range"));
}

TEST(EditorArguments, EachKnownEditorPassesTheLineItsOwnWay) {
    const std::string p = "/r/a.txt";
    struct Case {
        const char* editor;
        std::optional<std::uint32_t> line;
        EditorLaunch launch;
    };
    const Case cases[] = {
        {"vscode", 42, {"code", {"-g", "/r/a.txt:42"}}},
        {"code-insiders", 42, {"code-insiders", {"-g", "/r/a.txt:42"}}},
        {"vscode-insiders", std::nullopt, {"code-insiders", {p}}},
        {"cursor", 1, {"cursor", {"-g", "/r/a.txt:1"}}},
        {"idea", 42, {"idea", {"--line", "42", p}}},
        {"rider", 0, {"rider", {"--line", "0", p}}},
        {"webstorm", 4294967295u, {"webstorm", {"--line", "4294967295", p}}},
        {"sublime", 42, {"subl", {"/r/a.txt:42"}}},
        {"subl", std::nullopt, {"subl", {p}}},
        {"atom", 42, {"atom", {"/r/a.txt:42"}}},
        {"notepad++", 42, {"notepad++", {"-n42", p}}},
        {"/usr/local/bin/ed", 42, {"/usr/local/bin/ed", {p}}},
    };
    for (const auto& c : cases) EXPECT_EQ(editor_arguments(c.editor, p, c.line), c.launch) << c.editor;
}

}  // namespace
}  // namespace quorvane::commands
