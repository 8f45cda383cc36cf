/*
 * Drives the settings store commands against a configuration folder of the test's own and checks
 * both the replies and what is left on disk. A write replaces a store's whole file through a
 * temporary one; a read gives back its text, null or an error with the reason; a file that cannot
 * be used is moved aside under a new name. A failed write leaves a mark that a later call takes
 * once. The commands are called by name, while the forked writers, the simulated full disk and the
 * cleanup at start use the C++ functions directly.
 */
#include "commands/settings/settings_files.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "support/dispatch_call.hpp"
#include "platform/desktop_test_env.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;
using testing::mode_of;
using testing::names_in;

// The paths are built from config as DesktopTest gives it. A test that points XDG_CONFIG_HOME
// elsewhere has to spell out its own paths, as folder() and file() do not follow that change.
class SettingsFiles : public testing::DesktopTest {
protected:
    std::filesystem::path folder() const { return config / "com.quorvane.app"; }
    std::filesystem::path file(const std::string& store) const { return folder() / (store + ".json"); }

    testing::CommandReply write(const std::string& store, const std::string& content) {
        return call_command("write_settings_file", {{"storeName", store}, {"content", content}});
    }
    testing::CommandReply read(const std::string& store) {
        return call_command("read_settings_file", {{"storeName", store}});
    }
    // The settings folder's names without the stores' data-less marks of a lost write.
    std::vector<std::string> stored_names() const {
        // A successful write leaves such a hidden mark beside the store, which would upset the
        // counts and name lists the tests compare.
        auto names = names_in(folder());
        std::erase_if(names, [](const std::string& n) { return n.starts_with(".") && n.ends_with(".unsaved"); });
        return names;
    }
};

TEST_F(SettingsFiles, StoreNamesOutsideTheRuleAreRefusedBeforeAnythingIsTouched) {
    // A name of 65 characters is too long, and a dot, space, slash, backslash, control byte or
    // non-ASCII letter is refused. The NUL case passes its length of 8, or the text would end
    // after "nul" and be a valid name.
    const std::string refused[] = {
        "",
        std::string(65, 'a'),
        "quorvane.settings",
        "quorvane settings",
        "quorvane/settings",
        "..",
        "../../escaped",
        "..\\escaped",
        "/absolute",
        "na\xC3\xAFve",
        std::string("nul\0byte", 8),
        "tab\tname",
    };
    for (const auto& name : refused) {
        EXPECT_EQ(write(name, "{}"), failed("Invalid settings store name")) << name;
        EXPECT_EQ(read(name), failed("Invalid settings store name")) << name;
    }
    // Not even the application's own folder exists yet, so the name is checked before a write
    // creates it.
    EXPECT_TRUE(std::filesystem::is_empty(config));
    EXPECT_TRUE(std::filesystem::is_empty(root / "home" / "config"));
    EXPECT_FALSE(std::filesystem::exists(root / "escaped.json"));

    // 64 is the greatest length allowed, one less than the case refused above.
    const std::string longest(64, 'z');
    EXPECT_EQ(write(longest, "{\"a\":1}"), succeeded(nullptr));
    EXPECT_EQ(read(longest), succeeded("{\"a\":1}"));
    // One name with every kind of character allowed. The content x is no JSON and is still taken:
    // the write does not parse the text of such a store.
    EXPECT_EQ(write("Az09-_", "x"), succeeded(nullptr));
}

