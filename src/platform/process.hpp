#pragma once
// Child processes without a shell.
//
// Every child gets its own session (setsid): it is the leader of a new process
// group and has no controlling terminal, so it can never prompt on the user's
// terminal, and a deadline can end it together with everything it started.
// Standard output and standard error are pipes drained together (poll), so a
// child writing much to either never blocks; standard input is either the null
// device or a pipe fed with the given bytes and then closed. A child that must
// outlive the caller writes into files instead (ProcessOptions::outlives_caller).
//
//   platform::ProcessOptions options;
//   options.program = "git";
//   options.args = {"-C", repo, "status"};
//   options.env = {{"LC_ALL", "C"}};
//   platform::ProcessResult result = platform::run_process(options);  // throws ProcessStartError
//
// Thread-safe: any number of threads may run children at once.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::platform {

class CancelSignal;

// The child could not be started; what() is the system's description of the
// cause ("No such file or directory" for a program that is not found).
class ProcessStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One change to the inherited environment: a value sets the variable, nullopt removes it.
using EnvOverride = std::pair<std::string, std::optional<std::string>>;

// The most a child's output is read at once.
inline constexpr std::size_t output_chunk_bytes = 65536;

struct ProcessOptions {
    // A path (holding "/") is used as it is; a bare name is looked up in the PATH
    // of the child's environment (after `env` is applied).
    std::string program;
    // The arguments after the program name, each passed as exactly one argument.
    // An argument holding a NUL byte cannot be passed and is a start failure.
    std::vector<std::string> args;
    // Working folder of the child; empty inherits the caller's.
    std::string working_dir;
    // Applied on top of the caller's environment, in order.
    std::vector<EnvOverride> env;
    // nullopt: standard input is the null device. Otherwise a pipe that receives
    // these bytes and is then closed.
    std::optional<std::string> stdin_data;
    // When set, the whole process group is killed with SIGKILL once it passes.
    std::optional<std::chrono::milliseconds> timeout;
    // When set, output chunks are handed to these as they arrive (on the calling
    // thread) instead of being collected into the result; each chunk is at most
    // output_chunk_bytes long.
    std::function<void(std::string_view)> on_stdout;
    std::function<void(std::string_view)> on_stderr;
    // When set, the whole process group is killed once the child has written
    // nothing to either output for this long (a remote that never answers).
    std::optional<std::chrono::milliseconds> silence_limit;
    // When set, on_silent is called (on the calling thread) once the child has
    // written nothing to either output for this long; the child runs on. It is
    // called again after the child wrote something and fell silent once more.
    std::optional<std::chrono::milliseconds> silence_notice;
    std::function<void()> on_silent;
    // When set and raised (from any thread), the whole process group is killed.
    std::shared_ptr<CancelSignal> cancel;
    // When set, the run ends once the child itself has exited and what it wrote
    // has been read, even while a process it left behind still holds its output
    // open; what is left of its process group is then killed. Without it the run
    // lasts until every holder of the output has closed it.
    bool end_when_child_exits = false;
    // When set, standard output and error are files rather than pipes, and standard
    // input is a file holding all of stdin_data before the child starts: a child
    // that must finish its work whether or not this process lives on (a git that
    // changes a repository) is never ended by a write whose reader died, nor handed
    // an input cut short. The run reads the files as they grow and ends when the
    // child exits; what the child left behind is not waited for.
    bool outlives_caller = false;
};

struct ProcessResult {
    // The exit code; 128 + the signal number when a signal ended the child.
    std::int32_t exit_code = 0;
    // The signal that ended the child, 0 when it exited by itself.
    int signal = 0;
    // The deadline passed and the process group was killed.
    bool timed_out = false;
    // The cancel signal was raised and the process group was killed.
    bool cancelled = false;
    // The child was silent for the silence limit and the process group was killed.
    bool silenced = false;
    std::string stdout_data;
    std::string stderr_data;
};

// Starts the child, feeds its input, collects its output and waits for it to end.
// Throws ProcessStartError when the child cannot be started.
ProcessResult run_process(const ProcessOptions& options);

}  // namespace quorvane::platform
