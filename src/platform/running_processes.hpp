#pragma once
// What other processes of this user are doing to a folder: which of them work in
// it, and whether any holds a file open. Read from the system's process table;
// a process that cannot be looked at (another user's, one that just ended) is
// passed over.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform {

struct RunningProcess {
    int pid = 0;
    std::vector<std::string> argv;
    // How long it has run.
    std::chrono::milliseconds age{0};
};

// The processes whose program file is named `program_name` and whose working
// folder is `folder` or lies beneath it, leaving out this process and every
// process it started (and they started): work that goes on outside this process.
/** A file of /proc read whole, or empty when it cannot be read: a process may end while its files are read. */
std::string whole_proc_file(const std::string& path);

std::vector<RunningProcess> outside_processes_working_in(const std::string& folder, std::string_view program_name);

// Whether any process holds the file at `path` open.
bool held_open(const std::string& path);

}  // namespace quorvane::platform
