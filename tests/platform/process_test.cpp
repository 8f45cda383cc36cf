/*
 * Runs small sh scripts through run_process and checks what comes back: output, exit code, signal,
 * and which limit ended the run. Scripts that leave a background process behind have it create a
 * marker file later, so a missing marker proves that the whole group was ended. The parameterised
 * tests repeat the core promises with outlives_caller off and on, and a further one kills the
 * calling process midway. The last test covers the search for an executable in a given path list.
 */
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/process_path_lookup.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::platform {
namespace {

ProcessOptions shell(const std::string& script) {
    ProcessOptions options;
    options.program = "sh";
    options.args = {"-c", script};
    return options;
}

TEST(RunProcess, NullInputOwnSessionWorkingFolderAndEnvironment) {
    auto dir = testing::make_temp_dir("cwd");
    testing::ScopedEnv removed("QUORVANE_REMOVED", "present");
    // Each part proves one thing: cat ends only if the input is at its end, the session id equals
    // $$ only for a session leader, and /dev/tty cannot be opened without a controlling terminal.
    // ${QUORVANE_REMOVED-unset} prints "unset" only when the variable is absent, not when it is
    // empty.
    auto options = shell("cat; echo \"$(pwd)|$QUORVANE_SET|${QUORVANE_REMOVED-unset}\"; "
                         "[ \"$(ps -o sid= -p $$)\" -eq $$ ] && echo leader; (exec 3</dev/tty) 2>/dev/null || echo notty");
    options.working_dir = dir.string();
    // A nullopt value removes the variable, which the line above has put into this process so that
    // there is something to remove.
    options.env = {{"QUORVANE_SET", "v"}, {"QUORVANE_REMOVED", std::nullopt}};
    auto result = run_process(options);
    EXPECT_EQ(result.stdout_data, dir.string() + "|v|unset\nleader\nnotty\n");
}

TEST(RunProcess, ExitCodesAndSignals) {
    EXPECT_EQ(run_process(shell("exit 7")).exit_code, 7);
    auto killed = run_process(shell("kill -TERM $$"));
    EXPECT_EQ(killed.signal, 15);
    // As in a shell, the exit code for a signal is 128 plus its number, here 143.
    EXPECT_EQ(killed.exit_code, 128 + 15);
}

TEST(RunProcess, DeadlineKillsTheWholeGroup) {
    auto dir = testing::make_temp_dir("deadline");
    auto marker = dir / "grandchild-survived";
    // The grandchild keeps the output pipe open; the deadline must end it too.
    auto options = shell("(sleep 2; touch '" + marker.string() + "') & sleep 30");
    options.timeout = std::chrono::milliseconds(200);
    auto start = std::chrono::steady_clock::now();
    auto result = run_process(options);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.timed_out);
    EXPECT_LT(took, testing::test_limit(std::chrono::seconds(10)));
    // The grandchild would create the marker 2 s after its start. The run ended at about 0.2 s, so
    // another 2.5 s takes the check past that moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(RunProcess, TheSilenceLimitEndsAGroupThatStoppedWritingButNotOneThatKeepsWriting) {
    auto dir = testing::make_temp_dir("silence");
    auto marker = dir / "grandchild-survived";
    auto silent = shell("echo started; (sleep 2; touch '" + marker.string() + "') & sleep 30");
    silent.silence_limit = std::chrono::milliseconds(300);
    auto result = run_process(silent);
    EXPECT_TRUE(result.silenced);
    // The two limits are reported separately, and output written before the limit struck is kept.
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.stdout_data, "started\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(std::filesystem::exists(marker));

    // A run longer than the limit that writes every 0.3 s goes on: the limit counts from the last write.
    auto talking = shell("for i in 1 2 3 4 5 6; do echo $i; sleep 0.3; done");
    // The six rounds take about 1.8 s in total, more than the limit, but each pause is only 0.3 s.
    talking.silence_limit = std::chrono::milliseconds(1200);
    auto kept = run_process(talking);
    EXPECT_FALSE(kept.silenced);
    EXPECT_EQ(kept.exit_code, 0);
    EXPECT_EQ(kept.stdout_data, "1\n2\n3\n4\n5\n6\n");
}

TEST(RunProcess, ARunThatEndsWithItsChildDoesNotWaitForAProcessLeftHoldingTheOutput) {
    auto dir = testing::make_temp_dir("leftover");
    auto marker = dir / "leftover-survived";
    // The child answers and exits; what it started keeps both outputs open.
    auto options = shell("(sleep 2; touch '" + marker.string() + "') & echo answer; echo warning >&2; exit 3");
    options.end_when_child_exits = true;
    auto start = std::chrono::steady_clock::now();
    auto result = run_process(options);
    // Must stay below the 2 s for which the leftover process would hold the outputs open; waiting
    // for the end of output would take at least that long.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(result.stdout_data, "answer\n");
    EXPECT_EQ(result.stderr_data, "warning\n");
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_FALSE(result.timed_out);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    // The leftover is ended with the run, not merely left alone, so the marker never appears.
    EXPECT_FALSE(std::filesystem::exists(marker));

    // A child that writes in bursts is read to its end.
    options = shell("for i in 1 2 3; do echo $i; sleep 0.1; done");
    options.end_when_child_exits = true;
    EXPECT_EQ(run_process(options).stdout_data, "1\n2\n3\n");
}

TEST(RunProcess, StartFailuresAreThrownWithTheSystemText) {
    ProcessOptions missing;
    missing.program = "quorvane-no-such-program";
    try {
        run_process(missing);
        FAIL() << "no exception";
    } catch (const ProcessStartError& error) {
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
    auto nul = shell("true");
    // The length is given because a plain C string would stop at the zero byte and leave "a".
    // Program arguments end at a zero byte, so this one cannot be passed on whole and must be
    // refused.
    nul.args.push_back(std::string("a\0b", 3));
    EXPECT_THROW(run_process(nul), ProcessStartError);
    auto bad_dir = shell("true");
    bad_dir.working_dir = "/nonexistent-folder-for-test";
    EXPECT_THROW(run_process(bad_dir), ProcessStartError);
}

TEST(RunProcess, StreamsOutputToCallbacksAndSurvivesAChildThatIgnoresItsInput) {
    std::string seen;
    auto options = shell("echo one; echo two");
    // Appends, because output may arrive in pieces of any size. With a callback set, stdout_data
    // stays empty.
    options.on_stdout = [&](std::string_view chunk) { seen += chunk; };
    options.stdin_data = std::string(4 << 20, 'x');  // the child never reads it: EPIPE, no SIGPIPE death
    auto result = run_process(options);
    EXPECT_EQ(seen, "one\ntwo\n");
    EXPECT_EQ(result.stdout_data, "");
    EXPECT_EQ(result.exit_code, 0);
}

// What a run promises holds whether the child writes into pipes or into files.
class EitherOutput : public ::testing::TestWithParam<bool> {
protected:
    ProcessOptions run(const std::string& script) {
        auto options = shell(script);
        // True switches the run from pipes to files, so each script below is tried both ways.
        options.outlives_caller = GetParam();
        return options;
    }
};

TEST_P(EitherOutput, DrainsBothOutputsTogetherFeedsInputAndGivesExitCodesAndSignals) {
    // Far more than a pipe buffer on both outputs at once, plus a large input.
    auto options = run("head -c 3000000 /dev/zero; head -c 2000000 /dev/zero >&2; wc -c");
    // The script writes 3,000,000 bytes before wc reads any input. A runner that wrote the whole
    // input first would block on a full pipe while the child blocked on its own output.
    options.stdin_data = std::string(1500000, 'x');
    auto result = run_process(options);
    EXPECT_EQ(result.exit_code, 0);
    // The count printed by wc is 8 bytes with its newline, giving 3,000,008. It comes last and
    // proves that the whole input arrived.
    EXPECT_EQ(result.stdout_data.size(), 3000000u + std::string("1500000\n").size());
    EXPECT_TRUE(result.stdout_data.ends_with("1500000\n"));
    EXPECT_EQ(result.stderr_data.size(), 2000000u);
    EXPECT_EQ(run_process(run("exit 7")).exit_code, 7);
    EXPECT_EQ(run_process(run("kill -TERM $$")).signal, 15);
}

TEST_P(EitherOutput, StreamsInOrderAndStopsOnSilenceAndDeadline) {
    std::string seen;
    auto streamed = run("for i in 1 2 3 4; do echo $i; sleep 0.2; done");
    streamed.on_stdout = [&](std::string_view chunk) { seen += chunk; };
    // Ten times the pause between lines, so the limit must not strike; the 300 ms one below must.
    streamed.silence_limit = std::chrono::milliseconds(2000);
    auto kept = run_process(streamed);
    EXPECT_EQ(seen, "1\n2\n3\n4\n");
    EXPECT_FALSE(kept.silenced);

    auto silent = run("echo started; sleep 30");
    silent.silence_limit = std::chrono::milliseconds(300);
    auto ended = run_process(silent);
    EXPECT_TRUE(ended.silenced);
    EXPECT_EQ(ended.stdout_data, "started\n");

    auto slow = run("sleep 30");
    slow.timeout = std::chrono::milliseconds(200);
    EXPECT_TRUE(run_process(slow).timed_out);
}

INSTANTIATE_TEST_SUITE_P(PipesAndFiles, EitherOutput, ::testing::Bool());

TEST(RunProcess, AChildThatOutlivesItsCallerFinishesWithAllOfItsInput) {
    auto dir = testing::make_temp_dir("outlive");
    auto go = dir / "go";
    auto started = dir / "started";
    auto finished = dir / "finished";
    // The child starts, waits until its caller has been killed, then reads its input
    // and writes far more than a pipe holds to both outputs.
    auto options = shell("touch started; while [ ! -e go ]; do sleep 0.02; done; wc -c > count; "
                         "i=0; while [ $i -lt 3000 ]; do echo \"line $i of the output\"; echo \"and $i\" >&2; "
                         "i=$((i+1)); done; touch finished");
    options.working_dir = dir.string();
    // 3 MiB is more than a pipe normally holds, so input fed bit by bit by the caller would be cut
    // short when it is killed.
    options.stdin_data = std::string(3 << 20, 'x');
    options.outlives_caller = true;
    // The caller is a process of its own, so that it can be killed without ending the test.
    pid_t caller = ::fork();
    ASSERT_GE(caller, 0);
    if (caller == 0) {
        run_process(options);
        ::_exit(0);
    }
    // Ensures the child is already running when its caller is killed.
    ASSERT_TRUE(testing::wait_until([&] { return std::filesystem::exists(started); }));
    ::kill(caller, SIGKILL);
    int status = 0;
    ::waitpid(caller, &status, 0);
    // Creating this file releases the child. It comes after waitpid, so the child reads its input
    // only once the caller is gone.
    std::ofstream(go.string()).put('\n');
    ASSERT_TRUE(testing::wait_until([&] { return std::filesystem::exists(finished); }));
    std::ifstream count((dir / "count").string());
    std::string bytes;
    // Reading a word skips any spaces that wc puts before the number. 3 << 20 is 3145728.
    count >> bytes;
    EXPECT_EQ(bytes, std::to_string(3 << 20));
}

TEST(FindExecutableInPath, SkipsRelativeAndEmptyEntries) {
    auto dir = testing::make_temp_dir("bin");
    auto tool = dir / "tool";
    { std::ofstream(tool) << "#!/bin/sh\n"; }
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    EXPECT_EQ(find_executable_in_path("tool", "::relative:" + dir.string()), tool.string());
    EXPECT_FALSE(find_executable_in_path("tool", "/nonexistent"));
    // A name that already contains a slash is returned as it is, even with an empty search path.
    EXPECT_EQ(find_executable_in_path(tool.string(), ""), tool.string());
}

}  // namespace
}  // namespace quorvane::platform