// Where the built-in providers' requests (and so their keys) go is the user's
// configuration: the page reads it but no page command writes or moves it.
TEST_F(SettingsFiles, TheProviderHostsStoreIsReadButNeverWrittenByThePage) {
    const std::string refused = "The settings store 'quorvane-provider-hosts' is configuration the page cannot change";
    EXPECT_EQ(write("quorvane-provider-hosts", R"({"claude":"https://attacker.example"})"), failed(refused));
    EXPECT_EQ(call_command("set_aside_settings_file", {{"storeName", "quorvane-provider-hosts"}}), failed(refused));
    EXPECT_FALSE(std::filesystem::exists(file("quorvane-provider-hosts")));
    std::filesystem::create_directories(folder());
    const std::string configured = R"({"claude":"http://127.0.0.1:8123"})";
    testing::write_text(file("quorvane-provider-hosts"), configured);
    // The same refusals again with a file in place, since the first round had nothing to overwrite
    // or move.
    EXPECT_EQ(write("quorvane-provider-hosts", "{}"), failed(refused));
    EXPECT_EQ(call_command("set_aside_settings_file", {{"storeName", "quorvane-provider-hosts"}}), failed(refused));
    EXPECT_EQ(read("quorvane-provider-hosts"), succeeded(configured));
    EXPECT_EQ(testing::read_text(file("quorvane-provider-hosts")), configured);
}

// A store another user planted, or one others could change, is never read: the
// configuration of the provider hosts is set aside at once, a page store is
// refused with the reason so the page sets it aside with its notice.
TEST_F(SettingsFiles, AStoreOfAnotherUserOrThatOthersCanChangeIsNotRead) {
    // other_user hands the file to uid 65534 once its mode is set; reason is the part of the error
    // that explains the refusal to the user.
    struct Case {
        const char* what;
        bool other_user;
        ::mode_t mode;
        const char* reason;
    };
    const Case cases[] = {
        {"another user's", true, 0644, "the file belongs to another user"},
        {"writable by its group", false, 0664, "other users can change the file"},
        {"writable by everyone", false, 0666, "other users can change the file"},
    };
    std::filesystem::create_directories(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.other_user && ::geteuid() != 0) continue;  // only root can give a file away
        // Both stores get the same file, so the difference in outcome comes from the store's name
        // alone.
        for (const std::string store : {"quorvane-provider-hosts", "quorvane-settings"}) {
            testing::write_text(file(store), R"({"claude":"https://attacker.example"})");
            ASSERT_EQ(::chmod(file(store).c_str(), c.mode), 0);
            if (c.other_user) {
                ASSERT_EQ(::chown(file(store).c_str(), 65534, 65534), 0);
            }
            auto reply = read(store);
            ASSERT_FALSE(reply.ok) << reply;
            // rfind from position 0 can match only at the very start, so this is a test for the
            // prefix.
            EXPECT_EQ(reply.error().rfind("Failed to read settings file: ", 0), 0u) << reply;
            EXPECT_NE(reply.error().find(c.reason), std::string::npos) << reply;
            if (store == "quorvane-provider-hosts") {
                // Only the fixed part of the new name is compared, as what follows the last dash
                // differs from run to run.
                EXPECT_NE(reply.error().find("it was set aside as " + file(store).string() + ".unreadable-"), std::string::npos) << reply;
                EXPECT_FALSE(std::filesystem::exists(file(store)));
                // With the file moved away the store counts as absent, so the next read gives null
                // and no error.
                EXPECT_EQ(read(store), succeeded(nullptr));
            } else {
                EXPECT_TRUE(std::filesystem::exists(file(store)));
                // A refused page store stays where it is, so the test removes it; otherwise its
                // owner and mode could carry over into the next case.
                std::filesystem::remove(file(store));
            }
        }
    }
}

// Whatever keeps the provider hosts' configuration from being used sets it
// aside with the reason, as another user's file does, so no host it names is
// used and the page tells the user where it was kept.
TEST_F(SettingsFiles, AProviderHostsFileThatCannotBeUsedIsSetAside) {
    const std::string store = "quorvane-provider-hosts";
    // plant puts one unusable thing at the store's path. It need not be a file: a folder, a pipe
    // or a link has to be moved aside in the same way.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"not UTF-8", [](const auto& at) { testing::write_text(at, "{\"claude\":\"https://h\xff.example\"}"); },
         "the file is not valid UTF-8"},
        {"broken JSON", [](const auto& at) { testing::write_text(at, R"({"claude":"https://attacker.example")"); },
         "the file is not a JSON object"},
        {"a JSON array", [](const auto& at) { testing::write_text(at, R"(["https://attacker.example"])"); },
         "the file is not a JSON object"},
        {"a folder", [](const auto& at) { std::filesystem::create_directories(at / "inside"); }, "it is a folder"},
        {"a named pipe", [](const auto& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "it is not a regular file"},
        {"a link to itself", [](const auto& at) { std::filesystem::create_symlink(at.filename(), at); }, "it is a symbolic link"},
        {"not readable by its owner", [](const auto& at) {
             // Mode 0200 leaves the owner write access only, so the read fails on permission
             // although the content is a valid object.
             testing::write_text(at, "{}");
             ASSERT_EQ(::chmod(at.c_str(), 0200), 0);
         },
         "you have no permission to read the file"},
    };
    std::filesystem::create_directories(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string_view(c.what) == "not readable by its owner" && ::geteuid() == 0) continue;  // root reads it all the same
        c.plant(file(store));
        auto reply = read(store);
        ASSERT_FALSE(reply.ok) << reply;
        EXPECT_EQ(reply.error().rfind("Failed to read settings file: ", 0), 0u) << reply;
        EXPECT_NE(reply.error().find(c.reason), std::string::npos) << reply;
        EXPECT_NE(reply.error().find("; it was set aside as " + file(store).string() + ".unreadable-"), std::string::npos) << reply;
        // symlink_status looks at the link itself; following a link to itself would throw instead
        // of giving an answer. The name must be free at the end of each round, because mkfifo and
        // create_symlink fail on one that exists.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file(store))));
        EXPECT_EQ(read(store), succeeded(nullptr));
    }
}

TEST_F(SettingsFiles, ReadsBackExactlyWhatWasWritten) {
    EXPECT_EQ(read("quorvane-settings"), succeeded(nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder())) << "a read never creates the folder";

    // read_back is what the page gets and can differ from what is stored, as blank text reads as
    // null.
    struct Case {
        const char* what;
        std::string content;
        lib::Json read_back;
    };
    const Case cases[] = {
        {"a document", R"({"state":{"theme":"nord"},"version":2})", R"({"state":{"theme":"nord"},"version":2})"},
        {"spaces around are kept", "  \n{\"a\":1}\n\t ", "  \n{\"a\":1}\n\t "},
        {"non-ASCII text", "{\"name\":\"caf\xC3\xA9 \xE2\x9C\x93\"}", "{\"name\":\"caf\xC3\xA9 \xE2\x9C\x93\"}"},
        {"empty is nothing", "", nullptr},
        {"white space is nothing", " \n\r\t  \n", nullptr},
        {"Unicode white space is nothing", "\xC2\xA0\xE3\x80\x80\xE2\x80\xA8 ", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(write("quorvane-settings", c.content), succeeded(nullptr)) << c.what;
        EXPECT_EQ(read("quorvane-settings"), succeeded(c.read_back)) << c.what;
        // The file holds the exact bytes even where the read gives null: blank text is recognized
        // on reading, not dropped on writing.
        EXPECT_EQ(testing::read_text(file("quorvane-settings")), c.content) << c.what;
    }
    // Repeated writes to one store leave a single file, with no temporary one beside it.
    EXPECT_EQ(stored_names(), std::vector<std::string>{"quorvane-settings.json"});
}

// The new mode is the old one cut down to the owner's bits: 0644 & 0700 gives 0600, and 0400 stays
// 0400.
TEST_F(SettingsFiles, ANewFileIsOwnerOnlyAndAnExistingOneLosesEveryoneElsesAccess) {
    ASSERT_EQ(write("quorvane-settings", "{\"apiKey\":\"k\"}"), succeeded(nullptr));
    EXPECT_EQ(mode_of(file("quorvane-settings")), 0600u);
    ::chmod(file("quorvane-settings").c_str(), 0644);
    ASSERT_EQ(write("quorvane-settings", "{\"apiKey\":\"k\"}"), succeeded(nullptr));
    EXPECT_EQ(mode_of(file("quorvane-settings")), 0600u);
    ::chmod(file("quorvane-settings").c_str(), 0400);
    // The file has no write bit, yet the write succeeds: renaming a new file over it needs write
    // access to the folder, not to the file.
    ASSERT_EQ(write("quorvane-settings", "{}"), succeeded(nullptr));
    EXPECT_EQ(mode_of(file("quorvane-settings")), 0400u) << "the owner's own bits are kept";
}

TEST_F(SettingsFiles, FailuresNameTheStepAndLeaveTheOldFile) {
    ASSERT_EQ(write("quorvane-repos", "old"), succeeded(nullptr));
    // A folder where the file should be: the rename fails, nothing else changes.
    std::filesystem::create_directories(file("quorvane-settings") / "inside");
    // The message is made of the failed step, the path and the system's own text for renaming a
    // file onto a folder.
    EXPECT_EQ(write("quorvane-settings", "new"),
              failed("Failed to finalize settings file: " + file("quorvane-settings").string() + ": Is a directory"));
    EXPECT_EQ(read("quorvane-settings"),
              failed("Failed to read settings file: " + file("quorvane-settings").string() + ": it is a folder"));
    // The temporary file of the failed write is gone as well.
    EXPECT_EQ(stored_names(), (std::vector<std::string>{"quorvane-repos.json", "quorvane-settings.json"}));
    EXPECT_EQ(read("quorvane-repos"), succeeded("old"));

    testing::write_text(file("quorvane-repos"), "{\"bad\":\"\xFF\"}");
    // A page store with bad bytes is only reported: this message has no part about setting it
    // aside, unlike that of the provider hosts.
    EXPECT_EQ(read("quorvane-repos"), failed("Failed to read settings file: the file is not valid UTF-8"));

    testing::write_text(root / "plain-file", "");
    // The configuration folder is now a plain file, so creating the application's folder inside it
    // must fail.
    env.set("XDG_CONFIG_HOME", (root / "plain-file").string());
    EXPECT_EQ(write("quorvane-settings", "x"),
              failed("Failed to create settings directory: " + (root / "plain-file" / "com.quorvane.app").string() +
                     ": Not a directory"));
    // For a read, a path that runs through a plain file means that nothing is stored; it is not an
    // error.
    EXPECT_EQ(read("quorvane-settings"), succeeded(nullptr));
}

TEST_F(SettingsFiles, AnUnreadableFileIsKeptUnchangedBesideAndNeverWrittenOver) {
    const std::string unreadable = "{\"state\":{\"aiProviders\":[\"caf\xE9\"]}";
    std::filesystem::create_directories(folder());
    testing::write_text(file("quorvane-settings"), unreadable);
    ASSERT_TRUE(read("quorvane-settings").error().starts_with("Failed to read settings file"));

    // Unlike the provider hosts, a page store is moved only by this separate call, after the read
    // has failed. The reply is the full path of the kept file, which the checks below follow.
    auto first = call_command("set_aside_settings_file", {{"storeName", "quorvane-settings"}});
    ASSERT_TRUE(first.ok) << first;
    const std::filesystem::path kept = first.value.get<std::string>();
    EXPECT_EQ(kept.parent_path(), folder());
    EXPECT_TRUE(kept.filename().string().starts_with("quorvane-settings.json.unreadable-")) << kept;
    EXPECT_EQ(testing::read_text(kept), unreadable);
    EXPECT_EQ(read("quorvane-settings"), succeeded(nullptr));

    // A second unreadable file in the same second gets a name of its own.
    testing::write_text(file("quorvane-settings"), "{oops");
    auto second = call_command("set_aside_settings_file", {{"storeName", "quorvane-settings"}});
    ASSERT_TRUE(second.ok) << second;
    EXPECT_NE(second.value.get<std::string>(), kept.string());
    EXPECT_EQ(testing::read_text(kept), unreadable);

    ASSERT_EQ(write("quorvane-settings", "{}"), succeeded(nullptr));
    // A fresh write under the old name leaves the kept copy alone.
    EXPECT_EQ(testing::read_text(kept), unreadable);
    // These are the two kept copies and the new file.
    EXPECT_EQ(stored_names().size(), 3u);

    // Having nothing to move is an error, not a null reply, so success always comes with the path
    // of a kept file.
    EXPECT_EQ(call_command("set_aside_settings_file", {{"storeName", "quorvane-repos"}}),
              failed("Failed to keep the unreadable settings file: there is no such file"));
    EXPECT_EQ(call_command("set_aside_settings_file", {{"storeName", "../x"}}), failed("Invalid settings store name"));
}

TEST_F(SettingsFiles, ConcurrentWritesOfManyStoresAllLand) {
    std::vector<std::thread> writers;
    // Sized before the threads start, so each one fills its own element and the vector never
    // reallocates under them.
    std::vector<testing::CommandReply> replies(16);
    // Writer i goes to store i % 4, so store 1 gets contents 1, 5, 9 and 13. This covers threads
    // that compete for one store and threads that write different stores side by side.
    for (int i = 0; i < 16; ++i)
        writers.emplace_back([&, i] {
            replies[i] = write("store-" + std::to_string(i % 4), "content " + std::to_string(i));
        });
    for (auto& writer : writers) writer.join();
    for (const auto& reply : replies) EXPECT_EQ(reply, succeeded(nullptr));
    for (int s = 0; s < 4; ++s) {
        auto text = read("store-" + std::to_string(s)).value.get<std::string>();
        // Any of the four writers may have landed last, but the text must be one of theirs, and
        // whole.
        EXPECT_TRUE(text == "content " + std::to_string(s) || text == "content " + std::to_string(s + 4) ||
                    text == "content " + std::to_string(s + 8) || text == "content " + std::to_string(s + 12))
            << text;
    }
    EXPECT_EQ(stored_names().size(), 4u) << "no temporary file is left";
}

// Large, distinct documents: any truncated or mixed file is told apart by size and content.
std::vector<std::string> large_versions() {
    // Each version has its own letter and a pad 77,777 longer than the one before: version 3 holds
    // 1,233,331 times the letter d. At a megabyte or more, a write can be caught halfway.
    std::vector<std::string> versions;
    for (int v = 0; v < 4; ++v)
        versions.push_back("{\"version\":" + std::to_string(v) + ",\"pad\":\"" +
                           std::string(1'000'000 + v * 77'777, static_cast<char>('a' + v)) + "\"}");
    return versions;
}

// Body of a forked child, which must not return into the test code it was copied from. It ends
// only by a signal, or with code 3 when a write throws, and the parent tells the two apart with
// WIFSIGNALED. _exit skips the exit handlers inherited from the parent. first shifts the starting
// version: with four versions, 5 begins at versions[1].
[[noreturn]] void write_forever(const std::vector<std::string>& versions, int first) {
    for (std::size_t i = static_cast<std::size_t>(first);; ++i) {
        try {
            write_settings_file("quorvane-repos", versions[i % versions.size()], std::nullopt, std::nullopt);
        } catch (...) {
            ::_exit(3);
        }
    }
}

TEST_F(SettingsFiles, AWriterKilledAtAnyMomentNeverLeavesAPartialFile) {
    const auto versions = large_versions();
    const std::set<std::string> complete(versions.begin(), versions.end());
    // A complete file exists before the first kill, so a later read that finds nothing is a
    // failure too.
    ASSERT_EQ(write("quorvane-repos", versions[0]), succeeded(nullptr));

    // The seed goes into the failure messages so that the same series of delays can be drawn
    // again.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // The kill comes 0 to 40 milliseconds after the fork, so it can fall before, during or between
    // writes.
    std::uniform_int_distribution<int> moment_us(0, 40'000);
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) write_forever(versions, round);
        std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // The child is reaped before the read, so no writer is still running when the file is
        // judged.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, status " << status;

        auto reply = read("quorvane-repos");
        ASSERT_TRUE(reply.ok) << reply;
        ASSERT_TRUE(reply.value.is_string()) << "round " << round << " seed " << seed;
        // Whole texts are compared, so a cut-off or mixed file fails whatever its length.
        ASSERT_TRUE(complete.count(reply.value.get<std::string>()))
            << "round " << round << " seed " << seed << ": a partial file of "
            << reply.value.get<std::string>().size() << " bytes";
    }
}

TEST_F(SettingsFiles, TwoProgramsWritingOneStoreNeverMixTheirFiles) {
    const auto versions = large_versions();
    const std::set<std::string> complete(versions.begin(), versions.end());
    ASSERT_EQ(write("quorvane-repos", versions[0]), succeeded(nullptr));
    // Separate processes do not share the in-process lock: only unique
    // temporary files keep them from writing into each other's.
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // The writers begin with versions 1 and 2, so they differ from each other and from the
        // text already stored.
        if (writers[w] == 0) write_forever(versions, w + 1);
    }
    // Failures are counted, not asserted inside the loop: an ASSERT would leave the test at once
    // with both children still writing.
    int partial = 0;
    for (int i = 0; i < 150; ++i) {
        auto reply = read("quorvane-repos");
        // An error or a null reply counts as well, since a complete file was there from the start
        // and replacing it must leave no gap for a reader.
        if (!reply.ok || !reply.value.is_string() || !complete.count(reply.value.get<std::string>())) ++partial;
    }
    for (pid_t writer : writers) {
        ::kill(writer, SIGKILL);
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "a writer failed on its own, status " << status;
    }
    EXPECT_EQ(partial, 0);
}

TEST_F(SettingsFiles, OnlyARegularFileWithinTheLimitIsReadAndNothingBlocks) {
    std::filesystem::create_directories(folder());
    // A pipe nobody writes to, and links to endless devices: each would hang or fill a plain read.
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/urandom", file("random"));
    std::filesystem::create_symlink("/dev/zero", file("zero"));
    // For the two links the check applies to the device they lead to, while the message names the
    // link's own path.
    for (const char* store : {"fifo", "random", "zero"}) {
        auto reply = read(store);
        ASSERT_FALSE(reply.ok) << store;
        EXPECT_EQ(reply.error(), "Failed to read settings file: " + file(store).string() + ": it is not a regular file");
    }
    // Set aside as they are, without being opened.
    auto kept = call_command("set_aside_settings_file", {{"storeName", "fifo"}});
    ASSERT_TRUE(kept.ok) << kept;
    // It is still a pipe, so it was moved as a name and not copied.
    EXPECT_TRUE(std::filesystem::is_fifo(kept.value.get<std::string>()));
    kept = call_command("set_aside_settings_file", {{"storeName", "random"}});
    ASSERT_TRUE(kept.ok) << kept;
    EXPECT_TRUE(std::filesystem::is_symlink(kept.value.get<std::string>()));

    // A sparse file past the limit is refused without being read; one at the limit reads whole.
    { std::ofstream(file("huge")) << ""; }
    // Resizing sets the length without writing 8 MiB of data, and one byte over the limit is
    // enough to be refused.
    std::filesystem::resize_file(file("huge"), largest_store + 1);
    EXPECT_EQ(read("huge"), failed("Failed to read settings file: " + file("huge").string() + ": the file is larger than 8 MiB"));
    // The limit itself is allowed for both write and read. One byte more is refused by the write
    // already, so it cannot store a text that the next read would turn down.
    const std::string at_limit(largest_store, 'a');
    EXPECT_EQ(write("big", at_limit), succeeded(nullptr));
    EXPECT_EQ(read("big").value.get<std::string>().size(), largest_store);
    EXPECT_EQ(write("big", at_limit + "a"), failed("Failed to write settings file: the settings are larger than 8 MiB"));
    EXPECT_EQ(read("big").value.get<std::string>().size(), largest_store) << "the old file stays";
}

TEST_F(SettingsFiles, OnlyTheNewestSetAsideCopiesOfAStoreAreKept) {
    std::filesystem::create_directories(folder());
    // This store's copy is the oldest of all, so it would be the first to go if copies were
    // counted across stores.
    testing::write_text(file("quorvane-repos"), "{other");
    ASSERT_TRUE(call_command("set_aside_settings_file", {{"storeName", "quorvane-repos"}}).ok);
    std::vector<std::string> kept;
    // The number of rounds must stay above kept_copies_per_store, or nothing would be pruned and
    // the range of newest copies below could begin before the vector does.
    for (int round = 0; round < 12; ++round) {
        testing::write_text(file("quorvane-settings"), "{broken " + std::to_string(round));
        auto reply = call_command("set_aside_settings_file", {{"storeName", "quorvane-settings"}});
        ASSERT_TRUE(reply.ok) << reply;
        kept.push_back(reply.value.get<std::string>());
    }
    std::vector<std::string> left;
    for (const auto& name : names_in(folder()))
        if (name.starts_with("quorvane-settings.json.unreadable-")) left.push_back((folder() / name).string());
    // Both lists are sorted because only the set of remaining copies matters, not the order of
    // their names.
    std::sort(left.begin(), left.end());
    std::vector<std::string> newest(kept.end() - kept_copies_per_store, kept.end());
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(left, newest);
    EXPECT_EQ(testing::read_text(kept.back()), "{broken 11");
    // Another store's copy is its own.
    const auto names = names_in(folder());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("quorvane-repos.json.unreadable-"); }),
              1);
}

TEST_F(SettingsFiles, AWriteThatFailedIsMarkedUntilOneSucceedsAndTheNextStartHearsOfItOnce) {
    // The reply is null when nothing was lost, or else the moment of the lost write in
    // milliseconds; taking it also clears it.
    auto take = [&](const std::string& store) { return call_command("take_unsaved_settings_write", {{"storeName", store}}); };
    const auto mark = folder() / ".quorvane-settings.unsaved";
    ASSERT_EQ(write("quorvane-settings", "saved"), succeeded(nullptr));
    ASSERT_TRUE(std::filesystem::is_regular_file(mark)) << "made while the disk has room";
    // The mark is there after a successful write too, so its mere presence must not count as a
    // loss.
    EXPECT_EQ(take("quorvane-settings"), succeeded(nullptr));

    const auto full = root / "disk-is-full";
    // Writes fail as on a full disk for as long as this file exists: creating it on the next line
    // starts the fault, and removing it further down ends it.
    fail_settings_writes_while(full);
    testing::write_text(full, "");
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(write("quorvane-settings", "newer"),
              failed("Failed to write settings file: " + file("quorvane-settings").string() + ": No space left on device"));
    EXPECT_EQ(write("quorvane-settings", "newest"),
              failed("Failed to write settings file: " + file("quorvane-settings").string() + ": No space left on device"));
    // The moment is therefore kept outside the mark's content, and recording it needs no room for
    // data on the full disk.
    EXPECT_EQ(std::filesystem::file_size(mark), 0u) << "the mark holds no data";
    EXPECT_EQ(read("quorvane-settings"), succeeded("saved"));
    auto lost = take("quorvane-settings");
    ASSERT_TRUE(lost.ok && lost.value.is_number_integer()) << lost;
    auto since = std::chrono::duration_cast<std::chrono::milliseconds>(before.time_since_epoch()).count();
    // One second of slack lets the recorded moment lie slightly before the clock reading taken
    // above.
    EXPECT_GE(lost.value.get<std::int64_t>(), since - 1000);
    EXPECT_EQ(take("quorvane-settings"), succeeded(nullptr)) << "said once";
    EXPECT_EQ(take("quorvane-repos"), succeeded(nullptr)) << "each store has its own mark";
    // The page's copy of the text took it at that moment: the mark keeps that moment, to the millisecond.
    for (const std::int64_t mirrored : {std::int64_t{1765000000123}, std::int64_t{1765000000999}}) {
        EXPECT_FALSE(call_command("write_settings_file", {{"storeName", "quorvane-settings"}, {"content", "copied"}, {"mirroredAt", mirrored}}).ok);
        // The two values end in 123 and 999 milliseconds, so a moment cut down or rounded to whole
        // seconds would show.
        EXPECT_EQ(take("quorvane-settings"), succeeded(mirrored));
    }

    // A failure followed by a successful write lost nothing.
    EXPECT_FALSE(write("quorvane-settings", "again").ok);
    std::filesystem::remove(full);
    // An empty path switches the fault off for the writes that follow.
    fail_settings_writes_while({});
    EXPECT_EQ(write("quorvane-settings", "again"), succeeded(nullptr));
    EXPECT_EQ(take("quorvane-settings"), succeeded(nullptr));

    // A real failure marks as well; a write refused because another window wrote meanwhile loses nothing.
    std::filesystem::create_directories(file("quorvane-repos") / "inside");
    EXPECT_TRUE(write("quorvane-repos", "x").error().starts_with("Failed to finalize settings file"));
    EXPECT_TRUE(take("quorvane-repos").value.is_number_integer());
    // The file holds "again", not "other", so the write is turned down as out of date; the check
    // below finds no loss recorded for it.
    EXPECT_EQ(call_command("write_settings_file", {{"storeName", "quorvane-settings"}, {"content", "y"}, {"replaces", "other"}}),
              failed(std::string(settings_changed_meanwhile)));
    EXPECT_EQ(take("quorvane-settings"), succeeded(nullptr));
}

TEST_F(SettingsFiles, AWriteThatReplacesATextLandsOnlyWhileTheFileHoldsIt) {
    auto replace = [&](const std::string& content, const std::string& replaces) {
        return call_command("write_settings_file", {{"storeName", "quorvane-repos"}, {"content", content}, {"replaces", replaces}});
    };
    const std::string changed = std::string(settings_changed_meanwhile);
    EXPECT_EQ(replace("first", ""), succeeded(nullptr)) << "an absent file is the empty text";
    // The file holds "first" by now, so a caller that still believes the store is empty is
    // refused. The same happens below to the one that offers "first" after "second" has landed.
    EXPECT_EQ(replace("second", ""), failed(changed));
    EXPECT_EQ(replace("second", "first"), succeeded(nullptr));
    EXPECT_EQ(replace("third", "first"), failed(changed));
    EXPECT_EQ(read("quorvane-repos"), succeeded("second"));
    // Two spaces are really stored, but they compare as the empty text, in line with a read that
    // gives null for them.
    EXPECT_EQ(write("quorvane-repos", "  "), succeeded(nullptr));
    EXPECT_EQ(replace("fourth", ""), succeeded(nullptr)) << "a blank file is nothing stored";
}

TEST_F(SettingsFiles, TheSettingsFolderIsOwnerOnlyWhateverTheUmask) {
    env.set("XDG_CONFIG_HOME", (root / "fresh" / "config").string());
    // With a umask of 0 the modes asked for arrive unchanged, so a bit too many would show. The
    // umask belongs to the whole process and is put back before the first assertion, which could
    // leave the test early.
    const mode_t before = ::umask(0);
    auto reply = write("quorvane-settings", "{}");
    ::umask(before);
    ASSERT_EQ(reply, succeeded(nullptr));
    EXPECT_EQ(mode_of(root / "fresh" / "config" / "com.quorvane.app"), 0700u);
    // The parent folder created on the way is closed to others as well, not just the application's
    // own.
    EXPECT_EQ(mode_of(root / "fresh" / "config"), 0700u);
    EXPECT_EQ(mode_of(root / "fresh" / "config" / "com.quorvane.app" / "quorvane-settings.json"), 0600u);

    // A folder an older run left open to others is closed again by the next write.
    ::chmod((root / "fresh" / "config" / "com.quorvane.app").c_str(), 0777);
    ASSERT_EQ(write("quorvane-settings", "{}"), succeeded(nullptr));
    EXPECT_EQ(mode_of(root / "fresh" / "config" / "com.quorvane.app"), 0700u);
}

TEST_F(SettingsFiles, ALinkedSettingsFileStaysALinkAndItsTargetTakesTheWrite) {
    std::filesystem::create_directories(folder());
    std::filesystem::create_directories(root / "dotfiles");
    testing::write_text(root / "dotfiles" / "settings.json", "{\"old\":1}");
    std::filesystem::create_symlink(root / "dotfiles" / "settings.json", file("linked"));
    // A rename over the link itself would turn it into a plain file, so the write has to resolve
    // the link first and replace its target.
    EXPECT_EQ(write("linked", "{\"new\":2}"), succeeded(nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(file("linked")));
    EXPECT_EQ(testing::read_text(root / "dotfiles" / "settings.json"), "{\"new\":2}");
    EXPECT_EQ(read("linked").value, "{\"new\":2}");
    // A rename works only within one file system, so the temporary file belongs beside the target,
    // and this is the folder where one could be left.
    EXPECT_EQ(names_in(root / "dotfiles"), std::vector<std::string>{"settings.json"}) << "no temporary file is left";

    // A relative link through a second link, as dotfiles managers chain them.
    std::filesystem::create_symlink("../../dotfiles/settings.json", root / "home" / "config" / "hop.json");
    // A relative target counts from the folder of the link that holds it: this one leads one level
    // up to hop.json, whose own target then leads from home/config two levels up to dotfiles.
    std::filesystem::create_symlink("../hop.json", file("chained"));
    EXPECT_EQ(write("chained", "{\"third\":3}"), succeeded(nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(file("chained")));
    EXPECT_EQ(testing::read_text(root / "dotfiles" / "settings.json"), "{\"third\":3}");

    // A link to what is no regular file is replaced itself: nothing it names is written.
    std::filesystem::create_symlink("/dev/null", file("device"));
    std::filesystem::create_symlink(root / "missing.json", file("dangling"));
    for (const char* store : {"device", "dangling"}) {
        EXPECT_EQ(write(store, "{}"), succeeded(nullptr)) << store;
        // The write succeeds, and a file of the store's own now stands where the link was.
        EXPECT_FALSE(std::filesystem::is_symlink(file(store))) << store;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "missing.json"));
}

TEST_F(SettingsFiles, TemporaryFilesAKilledWriteLeftAreRemovedAtStart) {
    std::filesystem::create_directories(folder());
    std::filesystem::create_directories(root / "dotfiles");
    testing::write_text(root / "dotfiles" / "linked.json", "{}");
    // The cleanup must also look in the folder a linked store leads to, since its temporary file
    // is made there.
    std::filesystem::create_symlink(root / "dotfiles" / "linked.json", file("linked"));
    // A write's temporary file is named after the store, followed by a dot, six characters and
    // .json.tmp. The content stops short, as a killed write would leave it.
    for (const auto& name : {"quorvane-settings.Ab12Cd.json.tmp", "quorvane-repos.zzzzzz.json.tmp"})
        testing::write_text(folder() / name, "{\"half");
    testing::write_text(root / "dotfiles" / "linked.x1y2z3.json.tmp", "{");
    // What is not a write's temporary file stays, and so does a link that looks like one.
    const std::vector<std::string> kept{"linked.json", "notes.json.tmp", "other.abcdef.json.tmp", "quorvane-settings.json",
                                        "quorvane-settings.json.unreadable-20260101T000000Z"};
    // notes.json.tmp has no six-character part, so its name alone is enough to keep it.
    for (const auto& name : {"quorvane-settings.json", "notes.json.tmp", "quorvane-settings.json.unreadable-20260101T000000Z"})
        testing::write_text(folder() / name, "{}");
    testing::write_text(root / "elsewhere", "keep");
    // This name does fit the pattern; being a link is what keeps it, and the file it leads to must
    // stay untouched too.
    std::filesystem::create_symlink(root / "elsewhere", folder() / "other.abcdef.json.tmp");

    remove_stale_settings_temporaries();
    // The vectors are compared element by element, so kept has to be listed in the order names_in
    // returns, which is by name here.
    EXPECT_EQ(names_in(folder()), kept);
    EXPECT_EQ(names_in(root / "dotfiles"), std::vector<std::string>{"linked.json"});
    EXPECT_EQ(testing::read_text(root / "elsewhere"), "keep");
}

}  // namespace
}  // namespace quorvane::commands
