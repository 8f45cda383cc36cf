// The terminal, editor and file-manager commands as the page calls them, with
// fake programs on PATH standing in for the real ones.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "support/dispatch_call.hpp"
#include "commands/shell/editors.hpp"
#include "platform/approved_programs.hpp"
#include "platform/command_interpreters.hpp"
#include "platform/desktop_test_env.hpp"
#include "platform/program_approval.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;

// The path reaches the program as one argument that no shell reads: on Linux
// these are ordinary folder names, refused only by the Windows rules.
const std::string special_name = "R&D (old) it's 100%; done! ^_^";
// Expected reply for a path that neither starts with '/' nor is empty nor begins with '-'. The
// tests below get it for plain relative names, for a URL, and for "C:/..." and "\\server\..."
// paths, which are not absolute on Linux.
const std::string relative = "Only absolute paths are allowed here";

// Fixture of the tests that start programs. A test begins with an existing "my repo/src" folder
// and with an asker that refuses, so a test that expects a custom editor to start must call
// answer_approvals(true) first.
class DesktopCommands : public testing::DesktopTest {
protected:
    // The base class goes first, because `root` is used right after it.
    void SetUp() override {
        DesktopTest::SetUp();
        // The space in the folder name makes the argument checks below meaningful: a path split at
        // blanks would arrive as two arguments instead of one.
        repo = (root / "my repo").string();
        std::filesystem::create_directories(repo + "/src");
        answer_approvals(false);
    }
    // The asker installed by answer_approvals() captures `this`, so it is replaced by an empty one
    // before the fixture goes away.
    void TearDown() override {
        platform::set_approval_asker({});
        DesktopTest::TearDown();
    }
    // The user's answer in the native dialog; every question is kept.
    void answer_approvals(bool approve) {
        // A new asker replaces the previous one but leaves `asked` as it is. Tests that count
        // questions either clear the vector first or compare with an earlier size.
        platform::set_approval_asker([this, approve](const platform::ProgramToApprove& program) {
            asked.push_back(program);
            return approve;
        });
    }
    // Stores `editor` as the user's choice, as the settings dialog does.
    void choose(const std::string& editor) {
        // The leading '/' alone decides how the choice is stored. "vscode" becomes externalEditor
        // "vscode" with an empty custom command, while "/opt/ed" becomes externalEditor "custom"
        // with customEditorCommand "/opt/ed". Names such as "bin/editor" or "" also go in as
        // externalEditor, although no such editor exists.
        const bool known = !editor.starts_with('/');
        lib::Json state{{"externalEditor", known ? editor : "custom"}, {"customEditorCommand", known ? "" : editor}};
        // The command takes the document as text, so the JSON is dumped to a string and nested as
        // the value of "content".
        auto stored = call_command("write_settings_file",
                                   {{"storeName", "quorvane-settings"}, {"content", lib::Json{{"state", state}, {"version", 1}}.dump()}});
        // A fatal check leaves only this helper, not the calling test: the failure is recorded and
        // the test goes on with the earlier setting.
        ASSERT_TRUE(stored.ok) << stored;
    }
    std::string repo;
    // Questions raised so far, oldest first. The test with concurrent calls guards it with a mutex
    // of its own.
    std::vector<platform::ProgramToApprove> asked;
};

TEST_F(DesktopCommands, ExplorerFallsBackToTheDefaultHandlerOnTheFolderWithoutABus) {
    add_fake_program("xdg-open");
    // main.cpp is not created in this test. Its parent folder exists, and that folder is what gets
    // opened.
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/src/main.cpp"}}), succeeded(nullptr));
    auto call = wait_for_call("xdg-open");
    // Fatal, because the next line dereferences the result.
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args, std::vector<std::string>{repo + "/src"});
}

TEST_F(DesktopCommands, ExplorerRefusalsAndStartFailuresAreReplied) {
    add_fake_program("xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", ""}}), failed("Empty path"));
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", "https://example.com/x"}}), failed(relative));
    // This has to stand before the first successful call, which leaves a record of xdg-open.
    EXPECT_FALSE(was_called("xdg-open"));
    const std::string special = repo + "/" + special_name;
    std::filesystem::create_directories(special);
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the command runs.
        std::ofstream(special + "/f.txt") << "f\n";
    }
    // Without a file manager on the session bus, the file's folder is opened.
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", special + "/f.txt"}}), succeeded(nullptr));
    auto opened = wait_for_call("xdg-open");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->args.back(), special);

    // An absent xdg-open and, below, one that is present but cannot start give the same reply, so
    // the page hears of both failures in the same way.
    std::filesystem::remove(bin / "xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/src"}}),
              failed("Failed to open Explorer: No such file or directory"));
    add_broken_program("xdg-open");
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/src"}}),
              failed("Failed to open Explorer: No such file or directory"));
}

