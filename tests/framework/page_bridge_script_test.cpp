// The page's side of the bridge, run in node against a fake host: call ids of
// two documents do not meet, and a call the host no longer holds (or a host
// that stops answering) ends as a failure instead of waiting for ever.
#include "framework/page_bridge_script.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/calls_in_flight.hpp"
#include "framework/reply_parts.hpp"

namespace quorvane::framework {
namespace {

namespace fs = std::filesystem;

// Runs `scenario` (an async function body with `page()`, `posted` and `settle`
// in scope) in node and returns what it prints.
std::string run_in_node(const std::string& scenario, std::uint32_t check_ms, double stretch = 1) {
    // GTEST_SKIP returns from the function it stands in, so it cannot be used here; each test
    // looks for this text and skips itself.
    if (std::system("node --version >/dev/null 2>&1") != 0) return "SKIP";
    // The process id keeps parallel test processes apart. Within one process every run uses the
    // same folder, so runs must follow one another, and each removes the folder at its end.
    const fs::path dir = fs::temp_directory_path() / ("bridge-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before node starts.
        std::ofstream(dir / "bridge.js") << bridge_script("TOKEN1", {false, check_ms, stretch});
        // Each page() has its own global object, so two pages share no script state. A posted
        // message is a first word, which is dropped, then the call id, then JSON; the JSON may
        // hold spaces itself, so the rest is joined again before parsing. The scenario stands at
        // the top level of a module, where await is allowed, and a thrown error is printed so that
        // it shows up in the compared output.
        std::ofstream(dir / "run.mjs") << R"JS(
import vm from "node:vm";
import { readFileSync } from "node:fs";
const source = readFileSync(new URL("./bridge.js", import.meta.url), "utf8");
// One document: a fresh global with the host's message handler.
const page = () => {
  const posted = [];
  const context = { setTimeout, clearTimeout, crypto, Date, JSON, console };
  context.window = context;
  context.top = context.self = context;
  context.webkit = { messageHandlers: { quorvane: { postMessage: (m) => posted.push(m) } } };
  vm.createContext(context);
  vm.runInContext(source, context);
  const ipc = context.__QUORVANE_IPC__;
  const calls = () => posted.map((m) => { const [, id, ...rest] = m.split(" "); return { id: Number(id), ...JSON.parse(rest.join(" ")) }; });
  const settle = (id, ok, value) => ipc.__settle(id, ok, JSON.stringify(value));
  return { ipc, posted, calls, settle, context };
};
const wait = (ms) => new Promise((r) => setTimeout(r, ms));
const outcome = (promise) => promise.then((v) => "resolved " + JSON.stringify(v), (e) => "rejected " + e);
)JS" << "try {\n" << scenario << "\n} catch (e) { console.log('ERROR ' + e.stack); }\n";
    }
    // Node's own errors go into the output too. A scenario that hangs is ended after 60 seconds,
    // and what it printed until then is still compared.
    const std::string command = "timeout 60 node " + (dir / "run.mjs").string() + " 2>&1";
    std::string output;
    // If the pipe cannot be opened the output stays empty, which fails the caller's comparison
    // instead of skipping the test.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        ::pclose(pipe);
    }
    fs::remove_all(dir);
    return output;
}

TEST(PageBridgeScript, TwoDocumentsNeverShareACallId) {
    // Each call is the first of its document, so ids counted from a fixed start would be equal
    // here. Ids travel as JavaScript numbers, which are exact only up to 2^53 - 1, hence the check
    // for safe integers. Call b must still be open after the foreign reply, or its own reply could
    // not resolve it.
    auto out = run_in_node(R"JS(
const first = page(), second = page();
const a = first.ipc.invoke("get_repo_info", { path: "/a" });
const b = second.ipc.invoke("get_repo_info", { path: "/b" });
const [ca] = first.calls(), [cb] = second.calls();
console.log(ca.id !== cb.id ? "distinct" : "same");
console.log(Number.isSafeInteger(ca.id) && Number.isSafeInteger(cb.id) ? "exact" : "inexact");
// The first document's reply, run in the second document, settles nothing there.
second.settle(ca.id, true, "meant for /a");
second.settle(cb.id, true, "meant for /b");
console.log(await outcome(b));
first.settle(ca.id, true, "meant for /a");
console.log(await outcome(a));
)JS",
                           15000);
    if (out == "SKIP") GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(out, "distinct\nexact\nresolved \"meant for /b\"\nresolved \"meant for /a\"\n");
}

