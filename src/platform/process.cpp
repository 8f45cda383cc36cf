/*
 * Runs a child in a session of its own, feeds its input, gathers its output, and kills its process
 * group on cancel, timeout or silence. run_process normally uses pipes and one poll loop that
 * writes input and reads output side by side. A run that outlives its caller goes through
 * run_with_output_files instead, where files in memory replace the pipes and are looked at for new
 * bytes. Both start the child with spawn_child, time silence from the last output seen, and
 * collect the exit status before they return their result.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cancel_signal.hpp"
#include "platform/process_path_lookup.hpp"
#include "platform/wait_limit.hpp"

extern char** environ;

namespace quorvane::platform {
namespace {

std::string system_error_text(int code) { return std::strerror(code); }

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            // Taking the descriptor leaves -1 in the source, so exactly one Fd closes it.
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Fd read;
    Fd write;
};

Pipe make_pipe() {
    int fds[2];
    // Close-on-exec keeps these ends out of every program started: the child gets only the copies
    // made as its 0, 1 and 2. A stray copy of a write end would hold back the reader's end of
    // file.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw ProcessStartError(system_error_text(errno));
    return Pipe{Fd(fds[0]), Fd(fds[1])};
}

Fd open_null(int flags) {
    int fd = ::open("/dev/null", flags | O_CLOEXEC);
    if (fd < 0) throw ProcessStartError(system_error_text(errno));
    return Fd(fd);
}

void set_nonblocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    // If the flags cannot be read the descriptor is left as it was, rather than having its other
    // flags overwritten.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The caller's environment with the overrides applied, as "NAME=value" texts.
std::vector<std::string> build_environment(const std::vector<EnvOverride>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
    for (const auto& [name, value] : overrides) {
        std::string prefix = name + "=";
        // Removing old entries first makes an override replace, not duplicate; one without a value
        // just unsets the name. The "=" in the prefix keeps PATH from matching PATHEXT, and of two
        // overrides for one name the later wins.
        std::erase_if(entries, [&](const std::string& e) { return e.starts_with(prefix); });
        if (value) entries.push_back(prefix + *value);
    }
    return entries;
}

std::string resolve_program(const std::string& program, const std::vector<std::string>& environment) {
    if (program.find('/') != std::string::npos) return program;
    // Used when the child's environment has no PATH. The search goes by that environment,
    // overrides included, so an overridden PATH also decides which program is found.
    std::string path_value = "/usr/local/bin:/usr/bin:/bin";
    for (const auto& entry : environment)
        if (entry.starts_with("PATH=")) path_value = entry.substr(5);
    auto found = find_executable_in_path(program, path_value);
    if (!found) throw ProcessStartError(system_error_text(ENOENT));
    return *found;
}

// Keeps SIGPIPE blocked on this thread while it writes to a child's input, and
// swallows a SIGPIPE raised by a child that closed its input early.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &block, &previous_);
    }
    ~SigpipeGuard() {
        sigset_t pending;
        sigpending(&pending);
        // A pending SIGPIPE has to be taken off before the mask is restored, or it would be
        // delivered then and by default end the process. If the caller already had it blocked, it
        // is left pending for the caller.
        if (sigismember(&pending, SIGPIPE) && !sigismember(&previous_, SIGPIPE)) {
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, SIGPIPE);
            // A zero timeout makes sigtimedwait return at once instead of waiting for a signal.
            timespec zero{0, 0};
            sigtimedwait(&only, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t previous_{};
};

struct SpawnedChild {
    pid_t pid = -1;
};

// Starts the child with the given descriptors as its 0, 1 and 2, in a session of its own.
SpawnedChild spawn_child(const ProcessOptions& options, int in_fd, int out_fd, int err_fd) {
    // C strings end at the first NUL, so a text holding one would reach the child cut short; it is
    // refused before anything starts.
    for (const auto& arg : options.args)
        if (arg.find('\0') != std::string::npos) throw ProcessStartError("an argument holds a NUL character");
    if (options.program.find('\0') != std::string::npos || options.working_dir.find('\0') != std::string::npos)
        throw ProcessStartError("the program or folder holds a NUL character");

    std::vector<std::string> environment = build_environment(options.env);
    std::string program = resolve_program(options.program, environment);

    std::vector<char*> argv;
    // The child sees the name as it was asked for in argv[0]; the resolved path only selects the
    // file to execute. These arrays borrow their texts from options and environment, which must
    // stay unchanged until posix_spawn returns.
    argv.push_back(const_cast<char*>(options.program.c_str()));
    for (const auto& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    if (!options.working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t no_signals;
    // Blocked and ignored signals are inherited across exec. Without this reset the child would
    // start with the SIGPIPE block that SigpipeGuard holds on this thread.
    sigemptyset(&no_signals);
    sigset_t all_signals;
    sigfillset(&all_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setsigdefault(&attributes, &all_signals);
    // As leader of a new session the child also leads a process group numbered like its pid. That
    // is why kill(-child.pid) reaches it together with the descendants that stayed in its group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (rc != 0) throw ProcessStartError(system_error_text(rc));
    return SpawnedChild{pid};
}

// A child ended by signal 9 gives 137 and sets signal_out to 9; after a normal exit signal_out is
// left untouched.
int exit_code_of(int status, int& signal_out) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        signal_out = WTERMSIG(status);
        return 128 + signal_out;
    }
    return -1;
}

int wait_for(pid_t pid, int& signal_out) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // An interrupted wait is repeated; any other failure leaves no status to read and gives
        // -1.
        if (errno != EINTR) return -1;
    }
    return exit_code_of(status, signal_out);
}

// How often a run that ends with its child looks whether the child has exited,
// and how long it then still reads what a process left behind writes.
constexpr int child_exit_poll_ms = 50;
constexpr WaitLimit leftover_output_grace{std::chrono::milliseconds(250)};

// An anonymous file in memory, gone once its last holder closes it.
Fd make_memory_file(const char* name) {
    int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) throw ProcessStartError(system_error_text(errno));
    return Fd(fd);
}

// The input as a file the child reads from its start: it holds every byte before
// the child runs, so the child reads all of it whatever happens to this process.
Fd make_input_file(std::string_view data) {
    Fd file = make_memory_file("child-input");
    while (!data.empty()) {
        ssize_t n = ::write(file.get(), data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw ProcessStartError(system_error_text(errno));
        // One write may take only part of the data, so the loop goes on with the rest.
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    // The child shares this file position, which the writes left at the end; without going back it
    // would read nothing.
    if (::lseek(file.get(), 0, SEEK_SET) != 0) throw ProcessStartError(system_error_text(errno));
    return file;
}

// What the child has written into one of its output files since the last look.
// The child's own file position is shared with this descriptor, so the file is
// read at an offset of its own (pread), and what was read is given back to memory.
class OutputFile {
public:
    OutputFile() : file_(make_memory_file("child-output")) {}
    int fd() const { return file_.get(); }

    // Hands on what came since the last call; whether anything came.
    bool take_new(std::string& sink, const std::function<void(std::string_view)>& callback) {
        bool came = false;
        char buffer[65536];
        for (;;) {
            ssize_t n = ::pread(file_.get(), buffer, sizeof buffer, static_cast<off_t>(read_));
            if (n < 0 && errno == EINTR) continue;
            // Zero means that everything written so far has been read, not that the child is
            // finished; a later call continues at read_.
            if (n <= 0) break;
            came = true;
            if (callback) callback(std::string_view(buffer, static_cast<std::size_t>(n)));
            else sink.append(buffer, static_cast<std::size_t>(n));
            read_ += static_cast<std::size_t>(n);
        }
        // The file keeps its length, so offsets still hold: after 100 bytes are read and freed,
        // the next read starts at 100.
        if (came) (void)::fallocate(file_.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(read_));
        return came;
    }

private:
    Fd file_;
    std::size_t read_ = 0;
};

// Tells ProcessOptions::on_silent once per silence that lasts silence_notice.
class SilenceNotice {
public:
    explicit SilenceNotice(const ProcessOptions& options) : options_(options) {}
    // Also tells the poll loops whether the notice still needs a wake-up. Once told it must not,
    // for its moment has passed and each poll would return at once.
    bool pending() const { return options_.silence_notice && options_.on_silent && !told_; }
    void output_came() { told_ = false; }
    void at(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point last_output) {
        if (!pending() || now < last_output + *options_.silence_notice) return;
        // Set before the callback runs; only new output arms the notice again. With a notice of 10
        // s it is told at the first look 10 s or more after the last output, then stays quiet for
        // the rest of that silence.
        told_ = true;
        options_.on_silent();
    }

private:
    // Held by reference, so the options must outlive the notice.
    const ProcessOptions& options_;
    bool told_ = false;
};

// How often a run whose output goes to files looks for new output when it is
// streamed or timed by silence, and for the child's exit when the system cannot
// tell it (no process descriptor).
constexpr int output_file_poll_ms = 50;

ProcessResult run_with_output_files(const ProcessOptions& options) {
    OutputFile out;
    OutputFile err;
    Fd in = options.stdin_data ? make_input_file(*options.stdin_data) : open_null(O_RDONLY);
    SpawnedChild child = spawn_child(options, in.get(), out.fd(), err.fd());
    in.reset();
    // This descriptor becomes readable when the child exits, which lets poll sleep without a
    // limit. When the call fails the Fd is invalid and the loop looks every output_file_poll_ms
    // instead.
    Fd exited(static_cast<int>(::syscall(SYS_pidfd_open, child.pid, 0)));

    ProcessResult result;
    // The largest time point stands for no deadline, as the clock does not reach it; it is not
    // used to compute a wait.
    const auto deadline = options.timeout ? std::chrono::steady_clock::now() + *options.timeout
                                          : std::chrono::steady_clock::time_point::max();
    // Writes to a memory file do not wake poll, so a run that streams or times silence has to look
    // on a timer.
    const bool streamed = options.on_stdout || options.on_stderr || options.silence_limit || options.silence_notice;
    auto last_output = std::chrono::steady_clock::now();
    SilenceNotice notice(options);
    auto take_output = [&] {
        bool came = out.take_new(result.stdout_data, options.on_stdout);
        // The call stands left of ||, so stderr is read even when stdout already brought
        // something.
        came = err.take_new(result.stderr_data, options.on_stderr) || came;
        if (came) {
            last_output = std::chrono::steady_clock::now();
            notice.output_came();
        }
    };
    std::optional<int> status;
    auto reap = [&](int flags) {
        int code = 0;
        pid_t got;
        while ((got = ::waitpid(child.pid, &code, flags)) < 0 && errno == EINTR) {}
        // With WNOHANG a result of 0 means the child still runs, and status stays empty.
        if (got == child.pid) status = code;
    };
    while (!status) {
        pollfd fds[2];
        int count = 0;
        if (options.cancel) fds[count++] = {options.cancel->fd(), POLLIN, 0};
        if (exited.valid()) fds[count++] = {exited.get(), POLLIN, 0};
        int wait_ms = (streamed || !exited.valid()) ? output_file_poll_ms : -1;
        auto wait_until = [&](std::chrono::steady_clock::time_point until) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            // The count was cut to whole milliseconds, so one is added to avoid waking early: 2.7
            // ms left becomes 2, then 3. The cap keeps the value within an int, and the nearest of
            // several moments wins.
            int ms = left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30));
            if (wait_ms < 0 || ms < wait_ms) wait_ms = ms;
        };
        if (options.timeout) wait_until(deadline);
        if (options.silence_limit) wait_until(last_output + *options.silence_limit);
        if (notice.pending()) wait_until(last_output + *options.silence_notice);
        if (::poll(fds, count, wait_ms) < 0 && errno != EINTR) break;
        take_output();
        // Looked at before the stop conditions, so a child found to have ended by itself is not
        // reported as cancelled, timed out or silenced.
        reap(WNOHANG);
        if (status) break;
        const auto now = std::chrono::steady_clock::now();
        notice.at(now, last_output);
        // Points at the result flag to set; when several conditions hold, cancel goes before
        // timeout and timeout before silence.
        bool* stopped = nullptr;
        if (options.cancel && options.cancel->cancelled()) stopped = &result.cancelled;
        else if (now >= deadline) stopped = &result.timed_out;
        else if (options.silence_limit && now >= last_output + *options.silence_limit) stopped = &result.silenced;
        if (stopped) {
            ::kill(-child.pid, SIGKILL);
            *stopped = true;
            break;
        }
    }
    // Reached without a status after a kill or a failed poll; this wait blocks until the child is
    // gone.
    if (!status) reap(0);
    // Picks up what was written between the last look and the child's end.
    take_output();
    if (status) result.exit_code = exit_code_of(*status, result.signal);
    else result.exit_code = -1;
    return result;
}

}  // namespace

ProcessResult run_process(const ProcessOptions& options) {
    if (options.outlives_caller) return run_with_output_files(options);
    SigpipeGuard sigpipe_guard;
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    Pipe in;
    if (options.stdin_data) {
        in = make_pipe();
    } else {
        // Without input the child reads an immediate end of file instead of sharing this process's
        // input.
        in.read = open_null(O_RDONLY);
    }

    SpawnedChild child = spawn_child(options, in.read.get(), out.write.get(), err.write.get());
    // The child has its own copies now. Were the write ends kept open here, the outputs would not
    // reach end of file and the loop below would not end.
    in.read.reset();
    out.write.reset();
    err.write.reset();

    ProcessResult result;
    std::string_view pending_input = options.stdin_data ? std::string_view(*options.stdin_data) : std::string_view();
    if (in.write.valid()) {
        // A blocking write to a full pipe could stall both sides: the child waiting for its output
        // to be read, this loop waiting for it to read input.
        set_nonblocking(in.write.get());
        // Input that is given but empty is closed at once, so the child sees its end.
        if (pending_input.empty()) in.write.reset();
    }
    set_nonblocking(out.read.get());
    set_nonblocking(err.read.get());

    const auto deadline = options.timeout ? std::optional(std::chrono::steady_clock::now() + *options.timeout)
                                          : std::nullopt;
    char buffer[output_chunk_bytes];
    std::optional<int> exit_status;  // the child's, once reaped while its output was still open
    std::optional<std::chrono::steady_clock::time_point> leftover_deadline;
    auto last_output = std::chrono::steady_clock::now();
    SilenceNotice notice(options);
    // Runs until both outputs are closed, which may be later than the child's exit if a process it
    // started still holds them.
    while (out.read.valid() || err.read.valid()) {
        pollfd fds[4];
        int count = 0;
        // Positions shift with what is still open, and -1 marks a descriptor not polled this
        // round. With a cancel signal and stdout already closed, stderr sits at 1.
        int out_index = -1, err_index = -1, in_index = -1;
        if (options.cancel) fds[count++] = {options.cancel->fd(), POLLIN, 0};
        if (out.read.valid()) { out_index = count; fds[count++] = {out.read.get(), POLLIN, 0}; }
        if (err.read.valid()) { err_index = count; fds[count++] = {err.read.get(), POLLIN, 0}; }
        if (in.write.valid()) { in_index = count; fds[count++] = {in.write.get(), POLLOUT, 0}; }

        int wait_ms = -1;
        auto wait_until = [&](std::chrono::steady_clock::time_point until) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            int ms = left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30));
            if (wait_ms < 0 || ms < wait_ms) wait_ms = ms;
        };
        if (deadline) wait_until(*deadline);
        if (options.silence_limit) wait_until(last_output + *options.silence_limit);
        if (notice.pending()) wait_until(last_output + *options.silence_notice);
        // A child's exit causes no event on pipes that another process holds open, so the wait is
        // kept to 50 ms at most.
        if (options.end_when_child_exits && (wait_ms < 0 || wait_ms > child_exit_poll_ms)) wait_ms = child_exit_poll_ms;
        int ready = ::poll(fds, count, wait_ms);
        // After an interruption the returned events cannot be relied on; the next round builds the
        // list and the wait anew.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (options.cancel && options.cancel->cancelled()) {
            ::kill(-child.pid, SIGKILL);
            result.cancelled = true;
            break;
        }
        if (deadline && std::chrono::steady_clock::now() >= *deadline) {
            ::kill(-child.pid, SIGKILL);
            result.timed_out = true;
            break;
        }
        // Silence counts only when poll found nothing ready. After a slow callback, output already
        // waiting in the pipe is read first instead of the child being killed as silent.
        if (options.silence_limit && ready == 0 && std::chrono::steady_clock::now() >= last_output + *options.silence_limit) {
            ::kill(-child.pid, SIGKILL);
            result.silenced = true;
            break;
        }

        auto drain = [&](int index, Fd& fd, std::string& sink, const std::function<void(std::string_view)>& callback) {
            // A hang-up without data must be read as well: only the read that returns 0 closes the
            // descriptor, and until then poll would report it again at once.
            if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
            for (;;) {
                ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
                if (n > 0) {
                    if (callback) callback(std::string_view(buffer, static_cast<std::size_t>(n)));
                    else sink.append(buffer, static_cast<std::size_t>(n));
                    // Counted from here: a reader that held the output back kept the child waiting, not silent.
                    last_output = std::chrono::steady_clock::now();
                    notice.output_came();
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                // The pipe is empty for now but still open, so it stays in the next round.
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
                fd.reset();  // end of file or a read error
                return;
            }
        };
        drain(out_index, out.read, result.stdout_data, options.on_stdout);
        drain(err_index, err.read, result.stderr_data, options.on_stderr);
        notice.at(std::chrono::steady_clock::now(), last_output);

        if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = ::write(in.write.get(), pending_input.data(), pending_input.size());
            // A full pipe takes only part, and the rest waits for the next POLLOUT. With SIGPIPE
            // blocked, a child that closed its input shows up as an error here, and the remaining
            // input is dropped.
            if (n > 0) pending_input.remove_prefix(static_cast<std::size_t>(n));
            else if (n < 0 && errno != EAGAIN && errno != EINTR) pending_input = {};  // the child closed its input
            // Closing the write end is what tells the child that its input is complete.
            if (pending_input.empty()) in.write.reset();
        }

        // An output still open after the child's exit is held by some other process. The exit
        // status is kept on the round that reaps the child, and later rounds go on reading until
        // the grace time is over.
        if (options.end_when_child_exits && (out.read.valid() || err.read.valid())) {
            if (!exit_status) {
                int status = 0;
                if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
                    exit_status = status;
                    leftover_deadline = std::chrono::steady_clock::now() + leftover_output_grace.stretched();
                }
            } else if (std::chrono::steady_clock::now() >= *leftover_deadline) {
                ::kill(-child.pid, SIGKILL);  // what it left behind, still holding its output
                break;
            }
        }
    }
    // Closed before the wait below, so a child still writing to a full pipe gets an error or
    // SIGPIPE instead of blocking for good.
    in.write.reset();
    out.read.reset();
    err.read.reset();
    // A child can be reaped only once, so a status collected in the loop is used as it is and
    // waitpid is not called again.
    result.exit_code = exit_status ? exit_code_of(*exit_status, result.signal) : wait_for(child.pid, result.signal);
    return result;
}

}  // namespace quorvane::platform