TEST_F(DesktopCommands, APathIsNeverReadAsAnOptionOfTheStartedProgram) {
    // Editors, file opener and terminals are all present, so a path that slipped through would
    // start one of them and leave a record for the last loop to find.
    const char* programs[] = {"code", "idea", "xdg-open", "x-terminal-emulator", "gnome-terminal", "konsole", "xterm"};
    for (const char* name : programs) add_fake_program(name);
    const std::string option = "Paths beginning with '-' are not allowed";
    // Hides the constant of the same name at the top of the namespace. A new wording of the
    // message has to go into both.
    const std::string relative = "Only absolute paths are allowed here";
    struct Case {
        const char* command;
        lib::Json args;
        std::string message;
    };
    // "--help" and "-e" are not absolute either, yet the expected reply is the one about '-'. That
    // pins the order of the two checks: the leading '-' is looked at before the missing '/'. The
    // idea case with a line shows that a line number does not get round the check.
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
    // The parent of "script.sh/x" is script.sh, a regular file. Handing it to xdg-open could run
    // or open it as a document, so the command must refuse a parent that is not a folder.
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/script.sh/x"}}),
              failed("Failed to open Explorer: '" + repo + "/script.sh' is not a folder"));
    EXPECT_FALSE(was_called("xdg-open"));
    // Asked for script.sh itself, the command opens the parent `repo`, so the script's own path
    // does not reach xdg-open.
    EXPECT_EQ(call_command("show_in_file_explorer", {{"path", repo + "/script.sh"}}), succeeded(nullptr));
    auto call = wait_for_call("xdg-open");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args, std::vector<std::string>{repo});
}

TEST_F(DesktopCommands, TerminalIsTheFirstOfTheChainThatStarts) {
    // Several terminals are installed at once, so the checks show which one is preferred and not
    // merely which one is there.
    for (const char* name : {"gnome-terminal", "konsole", "xterm", "my-terminal"}) add_fake_program(name);
    add_broken_program("x-terminal-emulator");

    // The program named by TERMINAL comes before the rest of the chain. It gets the folder as its
    // working directory and no arguments, since its options are unknown.
    env.set("TERMINAL", "my-terminal");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), succeeded(nullptr));
    auto preferred = wait_for_call("my-terminal");
    ASSERT_TRUE(preferred);
    EXPECT_EQ(preferred->working_directory, repo);
    EXPECT_TRUE(preferred->args.empty());

    // A terminal that cannot be started passes to the next one.
    env.set("TERMINAL", "not-installed");
    // Two candidates fail before one starts: "not-installed" does not exist and
    // x-terminal-emulator is broken, so gnome-terminal gets the call.
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), succeeded(nullptr));
    auto gnome = wait_for_call("gnome-terminal");
    ASSERT_TRUE(gnome);
    EXPECT_EQ(gnome->working_directory, repo);
    EXPECT_EQ(gnome->args, std::vector<std::string>{"--working-directory=" + repo});
    // The chain stops at the first terminal that starts, so one request does not open several
    // windows.
    EXPECT_FALSE(was_called("konsole"));
    EXPECT_FALSE(was_called("xterm"));

    // With gnome-terminal gone, konsole and xterm are both left, and konsole is expected to win.
    std::filesystem::remove(bin / "gnome-terminal");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), succeeded(nullptr));
    auto konsole = wait_for_call("konsole");
    ASSERT_TRUE(konsole);
    // konsole takes the option and the folder as two arguments, whereas gnome-terminal above takes
    // them joined by '='.
    EXPECT_EQ(konsole->args, (std::vector<std::string>{"--workdir", repo}));
}

