// Memory handed back after bursts of large replies: four bursts of concurrent
// get_file_with_changes calls on an 8 MB file, each reply written out, wrapped
// as the settle script the window runs and drained by a main loop as the
// window's is. The measured side sets the allocator up and trims after a drain
// as the program does; the baseline side (the same run, another process) keeps
// glibc's defaults. Each side prints its idle and settled resident memory.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/main_thread_queue.hpp"
#include "git_bench_data.hpp"
#include "lib/command_dispatcher.hpp"
#include "platform/freed_memory.hpp"

using namespace quorvane;

namespace {

constexpr int bursts = 4;
constexpr int calls_per_burst = 6;

// The value after "VmRSS:" is in kB, so "VmRSS:   20480 kB" gives 20.0. Without such a line the
// result is 0.
double resident_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// The resident size once it stops falling (the last worker trims after its reply).
double settled_mib() {
    double last = resident_mib();
    for (int i = 0; i < 60; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        double now = resident_mib();
        // Two readings 50 ms apart must lie within 0.5 MiB of each other, in either direction:
        // 40.0, 36.0, 35.7 returns 35.7. Memory that keeps moving ends the wait after 60 tries,
        // about 3 seconds.
        if (now > last - 0.5 && now < last + 0.5) return now;
        last = now;
    }
    return last;
}

std::filesystem::path repository_with_large_file() {
    auto repo = bench::data_dir() / "memory-bursts";
    // The file itself marks a finished set-up; a directory without it is removed and built again.
    if (!std::filesystem::exists(repo / "large.txt")) {
        std::filesystem::remove_all(repo);
        std::filesystem::create_directories(repo);
        bench::git(repo, {"init", "-q"});
        std::ofstream out(repo / "large.txt");
        for (int i = 0; out.tellp() < 4 * 1024 * 1024; ++i) out << "line " << i << " of a large generated text file\n";
    }
    return repo;
}

// One side of the measurement, in this process.
int run_side(bool returning) {
    // Comes before the queue, the threads and the first call, so the whole run, idle reading
    // included, is under one allocator setting.
    if (returning) platform::make_freed_memory_returnable();
    bench::prepare_environment();
    auto repo = repository_with_large_file();

    framework::MainThreadQueue queue;
    std::mutex mutex;
    std::condition_variable changed;
    // `answered` is written under `mutex` by the reply callbacks; `drained` belongs to the main
    // loop's thread alone.
    int answered = 0;
    std::size_t drained = 0;
    std::atomic<bool> stop{false};
    // The window's main loop: takes batches as the window does and lets them go.
    std::thread main_loop([&] {
        while (!stop) {
            bool more = false;
            auto batch = queue.take(64, 4u << 20, more);
            for (auto& script : batch) drained += script.text.size();
            // The scripts are released before the trim below, otherwise their memory would still
            // be in use when it runs.
            batch.clear();
            // Trims only once the queue has nothing more and at least 1 MiB has gone through since
            // the last trim; smaller replies add up until they reach that.
            if (returning && !more && drained >= (1u << 20)) {
                drained = 0;
                platform::return_freed_memory();
            }
            if (!more) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    auto call = [&](std::uint64_t id) {
        lib::InvokeRequest request;
        request.command = "get_file_with_changes";
        request.args = {{"path", repo.string()}, {"filePath", "large.txt"}, {"staged", false}};
        // `id` is captured by value because it ends with this call, while the reply may come later
        // on another thread. The rest is captured by reference and outlives every reply, since
        // run_side ends the process instead of returning.
        request.reply = [&, id](bool ok, framework::Reply value) {
            std::string script = "window.__QUORVANE_IPC__.__settle(" + std::to_string(id) + "," + (ok ? "true" : "false") + ",";
            // A reply that already has its text is appended as it is; otherwise its JSON value is
            // dumped here.
            script += value.text() ? *value.text() : value.given_value().dump();
            script += ')';
            // Queued before it is counted, so once the waiting thread sees the full count, every
            // script of the burst has been handed to the main loop.
            queue.push(1, std::move(script));
            std::lock_guard lock(mutex);
            ++answered;
            changed.notify_all();
        };
        lib::command_dispatcher(std::move(request));
    };
    call(0);  // warm-up: code, caches and the pool's first threads
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return answered == 1; });
    }
    // Read after the warm-up, so what the first call leaves resident counts as idle and not as
    // growth from the bursts.
    const double idle = settled_mib();
    std::printf("idle %.1f MiB\n", idle);
    for (int burst = 0; burst < bursts; ++burst) {
        // No call is outstanding here, so nothing else writes `answered`. After the warm-up it is
        // 1, the target is 7 and the ids run from 7 down to 2; the next burst takes 13 down to 8.
        const int target = answered + calls_per_burst;
        for (int i = 0; i < calls_per_burst; ++i) call(static_cast<std::uint64_t>(target - i));
        double peak = 0;
        {
            std::unique_lock lock(mutex);
            // Each 20 ms timeout takes one sample of the resident size, so the peak is the highest
            // sample and not an exact maximum.
            while (!changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return answered >= target; }))
                peak = std::max(peak, resident_mib());
        }
        // A burst answered before the first timeout would otherwise report a peak of 0.
        peak = std::max(peak, resident_mib());
        // run_child reads this line and the idle line back with sscanf, so the wording here and
        // there must change together.
        std::printf("burst %d peak %.1f MiB settled %.1f MiB\n", burst + 1, peak, settled_mib());
    }
    stop = true;
    main_loop.join();
    // _Exit does not flush stdio, and output to a pipe is buffered, so without this the parent
    // could lose the figures.
    std::fflush(stdout);
    std::_Exit(0);
}

