#include "platform/running_processes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace quorvane::platform {
namespace {

std::optional<std::string> link_target(const std::string& link) {
    char buffer[4096];
    ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The names of the entries of a folder that are process numbers.
std::vector<int> numbered_entries(const std::string& folder) {
    std::vector<int> numbers;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return numbers;
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        long value = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && value >= 0) numbers.push_back(static_cast<int>(value));
    }
    ::closedir(dir);
    return numbers;
}

// The fields of a process's stat line after the program name in parentheses
// (which may itself hold spaces and parentheses): the state is the first.
std::vector<std::string> stat_fields(int pid) {
    const std::string line = whole_proc_file("/proc/" + std::to_string(pid) + "/stat");
    std::vector<std::string> fields;
    auto close = line.rfind(')');
    if (close == std::string::npos) return fields;
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

int parent_of(int pid) {
    auto fields = stat_fields(pid);
    return fields.size() > 1 ? std::atoi(fields[1].c_str()) : 0;
}

// How long ago the process started: its start (in clock ticks after boot, the
// 22nd field of the whole line) against the system's time since boot.
std::chrono::milliseconds age_of(int pid) {
    auto fields = stat_fields(pid);
    const double uptime = std::strtod(whole_proc_file("/proc/uptime").c_str(), nullptr);
    if (fields.size() < 20 || uptime <= 0) return std::chrono::milliseconds(0);
    const double started = std::strtod(fields[19].c_str(), nullptr) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.0, uptime - started) * 1000));
}

bool descends_from(int pid, int ancestor, const std::map<int, int>& parents) {
    for (int step = 0; pid > 1 && step < 4096; ++step) {
        if (pid == ancestor) return true;
        auto it = parents.find(pid);
        if (it == parents.end()) return false;
        pid = it->second;
    }
    return false;
}

std::vector<std::string> argv_of(int pid) {
    const std::string raw = whole_proc_file("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> argv;
    std::size_t start = 0;
    while (start < raw.size()) {
        auto end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        argv.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return argv;
}

bool within(const std::string& path, const std::string& folder) {
    if (!path.starts_with(folder)) return false;
    return path.size() == folder.size() || path[folder.size()] == '/' || folder.ends_with('/');
}

std::string canonical_or_same(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string result(real);
    std::free(real);
    return result;
}

}  // namespace

// A file of /proc read whole; empty when it cannot be read. A process may end
// while its files are read, and the read then fails (ESRCH) part way: a stream
// would throw there, so the read is plain and the process counts as gone.
std::string whole_proc_file(const std::string& path) {
    std::string content;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) content.clear();
        break;
    }
    ::close(fd);
    return content;
}

std::vector<RunningProcess> outside_processes_working_in(const std::string& folder, std::string_view program_name) {
    const std::string root = canonical_or_same(folder);
    const int self = static_cast<int>(::getpid());
    std::vector<int> candidates;
    std::map<int, int> parents;
    for (int pid : numbered_entries("/proc")) {
        auto exe = link_target("/proc/" + std::to_string(pid) + "/exe");
        if (!exe) continue;
        auto slash = exe->rfind('/');
        std::string_view name = slash == std::string::npos ? std::string_view(*exe) : std::string_view(*exe).substr(slash + 1);
        if (name != program_name) continue;
        auto cwd = link_target("/proc/" + std::to_string(pid) + "/cwd");
        if (!cwd || !within(*cwd, root)) continue;
        candidates.push_back(pid);
    }
    if (candidates.empty()) return {};
    for (int pid : numbered_entries("/proc")) parents[pid] = parent_of(pid);
    std::vector<RunningProcess> found;
    for (int pid : candidates) {
        if (descends_from(pid, self, parents)) continue;
        found.push_back(RunningProcess{pid, argv_of(pid), age_of(pid)});
    }
    return found;
}

bool held_open(const std::string& path) {
    const std::string target = canonical_or_same(path);
    for (int pid : numbered_entries("/proc")) {
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
        for (int fd : numbered_entries(fds))
            if (link_target(fds + "/" + std::to_string(fd)) == target) return true;
    }
    return false;
}

}  // namespace quorvane::platform