TEST_F(DesktopCommands, TerminalFailsWhenNoTerminalStarts) {
    // The sole terminal added here cannot start, so the chain runs out and the reply carries the
    // system's error text.
    add_broken_program("xterm");
    EXPECT_EQ(call_command("open_terminal", {{"path", repo}}), failed("Failed to open terminal: No such file or directory"));
    add_fake_program("xterm");
    // xterm works now, so this time the error comes from the folder. The text is the same as
    // above, and the was_called check further down shows that xterm did not run.
    EXPECT_EQ(call_command("open_terminal", {{"path", repo + "/missing folder"}}),
              failed("Failed to open terminal: No such file or directory"));
    EXPECT_EQ(call_command("open_terminal", {{"path", "C:/Program Files (x86)/repo"}}), failed(relative));
    EXPECT_EQ(call_command("open_terminal", {{"path", "\\\\server\\repo"}}), failed(relative));
    EXPECT_FALSE(was_called("xterm"));
    // Characters such as '&', ';' and '^' are legal in a Linux folder name, so this folder must
    // open like another one.
    const std::string special = repo + "/" + special_name;
    std::filesystem::create_directories(special);
    EXPECT_EQ(call_command("open_terminal", {{"path", special}}), succeeded(nullptr));
    EXPECT_TRUE(wait_for_call("xterm"));
}

TEST_F(DesktopCommands, DetectEditorsListsTheNineKnownEditorsInOrder) {
    add_fake_program("code");
    // Editors that are not installed stay in the list with "installed" false. Id and command can
    // differ: "vscode" runs `code`, "sublime" runs `subl` and "notepadpp" runs `notepad++`.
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
    // Comparing the dumped text fixes the order of the keys as well as their values.
    EXPECT_EQ(reply.value[0].dump(), R"({"id":"vscode","name":"VS Code","command":"code","installed":true})");

    // The second call must notice programs added since the first, so the result of a detection
    // cannot be kept for the whole run. `code` is still there from above, which makes three
    // installed editors.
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
    // The id, the command name and "auto" are all expected to reach `code`, the one editor
    // installed at this point.
    for (const char* editor : {"vscode", "code", "auto"}) {
        choose(editor);
        // Drops the record of the previous round. Otherwise wait_for_call would find the old call
        // and the check would pass even if nothing started.
        std::filesystem::remove(calls_file("code"));
        EXPECT_EQ(call_command("open_in_editor", {{"editor", editor}, {"path", file}}), succeeded(nullptr)) << editor;
        auto call = wait_for_call("code");
        ASSERT_TRUE(call) << editor;
        EXPECT_EQ(call->args, std::vector<std::string>{file});
    }

    add_fake_program("notepad++");
    choose("notepadpp");
    // The line travels as "-n42" in front of the file, the form used for notepad++.
    EXPECT_EQ(call_command("open_in_editor", {{"editor", "notepadpp"}, {"path", file}, {"line", 42}}),
              succeeded(nullptr));
    auto with_line = wait_for_call("notepad++");
    ASSERT_TRUE(with_line);
    EXPECT_EQ(with_line->args, (std::vector<std::string>{"-n42", file}));

    auto custom = add_fake_program("my-editor");
    choose(custom.string());
    answer_approvals(true);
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
    // Rows are grouped by the check that answers. Names are compared exactly, so "Code" is not the
    // known "code" and counts as a custom editor without an absolute path. The row with 260 times
    // 'e' is 261 bytes long with its '/', one more than is accepted. The two last rows pass the
    // checks of form and fail when the program is looked up or started.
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
        {"/opt/no-such-editor/bin/ed", file, "The custom editor '/opt/no-such-editor/bin/ed' cannot be found"},
        // A known editor that is not installed is a failure, not a silent success.
        {"cursor", file, "Failed to open editor 'cursor': No such file or directory"},
    };
    for (const auto& c : cases) {
        // The editor is stored as the choice before it is opened. Without this a row could be
        // answered by the check that the editor is the chosen one, and its own check would not be
        // reached.
        choose(c.editor);
        EXPECT_EQ(call_command("open_in_editor", {{"editor", c.editor}, {"path", c.path}}), failed(c.message)) << c.editor;
    }
    add_fake_program("code");
    choose("code");
    // The ban on special characters holds for the editor command, not for the file: this path has
    // several of them and arrives unchanged.
    const std::string special = repo + "/" + special_name + ".txt";
    EXPECT_EQ(call_command("open_in_editor", {{"editor", "code"}, {"path", special}}), succeeded(nullptr));
    auto edited = wait_for_call("code");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->args, (std::vector<std::string>{special}));
    // The counterpart of the 261-byte row above: 5 + 100 + 1 + 154 = 260 bytes pass the length
    // check, so the reply is about the missing program. The path is split in two because a single
    // file name is usually limited to 255 bytes on Linux.
    const std::string longest = "/opt/" + std::string(100, 'e') + "/" + std::string(154, 'e');  // 260 bytes
    choose(longest);
    EXPECT_EQ(call_command("open_in_editor", {{"editor", longest}, {"path", file}}),
              failed("The custom editor '" + longest + "' cannot be found"));
    // The setting still names `longest` here, yet the reply is about `line`. Arguments are
    // converted before the command compares the editor with the setting, and a negative number
    // does not fit the unsigned line.
    EXPECT_EQ(call_command("open_in_editor", {{"editor", "code"}, {"path", file}, {"line", -1}}),
              failed("invalid args `line` for command `open_in_editor`: invalid value: integer `-1`, out of range"));
}

