/*
 * Runs small commands through dispatch with a command table of their own and compares what arrives
 * at the request's reply callback. The functions at the top are bound to names and argument keys
 * in the table, and call() turns the callback into a plain result by waiting on a future: no value
 * means that the name was not found, otherwise the reply holds the success flag and the value. The
 * tests cover name lookup, argument decoding, failures, commands running side by side and channel
 * messages. Each test makes its own WorkerPool, while the tables are shared constants.
 */
#include "lib/command_dispatcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_failure.hpp"
#include "lib/command_binding.hpp"

namespace quorvane::lib {
namespace {

using namespace std::chrono_literals;

std::string echo_path(std::string path) { return path; }

// Sends back what was decoded, with null for an empty optional, so the reply shows whether a null
// argument and an absent one reached the function alike.
Json file_args(std::string path, std::optional<std::string> commit, std::optional<bool> is_merge, std::uint32_t limit) {
    return Json{{"path", path}, {"commit", commit ? Json(*commit) : Json(nullptr)},
                {"isMerge", is_merge ? Json(*is_merge) : Json(nullptr)}, {"limit", limit}};
}

// One command fails with the commands' own failure type and the next with a standard exception, so
// both ways out of a command can be checked for the text they reply.
void fails(std::string message) { throw commands::CommandFailure(message); }
int throws_std() { throw std::out_of_range("index 7 is past the end"); }

std::optional<std::string> maybe(bool present) {
    if (present) return "here";
    return std::nullopt;
}

// Holds its worker thread for the whole sleep, so two such calls overlap only if the pool runs
// them on two threads.
std::string wait_then(std::uint32_t millis, std::string label) {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
    return label;
}

// Emits three messages and no end marker of its own. The channel test still expects a marker after
// them, at index 3.
void three_events(commands::EventChannel on_event) {
    for (int n = 0; n < 3; ++n) on_event.emit("step", Json{{"n", n}});
}

constexpr CommandEntry test_entries[] = {
    command<"get_commits", &echo_path, "path">(),
    command<"file_args", &file_args, "path", "commit", "isMerge", "limit">(),
    command<"fails_cmd", &fails, "message">(),
    command<"throws_std", &throws_std>(),
    command<"maybe_cmd", &maybe, "present">(),
    command<"wait_then", &wait_then, "millis", "label">(),
    command<"three_events", &three_events, "onEvent">(),
    command<"exactly_24_characters_ok", &echo_path, "path">(),
};
const CommandTable test_table{test_entries};
const CommandTable tables[] = {test_table};

struct Reply {
    bool ok;
    Json value;
};

// Calls a command through the dispatcher and waits for its settlement.
std::optional<Reply> call(WorkerPool& pool, const std::string& name, Json args,
                          std::function<commands::EventChannel(std::uint64_t)> open_channel = {}) {
    // The promise cannot be copied, so the callback holds it through a shared pointer and can
    // itself be copied. A command must reply exactly once: a second set_value would throw, and
    // with no reply the wait below would not end, because this function keeps the promise alive
    // too.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto future = promise->get_future();
    InvokeRequest request{name, std::move(args), [promise](bool ok, Json value) { promise->set_value({ok, value}); },
                          "main", std::move(open_channel)};
    // An unknown name has to return here, before the wait, since no command will fill the future.
    if (!dispatch(tables, pool, std::move(request))) return std::nullopt;
    return future.get();
}

TEST(CommandDispatcher, MatchesOnlyExactNames) {
    WorkerPool pool;
    struct Case {
        std::string name;
        bool found;
    };
    // The names in the table run from 9 to 24 characters, so 7 and 25 fall just outside the
    // lengths in use. The others differ from a real name by case, by one character or by a space,
    // and show that nothing is trimmed or matched by prefix.
    const Case cases[] = {
        {"get_commits", true},
        {"GET_COMMITS", false},
        {"get_commit", false},
        {"get_commits ", false},
        {" get_commits", false},
        {"get_commitsx", false},
        {"abcdefg", false},                    // 7 characters
        {"abcdefghijklmnopqrstuvwxy", false},  // 25 characters
        {"exactly_24_characters_ok", true},
        {"", false},
    };
    for (const auto& c : cases) {
        auto reply = call(pool, c.name, Json{{"path", "x"}});
        EXPECT_EQ(reply.has_value(), c.found) << "'" << c.name << "'";
    }
}

TEST(CommandDispatcher, DecodesArgumentsByKey) {
    WorkerPool pool;
    struct Case {
        const char* what;
        std::string command;
        Json args;
        bool ok;
        Json value;
    };
    // file_args declares path, commit, isMerge and limit in that order. With three bad values the
    // reply names commit, though the JSON lists limit first. With only a bad limit given, the
    // missing path is reported, because path is decoded before it.
    const Case cases[] = {
        {"extra keys are ignored", "get_commits", Json{{"path", "/r"}, {"unknownKey", 1}}, true, "/r"},
        {"required key absent", "get_commits", Json::object(), false,
         "command get_commits missing required key path"},
        {"required key null", "get_commits", Json{{"path", nullptr}}, false,
         "invalid args `path` for command `get_commits`: invalid type: null, expected a string"},
        {"optional null is absent", "maybe_cmd", Json{{"present", false}}, true, nullptr},
        {"wrong type", "get_commits", Json{{"path", 5}}, false,
         "invalid args `path` for command `get_commits`: invalid type: integer `5`, expected a string"},
        {"first bad argument in declaration order wins", "file_args",
         Json{{"limit", "ten"}, {"isMerge", "yes"}, {"commit", 3}, {"path", "/r"}}, false,
         "invalid args `commit` for command `file_args`: invalid type: integer `3`, expected a string"},
        {"a missing key before a bad one", "file_args", Json{{"limit", "ten"}}, false,
         "command file_args missing required key path"},
        {"negative unsigned", "file_args", Json{{"path", "/r"}, {"limit", -1}}, false,
         "invalid args `limit` for command `file_args`: invalid value: integer `-1`, out of range"},
    };
    for (const auto& c : cases) {
        auto reply = call(pool, c.command, c.args);
        // The reply is dereferenced next, so a name that was not found must end the test here.
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->ok, c.ok) << c.what;
        EXPECT_EQ(reply->value, c.value) << c.what;
    }
    // Both calls should reply null for commit and isMerge and 3 for limit, so a null optional and
    // a missing one cannot be told apart.
    auto all_null = call(pool, "file_args", Json{{"path", "/r"}, {"commit", nullptr}, {"isMerge", nullptr}, {"limit", 3}});
    auto absent = call(pool, "file_args", Json{{"path", "/r"}, {"limit", 3}});
    EXPECT_EQ(all_null->value, absent->value);
    EXPECT_TRUE(all_null->ok);
}

TEST(CommandDispatcher, FailuresReplyTheirMessageAndTheProcessGoesOn) {
    WorkerPool pool;
    auto failure = call(pool, "fails_cmd", Json{{"message", "Not a valid git repository"}});
    EXPECT_FALSE(failure->ok);
    EXPECT_EQ(failure->value, "Not a valid git repository");
    auto thrown = call(pool, "throws_std", Json::object());
    EXPECT_FALSE(thrown->ok);
    EXPECT_EQ(thrown->value, "index 7 is past the end");
    // The same pool answers again after two failed commands, so neither exception ended its work.
    EXPECT_TRUE(call(pool, "get_commits", Json{{"path", "still here"}})->ok);
}

TEST(CommandDispatcher, LongCallsDoNotDelayShortOnes) {
    WorkerPool pool;
    // Guards the order list, since the two replies may come from different worker threads.
    std::mutex mutex;
    std::vector<std::string> order;
    std::vector<std::future<void>> done;
    auto start = [&](std::uint32_t millis, std::string label) {
        auto promise = std::make_shared<std::promise<void>>();
        done.push_back(promise->get_future());
        InvokeRequest request{"wait_then", Json{{"millis", millis}, {"label", label}},
                              [&, promise](bool, Json value) {
                                  // The label is added before the promise is set, so once every
                                  // future is ready the list is complete and can be read without
                                  // the lock. The callback refers to locals of the test, which is
                                  // why the test must wait for all of them before it returns.
                                  std::lock_guard lock(mutex);
                                  order.push_back(value.get<std::string>());
                                  promise->set_value();
                              },
                              "main", {}};
        ASSERT_TRUE(dispatch(tables, pool, std::move(request)));
    };
    // The long call starts first. On a single thread it would also finish first, so the order
    // short, long shows that the second call did not queue behind it.
    start(600, "long");
    start(10, "short");
    for (auto& f : done) f.wait();
    EXPECT_EQ(order, (std::vector<std::string>{"short", "long"}));
    EXPECT_GE(pool.thread_count(), 2u);
}

TEST(CommandDispatcher, ChannelMessagesAreIndexedAndEnded) {
    WorkerPool pool;
    std::vector<std::pair<std::uint64_t, Json>> sent;
    std::mutex mutex;
    std::uint64_t opened = 0;
    auto reply = call(pool, "three_events", Json{{"onEvent", "__CHANNEL__:17"}}, [&](std::uint64_t id) {
        opened = id;
        // A null message is the end marker. It is recorded as the text "end" under its own index.
        return commands::EventChannel(id, [&](std::uint64_t index, const Json* message) {
            std::lock_guard lock(mutex);
            sent.emplace_back(index, message ? *message : Json("end"));
        });
    });
    ASSERT_TRUE(reply->ok);
    // The digits after the "__CHANNEL__:" prefix became the channel's number.
    EXPECT_EQ(opened, 17u);
    // All four entries must be there as soon as the reply has arrived: the end marker comes before
    // the reply, not after it.
    ASSERT_EQ(sent.size(), 4u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].first, i);
        EXPECT_EQ(sent[i].second, (Json{{"event", "step"}, {"data", {{"n", i}}}}));
    }
    EXPECT_EQ(sent[3], (std::pair<std::uint64_t, Json>{3, "end"}));

    // No function for opening channels is passed here, so the malformed text has to be refused
    // before anything tries to open one.
    auto bad = call(pool, "three_events", Json{{"onEvent", "__CHANNEL__:x"}});
    EXPECT_FALSE(bad->ok);
    EXPECT_EQ(bad->value,
              "invalid args `onEvent` for command `three_events`: invalid type: string \"__CHANNEL__:x\", expected a channel");
}

}  // namespace
}  // namespace quorvane::lib