TEST(PageBridgeScript, ACallTheHostNoLongerHoldsFails) {
    // With a check interval of 40 ms the page soon posts __calls_held__ with the ids of calls that
    // have waited. The scenario looks for it up to 200 times, 10 ms apart, and answers with the
    // ids the host still holds. The first call is asked about but not in the answer, so it is
    // rejected; the second stays open and takes its late reply. The first promise goes through
    // outcome at once, so that its rejection has a handler before it is awaited.
    auto out = run_in_node(R"JS(
const doc = page();
const lost = outcome(doc.ipc.invoke("get_commit_files", { path: "/r" }));
const kept = doc.ipc.invoke("uasset_diff", {});
const question = () => doc.calls().find((c) => c.cmd === "__calls_held__");
for (let i = 0; i < 200 && !question(); i++) await wait(10);
const asked = question();
const [lostCall, keptCall] = doc.calls();
// On a busy machine the second call may not have waited long enough to be asked about yet.
console.log(asked && asked.args.ids.includes(lostCall.id) ? "asked" : "not asked");
doc.settle(asked.id, true, [keptCall.id]);
console.log(await lost);
doc.settle(keptCall.id, true, { rows: 1 });
console.log(await outcome(kept));
)JS",
                           40);
    if (out == "SKIP") GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(out, "asked\nrejected The program did not answer the call get_commit_files\nresolved {\"rows\":1}\n");
}

TEST(PageBridgeScript, AHostThatStopsAnsweringFailsTheCallsThatWaitLong) {
    // Nothing is ever settled, not even the page's questions about held calls. The time is checked
    // only from below, at 4 * 30 = 120 ms, because a busy machine may take longer.
    auto out = run_in_node(R"JS(
const doc = page();
const started = Date.now();
const result = await outcome(doc.ipc.invoke("get_repo_info", { path: "/r" }));
console.log(result);
console.log(Date.now() - started >= 4 * 30 ? "after the limit" : "too early");
)JS",
                           30);
    if (out == "SKIP") GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(out, "rejected The program did not answer the call get_repo_info\nafter the limit\n");
}

// The host's side of a reply kept in parts, written out for the page in node:
// the small reply standing for it and every part, as the host hands them over.
std::string kept_reply_script(const std::string& json, std::size_t part_size, bool as_text = false) {
    // Parts are read with the window number and token they were kept under, from index 0 until
    // part() returns nothing. The whole reply is thus read out here, before the page sees any of
    // it.
    ReplyParts parts(part_size);
    const std::string described = parts.keep(1, json, as_text);
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (std::size_t i = 0; auto piece = parts.part(1, nlohmann::ordered_json::parse(described)[std::string(kept_reply_key)]["token"].get<std::string>(), i); ++i)
        pieces.push_back(nlohmann::ordered_json::parse(*piece));
    // These are var and not const because a scenario may contain this text twice: the second copy
    // then replaces the values, and answer, which reads them on each call, serves the new reply.
    return "var described = " + described + ";\nvar pieces = " + pieces.dump() + ";\n";
}

// Answers every call the page makes for a kept reply, one at a time, as the host would.
constexpr const char* answer_parts = R"JS(
const answer = async (doc, { lose } = {}) => {
  for (let answered = 0; ; ) {
    const open = doc.calls().slice(answered);
    if (open.length === 0) { await wait(1); if (doc.calls().length === answered) return; continue; }
    for (const call of open) {
      answered += 1;
      if (call.cmd === "__in_parts__") doc.settle(call.id, true, described);
      else if (call.cmd === "__reply_part__" && call.args.index !== lose) doc.settle(call.id, true, pieces[call.args.index]);
      else if (call.cmd === "__reply_part__") doc.settle(call.id, false, "The reply is no longer at hand: ask again");
    }
  }
};
)JS";

TEST(PageBridgeScript, ThePageIsToldTheStretchOfItsLimitsOnlyWhenTheyAreStretched) {
    const std::string scenario = R"JS(
const { ipc, context } = page();
console.log(typeof ipc.invoke, String(context.__QUORVANE_WAIT_STRETCH__ ?? "unset"));
)JS";
    // A stretch of 1 leaves the page's variable unset. JavaScript prints the number 40.0 as 40.
    for (auto [stretch, told] : {std::pair{1.0, "unset"}, std::pair{2.5, "2.5"}, std::pair{40.0, "40"}}) {
        auto out = run_in_node(scenario, 1000, stretch);
        if (out == "SKIP") GTEST_SKIP() << "node is not installed";
        EXPECT_EQ(out, std::string("function ") + told + "\n") << stretch;
    }
}