TEST_F(DesktopCommands, OnlyTheEditorChosenInTheSettingsIsStartedAndNeverAShell) {
    add_fake_program("code");
    auto mine = add_fake_program("my-editor");
    // A page script stores a shell script as a settings document, then names a shell as the editor.
    auto stored = call_command("write_settings_file", {{"storeName", "payload"}, {"content", "#!/bin/sh\ntouch pwned\n"}});
    ASSERT_TRUE(stored.ok) << stored;
    // The store name becomes the file name: "payload" ends up as payload.json in the application's
    // folder under `config`.
    const std::string script = (config / "com.quorvane.app" / "payload.json").string();
    const std::string not_chosen = "Only the editor chosen in the settings can be opened";
    const std::string interpreter = "A shell or script interpreter cannot be used as the editor";
    choose(mine.string());
    // The setting names my-editor. Even "vscode", a known editor whose program is installed, is
    // refused when the page asks for something other than the stored choice.
    for (const char* named : {"/bin/sh", "/usr/bin/env", "/usr/bin/python3", "vscode"})
        EXPECT_EQ(call_command("open_in_editor", {{"editor", named}, {"path", script}}), failed(not_chosen)) << named;
    EXPECT_FALSE(was_called("code"));
    // The stored setting itself names an interpreter (a page can write the settings
    // store too): still refused, also through a link with an editor's name.
    std::filesystem::create_symlink("/bin/sh", bin / "sh-editor");
    // Each name is now the stored choice, so the check above lets it pass. The asker would refuse
    // too, but the expected text is the interpreter one, so that check answers before a question
    // is put to the user. For sh-editor it has to look at the link's target, not at its name.
    for (std::string named : {std::string("/bin/sh"), std::string("/usr/bin/env"), (bin / "sh-editor").string()}) {
        choose(named);
        EXPECT_EQ(call_command("open_in_editor", {{"editor", named}, {"path", script}}), failed(interpreter)) << named;
    }
    // A program inside a working tree, which the repository's own edits could rewrite.
    std::filesystem::create_directories(repo + "/.git");
    // An empty .git folder is enough to make `repo` count as a working tree. The copy has the same
    // content as my-editor and differs in where it lies, which is what the refusal is about.
    auto planted = repo + "/src/editor";
    std::filesystem::copy_file(mine, planted);
    choose(planted);
    EXPECT_EQ(call_command("open_in_editor", {{"editor", planted}, {"path", script}}),
              failed("A program inside a repository cannot be used as the editor"));
    EXPECT_FALSE(std::filesystem::exists(root / "pwned"));
    EXPECT_FALSE(was_called("my-editor"));
}

