#include "platform/detached_launch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <ctime>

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

// What the watching process reports when the program ended with an error
// within the early window: this mark, the wait status, then what the program
// wrote to its error output. An exec failure is reported as its errno (> 0).
constexpr int ended_early = -1;
// How much of the program's early error output is told.
constexpr std::size_t told_output = 2048;

long milliseconds_now() {
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The program's parent, in the forked children (async-signal-safe calls only):
// passes the program's error output on to its own, and tells `report` once the
// program ended with an error within `window_ms`, or outlived it or ended well,
// then goes on passing the output until the program and its children close it.
[[noreturn]] void watch_start(pid_t program, int output, int report, long window_ms) {
    char told[told_output];
    std::size_t told_size = 0;
    bool reported = false, open = true;
    const long deadline = milliseconds_now() + window_ms;
    while (open || !reported) {
        int wait_ms = -1;
        if (!reported) {
            int status = 0;
            pid_t ended = ::waitpid(program, &status, WNOHANG);
            long left = deadline - milliseconds_now();
            if (ended == program) {
                // What it wrote just before it ended is still in the pipe.
                pollfd rest{output, POLLIN, 0};
                while (open && told_size < told_output && ::poll(&rest, 1, 0) > 0) {
                    ssize_t got = ::read(output, told + told_size, told_output - told_size);
                    if (got <= 0) break;
                    write_all(STDERR_FILENO, told + told_size, static_cast<std::size_t>(got));
                    told_size += static_cast<std::size_t>(got);
                }
            }
            if (ended == program || left <= 0) {
                if (ended == program && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                    int header[2] = {ended_early, status};
                    write_all(report, reinterpret_cast<const char*>(header), sizeof header);
                    write_all(report, told, told_size);
                }
                ::close(report);
                reported = true;
                continue;
            }
            wait_ms = left < 10 ? static_cast<int>(left) : 10;
        }
        pollfd waiting{output, POLLIN, 0};
        int ready = ::poll(&waiting, 1, wait_ms);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char chunk[4096];
        ssize_t got = ::read(output, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            open = false;
            if (reported) break;
            // Output closed but the program may still run: only its end or the window is waited for.
            ::close(output);
            output = -1;
            continue;
        }
        write_all(STDERR_FILENO, chunk, static_cast<std::size_t>(got));
        if (!reported) {
            std::size_t keep = std::min(static_cast<std::size_t>(got), told_output - told_size);
            std::memcpy(told + told_size, chunk, keep);
            told_size += keep;
        }
    }
    ::_exit(0);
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

// The bytes as UTF-8 text: each byte that starts no well-formed sequence becomes U+FFFD.
std::string as_text(std::string_view bytes) {
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
        const unsigned char lead = byte(i);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                : lead >= 0xF0 && lead <= 0xF4                            ? 4
                                                                                                           : 0;
        // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
        bool well_formed = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; well_formed && k < length; ++k)
            well_formed = k == 1 ? byte(i + k) >= low && byte(i + k) <= high : byte(i + k) >= 0x80 && byte(i + k) <= 0xBF;
        if (well_formed) {
            text.append(bytes.substr(i, length));
            i += length;
        } else {
            text += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return text;
}

// "it ended at once with exit code 1: <what it wrote>".
std::string ended_early_text(int status, std::string output) {
    std::string text = WIFSIGNALED(status) ? "it ended at once, stopped by signal " + std::to_string(WTERMSIG(status))
                                           : "it ended at once with exit code " + std::to_string(WEXITSTATUS(status));
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r' || output.back() == ' ')) output.pop_back();
    if (!output.empty()) text += ": " + as_text(output);
    return text;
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
    const long window_ms = static_cast<long>(request.early_end_window.count());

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
        // A new session without a terminal; the program is a grandchild whose
        // parent watches its first moment, both adopted by init once the middle
        // process exits, so neither is ever a zombie of ours.
        ::close(report[0]);
        ::setsid();
        pid_t watcher = ::fork();
        if (watcher < 0) report_and_exit(report[1], errno);
        if (watcher > 0) ::_exit(0);
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) report_and_exit(report[1], errno);
        pid_t program = ::fork();
        if (program < 0) report_and_exit(report[1], errno);
        if (program == 0) {
            restore_default_signals();
            if (::dup2(output[1], STDERR_FILENO) < 0) report_and_exit(report[1], errno);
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
        ::close(output[1]);
        // The watcher may outlive this program: it keeps none of its files.
        const unsigned low = static_cast<unsigned>(std::min(output[0], report[1]));
        const unsigned high = static_cast<unsigned>(std::max(output[0], report[1]));
        if (low > 3) ::close_range(3, low - 1, 0);
        if (high > low + 1) ::close_range(low + 1, high - 1, 0);
        ::close_range(high + 1, ~0U, 0);
        watch_start(program, output[0], report[1], window_ms);
    }

    ::close(report[1]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Until end of file: nothing means the program started; an errno that it
    // could not; the early-end mark its wait status and error output.
    char reply[2 * sizeof(int) + told_output];
    std::size_t size = 0;
    for (;;) {
        ssize_t got = ::read(report[0], reply + size, sizeof reply - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
        if (size == sizeof reply) break;
    }
    ::close(report[0]);
    if (size < sizeof(int)) return {};
    int code = 0;
    std::memcpy(&code, reply, sizeof code);
    if (code != ended_early) return {error_text(code)};
    int status = 0;
    if (size >= 2 * sizeof(int)) std::memcpy(&status, reply + sizeof(int), sizeof status);
    return {ended_early_text(status, std::string(reply + 2 * sizeof(int), size - std::min(size, 2 * sizeof(int))))};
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
