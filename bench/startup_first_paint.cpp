// Start-up: process start to the page's first paint, for the program and for a
// minimal WebKitGTK window loading an empty page, in the same run. Prints the
// medians with their ranges and their ratio (goal: at most 1.3). Needs a display; without one it
// runs itself under xvfb-run.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Times a child process from just before its spawn until the line "first-paint" arrives on its
// stderr, giving each launch an empty home directory. main needs a display, so without one it
// replaces itself with the same command under xvfb-run. It then launches each program once untimed
// and alternates baseline and program, so that entry i of both result lists comes from the same
// round. Launches must not overlap, because they share one home path.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The web view's own processes end a moment after the program and may still be
// removing their files from `home`: tries again for up to a second.
void remove_once_released(const fs::path& home) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::error_code error;
        fs::remove_all(home, error);
        if (!error && !fs::exists(home)) return;
        usleep(20000);
    }
}

// Milliseconds from spawning `program` until it writes "first-paint"; negative on failure.
double time_to_first_paint(const std::string& program) {
    // The name holds this benchmark's own process id, so every launch gets the same path. Removing
    // it first keeps one launch from starting with files the last one left.
    fs::path home = fs::temp_directory_path() / ("quorvane-bench-" + std::to_string(getpid()));
    std::error_code ignored;
    fs::remove_all(home, ignored);
    fs::create_directories(home);
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Without the XDG_ variables the child falls back to the default folders under HOME. The
        // old HOME must go too, as a second entry of that name would make the lookup ambiguous.
        if (entry.starts_with("HOME=") || entry.starts_with("XDG_")) continue;
        env_text.push_back(entry);
    }
    env_text.push_back("HOME=" + home.string());
    env_text.push_back("QUORVANE_TRACE_STARTUP=1");
    std::vector<char*> envp;
    // The pointers are taken only once env_text is complete, since a later push_back could move
    // the strings.
    for (auto& entry : env_text) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds the write end, read can never report end of file, and a child that
    // dies early would cost the full poll timeout.
    close(pipe_fds[1]);
    if (failed) {
        close(pipe_fds[0]);
        return -1;
    }
    std::string seen;
    double elapsed = -1;
    while (elapsed < 0) {
        pollfd fd{pipe_fds[0], POLLIN, 0};
        // The 20 seconds apply to each wait, so any output starts them again. A timeout or an
        // error leaves elapsed at -1.
        if (poll(&fd, 1, 20000) <= 0) break;
        char buffer[4096];
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        // The text is gathered across reads because the marker may arrive split between two of
        // them.
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("first-paint\n") != std::string::npos)
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(pipe_fds[0]);
    remove_once_released(home);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value. Seven values give index 3, the middle; four give index 2, the
    // upper of the middle two. Sorting works on a copy, so the caller's lists stay paired by
    // round.
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::string self = fs::canonical("/proc/self/exe").string();
        std::vector<std::string> words{"xvfb-run", "-a", "-s", "-screen 0 1600x1000x24", self};
        for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
        std::vector<char*> args;
        for (auto& word : words) args.push_back(word.data());
        args.push_back(nullptr);
        // Returns only on failure. xvfb-run sets DISPLAY for the program it starts, so the second
        // start passes the check above.
        execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    const fs::path bench_dir = fs::canonical("/proc/self/exe").parent_path();
    const std::string program = (bench_dir.parent_path() / "quorvane").string();
    const std::string baseline = (bench_dir / "support" / "minimal_webview").string();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;

    time_to_first_paint(baseline);  // warm the file cache for both
    time_to_first_paint(program);
    std::vector<double> ours, base;
    for (int i = 0; i < runs; ++i) {
        double b = time_to_first_paint(baseline);
        double p = time_to_first_paint(program);
        if (b < 0 || p < 0) {
            std::fprintf(stderr, "startup: a run did not report its first paint\n");
            return 1;
        }
        base.push_back(b);
        ours.push_back(p);
    }
    const double p = median(ours), b = median(base);
    std::vector<double> ratios;
    // Can differ from the ratio of medians: 260, 300, 500 against 200, 300, 400 gives ratios 1.3,
    // 1.0 and 1.25, median 1.25, while the medians give 1.0.
    for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i] / base[i]);
    const auto [ours_low, ours_high] = std::minmax_element(ours.begin(), ours.end());
    const auto [base_low, base_high] = std::minmax_element(base.begin(), base.end());
    const auto [ratio_low, ratio_high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("startup to first paint: program median %.0f ms (%.0f to %.0f), minimal WebKitGTK window median %.0f ms "
                "(%.0f to %.0f), %d rounds\n",
                p, *ours_low, *ours_high, b, *base_low, *base_high, runs);
    std::printf("ratio program/baseline: %.2f, round by round median %.2f (%.2f to %.2f) (goal: at most 1.30)\n", p / b,
                median(ratios), *ratio_low, *ratio_high);
    return 0;
}