// Programs that run what they are handed, and that no list of names holds:
// each one a setting names is refused until the user approves it outside the page.
TEST_F(DesktopCommands, ACustomEditorRunsOnlyOnceTheUserApprovedThatProgram) {
    const std::string script = repo + "/src/build.sh";
    // If a wrapper did run the script, it would leave a file in the home folder. The check after
    // the loop looks for it.
    testing::write_text(script, "#!/bin/sh\ntouch \"$HOME/pwned\"\n");
    const char* wrappers[] = {"pydoc3", "perl5.36-x86_64-linux-gnu", "ionice", "unshare", "strace", "watch",
                              "dbus-run-session", "ssh-agent", "prlimit", "valgrind", "run-parts", "cmake",
                              "ld-linux-x86-64.so.2"};
    for (const char* name : wrappers) {
        auto program = add_fake_program(name);
        choose(program.string());
        // Emptied for each program, so the count of one below belongs to this program. The refusal
        // of the previous one does not suppress the question, because the setting now names
        // another file.
        asked.clear();
        EXPECT_EQ(call_command("open_in_editor", {{"editor", program.string()}, {"path", script}}),
                  failed("The code editor '" + program.string() + "' was not approved, so it was not started"))
            << name;
        ASSERT_EQ(asked.size(), 1u) << name;
        // The question carries both the command as the setting spells it and the file it finally
        // leads to, with links resolved.
        EXPECT_EQ(asked[0].command, program.string());
        EXPECT_EQ(asked[0].real_path, std::filesystem::canonical(program).string());
        EXPECT_FALSE(was_called(name)) << name;
    }
    // A refusal is not written down: after thirteen of them there is still no approvals file.
    EXPECT_FALSE(std::filesystem::exists(platform::approved_programs_path()));
    EXPECT_FALSE(std::filesystem::exists(home / "pwned"));

    // Approved once, the editor opens files as before, without being asked again.
    auto mine = add_fake_program("my-editor");
    choose(mine.string());
    answer_approvals(true);
    asked.clear();
    // The first round asks and the second relies on the stored approval, so two opens end with one
    // question in `asked`.
    for (int round = 0; round < 2; ++round) {
        std::filesystem::remove(calls_file("my-editor"));
        EXPECT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", script}}), succeeded(nullptr));
        auto call = wait_for_call("my-editor");
        ASSERT_TRUE(call);
        EXPECT_EQ(call->args, std::vector<std::string>{script});
    }
    EXPECT_EQ(asked.size(), 1u);
    // The mask leaves the nine permission bits: the owner may read and write, group and others
    // have no access.
    EXPECT_EQ(testing::mode_of(platform::approved_programs_path()) & 0777, 0600u);

    // Another program under the approved name (a link now leading elsewhere) is asked for again.
    auto other = add_fake_program("other-editor");
    // my-editor is already approved, but the alias is another command leading to it. The count of
    // one below shows that an approval does not carry over to a new command.
    auto alias = bin / "alias-editor";
    std::filesystem::create_symlink(mine, alias);
    choose(alias.string());
    asked.clear();
    std::filesystem::remove(calls_file("my-editor"));
    EXPECT_EQ(call_command("open_in_editor", {{"editor", alias.string()}, {"path", script}}), succeeded(nullptr));
    EXPECT_TRUE(wait_for_call("my-editor"));
    ASSERT_EQ(asked.size(), 1u);
    // Refusing from here on makes a silent reuse of the alias's approval visible: it would start
    // other-editor instead of giving the refusal.
    answer_approvals(false);
    std::filesystem::remove(alias);
    std::filesystem::create_symlink(other, alias);
    EXPECT_EQ(call_command("open_in_editor", {{"editor", alias.string()}, {"path", script}}),
              failed("The code editor '" + alias.string() + "' was not approved, so it was not started"));
    // `asked` was not cleared since the first open through the alias, so the total is two: one
    // question for each target.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back().real_path, std::filesystem::canonical(other).string());
    EXPECT_FALSE(was_called("other-editor"));
}

// An approval is of one file: the same path holding a changed or another file is asked for again.
// An approved editor whose start ends at once with an error is a failure that
// says what it wrote (as text, whatever its bytes), never "ok".
TEST_F(DesktopCommands, AnApprovedEditorThatEndsAtOnceWithAnErrorIsAFailedOpen) {
    const std::string file = repo + "/src/a.txt";
    testing::write_text(file, "x\n");
    auto editor = bin / "failing-editor";
    // printf turns \377 into the single byte 0xFF, which is not valid UTF-8. The reply must be
    // text, so the expected message has U+FFFD (EF BF BD) in its place, and the final newline is
    // gone.
    testing::write_text(editor, "#!/bin/sh\nprintf 'no display \\377\\n' >&2\nexit 3\n");
    // The file was written as plain text and needs the execute bit before it can be started.
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    choose(editor.string());
    answer_approvals(true);
    EXPECT_EQ(call_command("open_in_editor", {{"editor", editor.string()}, {"path", file}}),
              failed("Failed to open editor '" + editor.string() + "': it ended at once with exit code 3: no display \xEF\xBF\xBD"));
}

