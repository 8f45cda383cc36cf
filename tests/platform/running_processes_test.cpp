#include "platform/running_processes.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorvane::platform {
namespace {

// A read that fails part way (a process that ended meanwhile, here a folder that
// cannot be read as a file) gives nothing instead of failing the scan around it.
TEST(RunningProcesses, AFileThatCannotBeReadWholeReadsAsNothing) {
    const auto folder = std::filesystem::temp_directory_path() / ("quorvane-proc-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "stat") << "1 (sh) S 0";
    EXPECT_EQ(whole_proc_file((folder / "stat").string()), "1 (sh) S 0");
    EXPECT_EQ(whole_proc_file(folder.string()), "");
    EXPECT_EQ(whole_proc_file((folder / "gone").string()), "");
    EXPECT_FALSE(whole_proc_file("/proc/self/cmdline").empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvane::platform