// What one child printed: `settled` and `peak` hold one entry per burst in the same order, and an
// `idle` of 0 means no idle line was read.
struct Side {
    double idle = 0;
    std::vector<double> settled, peak;
};

// Runs one side as its own process, because allocator settings and resident size belong to a whole
// process. Reading to the end and then closing the pipe waits for the child, so the two sides
// never overlap.
Side run_child(const char* self, const char* mode) {
    Side side;
    std::string command = std::string("'") + self + "' " + mode;
    FILE* out = ::popen(command.c_str(), "r");
    char line[256];
    while (out && std::fgets(line, sizeof line, out)) {
        double a = 0, b = 0;
        int n = 0;
        if (std::sscanf(line, "idle %lf", &a) == 1) side.idle = a;
        else if (std::sscanf(line, "burst %d peak %lf MiB settled %lf", &n, &a, &b) == 3) {
            side.peak.push_back(a);
            side.settled.push_back(b);
        }
    }
    if (out) ::pclose(out);
    return side;
}

void print_side(const char* name, const Side& side) {
    std::vector<double> ratios;
    for (double s : side.settled) ratios.push_back(side.idle > 0 ? s / side.idle : 0);
    auto settled = bench::spread_of(side.settled), peak = bench::spread_of(side.peak), ratio = bench::spread_of(ratios);
    std::printf("%s: idle %.1f MiB, peak median %.1f MiB (%.1f to %.1f), settled median %.1f MiB (%.1f to %.1f), "
                "settled/idle median %.2f (%.2f to %.2f) over %zu bursts\n",
                name, side.idle, peak.median, peak.low, peak.high, settled.median, settled.low, settled.high, ratio.median,
                ratio.low, ratio.high, side.settled.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "returning") == 0) return run_side(true);
    if (argc > 1 && std::strcmp(argv[1], "baseline") == 0) return run_side(false);
    const char* self = "/proc/self/exe";
    char path[4096];
    // The link is resolved here because popen starts a shell, in which /proc/self/exe would name
    // the shell. readlink adds no terminator, hence the byte kept free for it.
    ssize_t length = ::readlink(self, path, sizeof path - 1);
    if (length <= 0) return 1;
    path[length] = '\0';
    Side measured = run_child(path, "returning");
    Side baseline = run_child(path, "baseline");
    print_side("memory after bursts (returned)", measured);
    print_side("memory after bursts (baseline, allocator defaults)", baseline);
    double worst = 0;
    // The goal is held against the worst burst, not the median: with 20 MiB idle, a single burst
    // settling at 31 MiB gives 1.55 and fails.
    for (double s : measured.settled) worst = std::max(worst, measured.idle > 0 ? s / measured.idle : 0);
    const double goal = 1.5;
    std::printf("memory after bursts: every burst settled within %.2fx of idle (goal <= %.2f) %s; baseline settled/idle "
                "median %.2f\n",
                worst, goal, worst <= goal && !measured.settled.empty() ? "ok" : "OVER",
                bench::spread_of([&] {
                    std::vector<double> r;
                    for (double s : baseline.settled) r.push_back(baseline.idle > 0 ? s / baseline.idle : 0);
                    return r;
                }()).median);
    return 0;
}