TEST_F(DesktopCommands, AnApprovalIsAskedForAgainOnceTheProgramFileChanged) {
    auto mine = add_fake_program("my-editor");
    const std::string original = testing::read_text(mine);
    choose(mine.string());
    answer_approvals(true);
    // Opens the folder with the current choice. The setting stays the same throughout the test, so
    // a new question can come only from the change to the file.
    const auto open = [&] { return call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}); };
    ASSERT_EQ(open(), succeeded(nullptr));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].given_file, repo);
    // Taken before the first change, so that the old times can be put back afterwards.
    struct stat before {};
    ASSERT_EQ(::stat(mine.c_str(), &before), 0);
    // Two ways of changing the program while its path stays the same. The first keeps the file and
    // its size but alters a byte, the second keeps the content but puts a different file there.
    const std::function<void()> changes[] = {
        // rewritten in place, to the same size, with its old modification time put back
        [&] {
            std::string same_size = original;
            same_size.back() = ' ';
            // Opening for both input and output does not truncate, so the existing file is
            // overwritten in place. The temporary stream is closed at the end of the statement,
            // before the times are set; a later flush would move the modification time again.
            std::fstream(mine, std::ios::in | std::ios::out | std::ios::binary) << same_size;
            // With size and modification time equal to the old ones, a comparison of just these
            // two would miss the change. utimensat cannot set the status change time, which still
            // moves on.
            struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, mine.c_str(), times, 0), 0);
        },
        // another file renamed over it
        [&] {
            // Same bytes and an execute bit, but a new file. The rename then replaces the old one
            // in a single step.
            testing::write_text(mine.string() + ".new", original);
            std::filesystem::permissions(mine.string() + ".new", std::filesystem::perms::owner_all);
            std::filesystem::rename(mine.string() + ".new", mine);
        },
    };
    for (const auto& change : changes) {
        // The count before the change. It goes from 1 to 2 in the first round and from 2 to 3 in
        // the second; the second open in a round must add nothing, since the new approval holds.
        const auto questions = asked.size();
        change();
        answer_approvals(true);
        asked.resize(questions);
        ASSERT_EQ(open(), succeeded(nullptr));
        EXPECT_EQ(asked.size(), questions + 1);
        ASSERT_EQ(open(), succeeded(nullptr));
        EXPECT_EQ(asked.size(), questions + 1);
    }
}

// The approvals file is trusted only when no one but its owner can read or write it.
TEST_F(DesktopCommands, AnApprovalsFileOthersCanWriteApprovesNothing) {
    auto mine = add_fake_program("my-editor");
    choose(mine.string());
    answer_approvals(true);
    ASSERT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}), succeeded(nullptr));
    const auto approvals = platform::approved_programs_path();
    ASSERT_EQ(testing::mode_of(approvals), 0600u);
    // Group write, write for others, group read, and read and write for everyone. 0640 is included
    // because being readable by the group is enough to make the approvals count for nothing.
    for (mode_t loose : {0620, 0602, 0640, 0666}) {
        ASSERT_EQ(::chmod(approvals.c_str(), loose), 0);
        asked.clear();
        // With a refusing asker the two outcomes are easy to tell apart: an approval still
        // honoured would open the editor without a question, a rejected file leads to one question
        // and a failed call.
        answer_approvals(false);
        EXPECT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}).ok, false) << loose;
        EXPECT_EQ(asked.size(), 1u) << loose;
        choose("vscode");  // choosing another program forgets the refusal
        // Back to the custom editor, now with no standing refusal, so the approving asker below is
        // consulted.
        choose(mine.string());
        // Approving again writes the file anew, owner-only.
        answer_approvals(true);
        ASSERT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}), succeeded(nullptr));
        // Back at 0600, which is also the state the next round starts from.
        EXPECT_EQ(testing::mode_of(approvals), 0600u) << loose;
    }
}