TEST(PageBridgeScript, AReplyKeptInPartsIsReadAPartAtATimeAndJoined) {
    // Two- and four-byte characters where the parts would be cut.
    const std::string text = "diff --git a/é b/é\n+ключ 😀 = \"value\"\n";
    // The first call posted is __in_parts__, which wraps the real command and its arguments; the
    // calls for parts follow. answer has to run before reply is awaited, since nothing else
    // settles those calls. The text is 46 bytes, so parts of about 5 bytes make more than 5
    // pieces, and the line "in parts" shows that the reply really was split.
    auto out = run_in_node(kept_reply_script(nlohmann::ordered_json(text).dump(), 5) + answer_parts + R"JS(
const doc = page();
const reply = doc.ipc.invokeInParts("get_local_changes_diff", { path: "/r", scope: "all" });
await answer(doc);
const [asked] = doc.calls();
console.log(asked.cmd, asked.args.cmd, JSON.stringify(asked.args.args), asked.args.text);
console.log(pieces.length > 5 ? "in parts" : "whole");
console.log(JSON.stringify(await reply));
)JS",
                           15000);
    if (out == "SKIP") GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(out, "__in_parts__ get_local_changes_diff {\"path\":\"/r\",\"scope\":\"all\"} false\nin parts\n" +
                       nlohmann::ordered_json(text).dump() + "\n");
}

TEST(PageBridgeScript, AKeptReplyThatIsNoStringIsReadAsJsonOrHandedOverAsText) {
    const std::string json = R"({"files":[{"path":"a","hunks":[]}],"total_additions":3})";
    // The same reply is read twice: first joined and parsed into a value, then, with true as third
    // argument, left as its text. Parsing keeps the order of the keys, so both print the same
    // line. The third page gets an ordinary reply and still has to return text, because text was
    // asked for.
    auto out = run_in_node(kept_reply_script(json, 4) + answer_parts + R"JS(
const doc = page();
const value = doc.ipc.invokeInParts("get_diff", { path: "/r" });
await answer(doc);
console.log(JSON.stringify(await value));
)JS" + kept_reply_script(json, 4, true) + R"JS(
const other = page();
const text = other.ipc.invokeInParts("get_diff", { path: "/r" }, true);
await answer(other);
console.log(await text);
// A short reply arrives whole: as its value, or as its text when asked so.
const third = page();
const whole = third.ipc.invokeInParts("get_diff", {}, true);
third.settle(third.calls()[0].id, true, { files: [] });
console.log(await whole);
)JS",
                           15000);
    if (out == "SKIP") GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(out, json + "\n" + json + "\n{\"files\":[]}\n");
}

TEST(PageBridgeScript, AKeptReplyWhosePartIsGoneFailsTheCall) {
    // 40 characters in parts of 8 make at least five parts, so the lost index 2 lies in the
    // middle. The call must fail with the host's message and not return the parts already read.
    // outcome is attached before answer runs, because the rejection happens during it and node
    // would end on a rejection without a handler.
    auto out = run_in_node(kept_reply_script(nlohmann::ordered_json(std::string(40, 'x')).dump(), 8) + answer_parts + R"JS(
const doc = page();
const reply = outcome(doc.ipc.invokeInParts("get_branch_diff", {}));
await answer(doc, { lose: 2 });
console.log(await reply);
)JS",
                           15000);
    if (out == "SKIP") GTEST_SKIP() << "node is not installed";
    EXPECT_EQ(out, "rejected The reply is no longer at hand: ask again\n");
}

TEST(CallsInFlight, HoldsACallFromReceiptUntilItsReplyIsHandedOver) {
    CallsInFlight calls;
    calls.begin(1, 10, "get_repo_info");
    calls.begin(1, 11, "uasset_diff");
    // Window 2 uses call id 10 as window 1 does: a call is known by window and id together.
    calls.begin(2, 10, "get_repo_info");
    // The answer keeps the order of the question and leaves out 12, which was never begun.
    EXPECT_EQ(calls.held(1, {12, 11, 10}), (std::vector<std::uint64_t>{11, 10}));
    EXPECT_TRUE(calls.end(1, 10));
    // A call can be ended once; the second attempt reports that it is no longer held.
    EXPECT_FALSE(calls.end(1, 10));
    EXPECT_EQ(calls.command(1, 11), "uasset_diff");
    calls.forget_window(1);
    EXPECT_EQ(calls.held(1, {11}), std::vector<std::uint64_t>{});
    // Forgetting window 1 must not touch the call with the same id in window 2.
    EXPECT_EQ(calls.held(2, {10}), std::vector<std::uint64_t>{10});
}

}  // namespace
}  // namespace quorvane::framework
