#include "platform/detached_launch.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/path_lookup.hpp"

extern char** environ;

namespace quorvane::platform {

namespace {

std::string error_text(int code) { return std::strerror(code); }

// Runs in the forked children, where only async-signal-safe calls are allowed.
[[noreturn]] void report_and_exit(int fd, int code) {
    ssize_t ignored = ::write(fd, &code, sizeof code);
    (void)ignored;
    ::_exit(127);
}

void restore_default_signals() {
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

LaunchOutcome launch_detached(const LaunchRequest& request, const OpenedProgram* exact) {
    if (request.program.empty()) return {error_text(ENOENT)};
    std::string executable = request.program;
    int exact_fd = exact ? exact->fd() : -1;
    const bool exact_is_script = exact && exact->is_script();
    // A script's interpreter reads it from the descriptor it is started from
    // (/dev/fd/N), and some (Perl) read that descriptor itself: one open for
    // reading, of the very file approved, is handed over instead of the O_PATH one.
    int readable_script = -1;
    if (exact_is_script) {
        readable_script = ::open(("/proc/self/fd/" + std::to_string(exact_fd)).c_str(), O_RDONLY | O_CLOEXEC);
        if (readable_script < 0) return {error_text(errno)};
        struct stat opened {};
        if (::fstat(readable_script, &opened) != 0 || static_cast<std::uint64_t>(opened.st_dev) != exact->identity().device ||
            static_cast<std::uint64_t>(opened.st_ino) != exact->identity().inode) {
            ::close(readable_script);
            return {error_text(ESTALE)};
        }
        exact_fd = readable_script;
    }
    struct CloseScript {
        int fd;
        ~CloseScript() {
            if (fd >= 0) ::close(fd);
        }
    } close_script{readable_script};
    if (!exact && request.program.find('/') == std::string::npos) {
        auto found = find_program(request.program);
        if (!found) return {error_text(ENOENT)};
        executable = found->string();
    }

    // Everything the children need is built before forking.
    std::vector<std::string> words;
    words.reserve(request.args.size() + 1);
    words.push_back(request.program);
    words.insert(words.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string folder = request.working_directory ? request.working_directory->string() : std::string();

    // The write end closes on exec: end of file without a word means the program started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {error_text(errno)};

    pid_t middle = ::fork();
    if (middle < 0) {
        int code = errno;
        ::close(report[0]);
        ::close(report[1]);
        return {error_text(code)};
    }
    if (middle == 0) {
        // A new session without a terminal; the program itself is a grandchild,
        // adopted by init once the middle process exits, so it is never a zombie of ours.
        ::close(report[0]);
        ::setsid();
        pid_t program = ::fork();
        if (program < 0) report_and_exit(report[1], errno);
        if (program > 0) ::_exit(0);
        restore_default_signals();
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) report_and_exit(report[1], errno);
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        if (exact_fd >= 0) {
            if (exact_is_script) ::fcntl(exact_fd, F_SETFD, 0);
            ::fexecve(exact_fd, argv.data(), environ);
            report_and_exit(report[1], errno);
        }
        ::execve(executable.c_str(), argv.data(), environ);
        report_and_exit(report[1], errno);
    }

    ::close(report[1]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) return {error_text(code)};
    return {};
}

namespace windows_rules {

namespace {

void append_argument(std::string& line, const std::string& arg, bool always_quote) {
    bool quote = always_quote || arg.empty() || arg.find_first_of(" \t") != std::string::npos;
    if (quote) line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') line.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        line += c;
    }
    if (quote) {
        line.append(backslashes, '\\');
        line += '"';
    }
}

}  // namespace

std::string command_line(const std::string& program, const std::vector<std::string>& args) {
    std::string line;
    append_argument(line, program, true);
    for (const auto& arg : args) {
        line += ' ';
        append_argument(line, arg, false);
    }
    return line;
}

}  // namespace windows_rules

}  // namespace quorvane::platform