// A refusal stands: calls queued by the page raise no further question until
// the setting names another program, and the calls made while a question is
// open wait for its answer.
TEST_F(DesktopCommands, AfterARefusalThePageCannotRaiseTheQuestionAgain) {
    auto mine = add_fake_program("my-editor");
    choose(mine.string());
    // Guards `asked` and `answer_now`, which the asker and the test's own thread both touch.
    std::mutex mutex;
    std::condition_variable released;
    bool answer_now = false;
    // This asker keeps the question open until the test sets `answer_now`. Waiting on the
    // condition releases the mutex, so the test can look at `asked` meanwhile.
    platform::set_approval_asker([&](const platform::ProgramToApprove& program) {
        std::unique_lock lock(mutex);
        asked.push_back(program);
        released.wait(lock, [&] { return answer_now; });
        return false;
    });
    const std::string refused = "The code editor '" + mine.string() + "' was not approved, so it was not started";
    std::vector<std::thread> calls;
    // Sized before the threads start, so that each one writes to its own element and the vector
    // does not move under them.
    std::vector<testing::CommandReply> replies(40);
    // `i` is captured by value, because the loop changes it while the threads are running.
    for (std::size_t i = 0; i < replies.size(); ++i)
        calls.emplace_back([&, i] { replies[i] = call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}); });
    // Holds the answer back until the question is really open. Calls that come in before the
    // answer wait for it, later ones meet the refusal, and both kinds must give the same reply.
    testing::wait_until([&] {
        std::lock_guard lock(mutex);
        return !asked.empty();
    });
    {
        std::lock_guard lock(mutex);
        answer_now = true;
    }
    released.notify_all();
    // The replies may be read only after the join; until then the threads can still write them.
    for (auto& call : calls) call.join();
    for (const auto& reply : replies) EXPECT_EQ(reply, failed(refused));
    // Forty calls, one question.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}), failed(refused));
    choose(mine.string());  // writing the settings with the same choice changes nothing
    EXPECT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}), failed(refused));
    EXPECT_EQ(asked.size(), 1u);
    // Nor does the same file in another spelling: "./", a doubled "/", a link to it.
    std::filesystem::create_symlink(mine, bin / "same-editor");
    // Three texts that differ from the refused command but lead to the same file. The refusal is
    // tied to the file, so storing them does not count as choosing another program.
    for (const std::string& spelling : {(mine.parent_path() / "." / mine.filename()).string(),
                                       mine.parent_path().string() + "//" + mine.filename().string(),
                                       (bin / "same-editor").string()}) {
        choose(spelling);
        auto reply = call_command("open_in_editor", {{"editor", spelling}, {"path", repo}});
        EXPECT_FALSE(reply.ok) << spelling;
        EXPECT_EQ(asked.size(), 1u) << spelling;
    }
    choose(mine.string());
    EXPECT_FALSE(was_called("my-editor"));

    // Going through a different program and back is what lifts the refusal, as the user would do
    // in the settings.
    choose("vscode");
    choose(mine.string());
    // Also replaces the asker above, which refers to the mutex and flag local to this test.
    answer_approvals(true);
    EXPECT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}), succeeded(nullptr));
    EXPECT_TRUE(wait_for_call("my-editor"));
}

// The file checked and approved is the file started: a link retargeted while
// the user is being asked still starts the program the user saw.
TEST_F(DesktopCommands, AnEditorLinkRetargetedAfterTheCheckStartsTheCheckedFile) {
    auto mine = add_fake_program("my-editor");
    auto other = add_fake_program("other-editor");
    auto alias = bin / "alias-editor";
    std::filesystem::create_symlink(mine, alias);
    choose(alias.string());
    // Swaps the link during the question, after the program has been looked up and before it is
    // started. That is the moment when resolving the path a second time would pick up
    // other-editor.
    platform::set_approval_asker([&](const platform::ProgramToApprove& program) {
        asked.push_back(program);
        std::filesystem::remove(alias);
        std::filesystem::create_symlink(other, alias);
        return true;
    });
    EXPECT_EQ(call_command("open_in_editor", {{"editor", alias.string()}, {"path", repo}}), succeeded(nullptr));
    ASSERT_EQ(asked.size(), 1u);
    // Compared with `mine` and not with `alias`, which by now leads to other-editor.
    EXPECT_EQ(asked[0].real_path, std::filesystem::canonical(mine).string());
    auto call = wait_for_call("my-editor");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args, std::vector<std::string>{repo});
    EXPECT_FALSE(was_called("other-editor"));
}

