#pragma once
// A private desktop for the tests that start programs: a temporary HOME and
// XDG_CONFIG_HOME, a PATH holding only fake programs that record how they were
// called, no session bus, and $TERMINAL unset. Everything is undone when the
// fixture ends; no real program with a window is ever started.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_limits.hpp"

namespace quorvane::testing {

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The permission bits of a file.
inline mode_t mode_of(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets environment variables and restores them at the end of the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (auto& [name, old] : saved_) {
            if (old) ::setenv(name.c_str(), old->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// One call of a fake program: its working folder and its arguments.
struct RecordedCall {
    std::string working_directory;
    std::vector<std::string> args;
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-desktop-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        home = root / "home";
        config = home / "config";
        bin = root / "bin";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(bin);
        env.set("HOME", home.string());
        env.set("XDG_CONFIG_HOME", config.string());
        env.set("PATH", bin.string());
        env.set("TERMINAL", std::nullopt);
        env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "no-session-bus").string());
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // A program on PATH that records its working folder and arguments, one a
    // line, to <bin>/<name>.calls (written whole, then renamed into place).
    std::filesystem::path add_fake_program(const std::string& name) {
        auto program = bin / name;
        auto record = calls_file(name);
        write_text(program, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                record.string() + ".part' && /bin/mv '" + record.string() + ".part' '" +
                                record.string() + "'\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    // A program on PATH that exists and is executable but cannot be run: its
    // interpreter is missing.
    std::filesystem::path add_broken_program(const std::string& name) {
        auto program = bin / name;
        write_text(program, "#!" + (root / "missing-interpreter").string() + "\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }

    std::filesystem::path calls_file(const std::string& name) const { return bin / (name + ".calls"); }

    // Waits (up to 10 s) for the detached fake to record its call.
    std::optional<RecordedCall> wait_for_call(const std::string& name) const {
        auto record = calls_file(name);
        testing::wait_until([&] { return std::filesystem::exists(record); });
        if (!std::filesystem::exists(record)) return std::nullopt;
        std::istringstream lines(read_text(record));
        RecordedCall call;
        std::getline(lines, call.working_directory);
        for (std::string line; std::getline(lines, line);) call.args.push_back(line);
        return call;
    }

    bool was_called(const std::string& name) const { return std::filesystem::exists(calls_file(name)); }

    ScopedEnvironment env;
    std::filesystem::path root, home, config, bin;
};

}  // namespace quorvane::testing