// The approvals are the back-end's own: no command of the page can write them.
TEST_F(DesktopCommands, NoPageCommandWritesTheApprovals) {
    auto mine = add_fake_program("my-editor");
    choose(mine.string());
    answer_approvals(true);
    ASSERT_EQ(call_command("open_in_editor", {{"editor", mine.string()}, {"path", repo}}), succeeded(nullptr));
    const auto approvals = platform::approved_programs_path();
    // Content after one genuine approval, compared at the end to show that none of the attempts
    // changed it.
    const std::string kept = testing::read_text(approvals);
    // Shaped as a list of approvals with a command and its real path, so a write that got through
    // would differ from the kept content.
    lib::Json forged{{"approved", lib::Json::array({{{"command", "/usr/bin/pydoc3"}, {"realPath", "/usr/bin/pydoc3"}}})}};
    for (const char* store : {".approved-programs", "../com.quorvane.app/.approved-programs", ".approved-programs.json",
                              "approved-programs/../.approved-programs"})
        EXPECT_FALSE(call_command("write_settings_file", {{"storeName", store}, {"content", forged.dump()}}).ok) << store;
    // A repository holding the whole home folder reaches the application folder too.
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (std::filesystem::exists(std::string(folder) + "/git") && !std::filesystem::exists(bin / "git"))
            std::filesystem::create_symlink(std::string(folder) + "/git", bin / "git");
    // Makes the home folder a repository. std::system goes through a shell, hence the quotes
    // around the path, and 0 means that git succeeded.
    ASSERT_EQ(std::system(("git init -q '" + home.string() + "'").c_str()), 0);
    // The command takes a path inside the repository, so the approvals file is expressed relative
    // to `home`. This local hides the message constant of the same name.
    const auto relative = std::filesystem::relative(approvals, home).generic_string();
    EXPECT_EQ(call_command("write_repo_file_text", {{"repoPath", home.string()}, {"filePath", relative}, {"content", forged.dump()}}),
              failed("The program's own settings cannot be written as a repository file"));
    EXPECT_EQ(testing::read_text(approvals), kept);
}

// A repository holding the home folder reaches the home folder's own settings: the
// file editor writes none of them, and the home folder's other files as any.
TEST_F(DesktopCommands, TheFileEditorWritesNoneOfTheHomeFoldersDotFiles) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"})
        if (std::filesystem::exists(std::string(folder) + "/git") && !std::filesystem::exists(bin / "git"))
            std::filesystem::create_symlink(std::string(folder) + "/git", bin / "git");
    ASSERT_EQ(std::system(("git init -q '" + home.string() + "'").c_str()), 0);
    std::filesystem::create_directories(home / ".ssh");
    const std::string refused =
        "The home folder's own settings (its dot-files and dot-folders) cannot be written as a repository file";
    // Files directly in the home folder and files inside its dot-folders are both covered.
    for (const char* dot_file : {".bashrc", ".profile", ".gitconfig", ".ssh/authorized_keys", ".config/autostart.desktop"}) {
        // Makes the folder for entries like .config/autostart.desktop. It does no harm where the
        // folder already exists.
        std::filesystem::create_directories((home / dot_file).parent_path());
        testing::write_text(home / dot_file, "kept\n");
        EXPECT_EQ(call_command("write_repo_file_text",
                               {{"repoPath", home.string()}, {"filePath", dot_file}, {"content", "planted\n"}}),
                  failed(refused))
            << dot_file;
        // The content is read back as well, since a reply of failure alone would not prove that
        // the file was left untouched.
        EXPECT_EQ(testing::read_text(home / dot_file), "kept\n") << dot_file;
    }
    // An ordinary file in the same repository can still be written, so the refusals above come
    // from the dot names and not from the repository being the home folder.
    testing::write_text(home / "notes.txt", "old\n");
    EXPECT_EQ(call_command("write_repo_file_text", {{"repoPath", home.string()}, {"filePath", "notes.txt"}, {"content", "new\n"}}),
              succeeded(nullptr));
    EXPECT_EQ(testing::read_text(home / "notes.txt"), "new\n");
}

TEST(CommandInterpreters, ShellsInterpretersAndStartersAreKnownWhateverTheirVersion) {
    // Version suffixes ("python3.11", "tclsh8.6"), an ".exe" ending and upper case must not hide
    // an interpreter. Programs that start others, such as env and xargs, count as well.
    for (const char* name : {"sh", "bash", "dash", "env", "python3", "python3.11", "perl5.36.0", "node", "nodejs",
                             "tclsh8.6", "pwsh.exe", "BASH", "busybox", "xargs"})
        EXPECT_TRUE(platform::is_command_interpreter(name)) << name;
    // "idea.sh" ends like a script but is an editor's launcher, so the ending must not be mistaken
    // for the shell `sh`.
    for (const char* name : {"code", "idea.sh", "subl", "vim", "emacs", "gedit", "kate", "nano", "rider", "notepad++"})
        EXPECT_FALSE(platform::is_command_interpreter(name)) << name;
}

TEST(EditorArguments, EachKnownEditorPassesTheLineItsOwnWay) {
    const std::string p = "/r/a.txt";
    struct Case {
        const char* editor;
        // Empty when the caller asked for no line; the launch then holds just the path, as in the
        // vscode-insiders and subl rows.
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
