#include "framework/bridge_host.hpp"

#include <glib.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <charconv>
#include <cstdio>

#include "framework/asset_protocol.hpp"
#include "framework/bridge_message.hpp"
#include "framework/call_trace.hpp"
#include "framework/page_bridge_script.hpp"
#include "framework/settle_arguments.hpp"
#include "platform/freed_memory.hpp"

namespace quorvane::framework {

using Json = nlohmann::ordered_json;

namespace {

std::string to_js(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A reply reaches the page as the arguments of one small function that is the
// same for every reply, so the page never reads the reply's text as script: a
// long reply costs the page its JSON reading only.
constexpr const char* settle_function = "window.__QUORVANE_IPC__&&window.__QUORVANE_IPC__.__settle(id,ok,text)";

// A reply whose text is not valid UTF-8 (which the page's strings cannot hold) as
// a script, with the text's invalid sequences replaced.
std::string settle_script(const MainThreadQueue::Script& reply) {
    return "try{window.__QUORVANE_IPC__&&window.__QUORVANE_IPC__.__settle(" + std::to_string(reply.call_ids.front()) +
           "," + (reply.ok ? "true" : "false") + "," + to_js(Json(reply.text)) + ")}catch(e){}";
}

struct TracedScript {
    std::uint64_t window_id;
    std::vector<std::uint64_t> call_ids;
    bool function_call = false;  // run as a function with arguments, not as script
};

void on_traced_script_run(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<TracedScript> traced(static_cast<TracedScript*>(data));
    GError* error = nullptr;
    JSCValue* value =
        traced->function_call
            ? webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)
            : webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::string detail = error ? std::string("error ") + error->message : "";
    if (error) g_error_free(error);
    if (value) g_object_unref(value);
    for (auto call : traced->call_ids) trace_call(traced->window_id, call, "reply-run-in-page", detail);
}

void trace_received(const PageCall& call) {
    std::string detail = call.command + " bytes=" + std::to_string(call.message_bytes);
    if (call.sent_ms) {
        char text[64];
        std::snprintf(text, sizeof text, " page-sent=%.3f", *call.sent_ms);
        detail += text;
    }
    trace_call(call.window_id, call.call_id, "received", detail);
}

}  // namespace

BridgeHost::BridgeHost(std::function<WebKitWebView*(std::uint64_t)> view_of)
    : view_of_(std::move(view_of)), main_thread_(std::this_thread::get_id()), token_(random_nonce() + random_nonce()) {
    add({.name = std::string(reply_part_command), .main_thread = true, .traced = false, .in_parts = false,
         .handle = [this](PageCall& call) { return answer_reply_part(call); }});
    add({.name = std::string(in_parts_command), .held = false, .traced = false, .in_parts = false,
         .handle = [this](PageCall& call) { return take_in_parts(call); }});
    add({.name = std::string(calls_held_command), .main_thread = true, .held = false,
         .handle = [this](PageCall& call) { return answer_calls_held(call); }});
}

void BridgeHost::add(HostCallEntry entry) { entries_.push_back(std::move(entry)); }

std::string BridgeHost::page_script(std::uint32_t answer_check_ms) const {
    return bridge_script(token_, {call_trace_on(), answer_check_ms, platform::wait_stretch()});
}

void BridgeHost::receive(std::uint64_t window_id, const std::string& window_label, const std::string& text) {
    if (call_trace_on() && trace_page_report(window_id, text)) return;
    auto decoded = decode_bridge_message(text, token_);
    if (!decoded) return;
    if (!decoded->call) {
        calls_in_flight_.begin(window_id, decoded->call_id, "");
        settle(window_id, decoded->call_id, false, decoded->failure, {}, false);
        return;
    }
    PageCall call;
    call.window_id = window_id;
    call.window_label = window_label;
    call.call_id = decoded->call_id;
    call.command = std::move(decoded->call->command);
    call.args = std::move(decoded->call->args);
    call.sent_ms = decoded->sent_ms;
    call.message_bytes = text.size();
    route(std::move(call));
}

const HostCallEntry* BridgeHost::find(const std::string& command, bool asked_in_parts) const {
    for (const auto& entry : entries_) {
        if (asked_in_parts && !entry.in_parts) continue;
        if (entry.prefix ? command.starts_with(entry.name) : command == entry.name) return &entry;
    }
    return nullptr;
}

void BridgeHost::route(PageCall call) {
    static const HostCallEntry no_entry;
    const HostCallEntry* found = find(call.command, call.parted.asked);
    const HostCallEntry& entry = found ? *found : no_entry;
    if (entry.traced && call_trace_on()) trace_received(call);
    if (entry.held) calls_in_flight_.begin(call.window_id, call.call_id, call.command);

    // What a main-thread entry answers before it returns is urgent; what it
    // answers later, or from another thread, waits its turn.
    auto answering = std::make_shared<std::atomic<bool>>(entry.main_thread);
    auto urgent = [answering, main = main_thread_] { return answering->load() && std::this_thread::get_id() == main; };
    const std::uint64_t window_id = call.window_id;
    call.reply = [this, window_id, call_id = call.call_id, parted = call.parted, urgent](bool ok, Reply value) {
        settle(window_id, call_id, ok, value, parted, urgent());
    };
    call.send_channel = [this, window_id, urgent](std::uint64_t channel, std::uint64_t index, const Json* message) {
        deliver(window_id, channel, index, message, urgent());
    };
    const auto reply = call.reply;
    const std::string command = call.command;
    // This runs inside a signal of the web view: nothing may leave it as an exception.
    try {
        if (!entry.handle || !entry.handle(call)) reply(false, "Command " + command + " not found");
    } catch (const std::exception& failure) {
        reply(false, std::string("The call failed: ") + failure.what());
    }
    answering->store(false);
}

// A call that may take its reply in parts: the command and its arguments are inside.
bool BridgeHost::take_in_parts(PageCall& call) {
    auto inner = call.args.find("cmd");
    if (inner == call.args.end() || !inner->is_string()) {
        calls_in_flight_.begin(call.window_id, call.call_id, "");
        call.reply(false, "The call names no command");
        return true;
    }
    std::string command = inner->get<std::string>();
    const PartedCall parted{true, call.args.value("text", false)};
    Json args = call.args.contains("args") ? std::move(call.args["args"]) : Json::object();
    PageCall asked = std::move(call);
    asked.command = std::move(command);
    asked.args = std::move(args);
    asked.parted = parted;
    route(std::move(asked));
    return true;
}

// One part of a reply kept in parts, answered at once on the main thread (it
// only copies the part).
bool BridgeHost::answer_reply_part(PageCall& call) {
    const auto token = call.args.find("token");
    const auto index = call.args.find("index");
    std::optional<std::string> part;
    if (token != call.args.end() && token->is_string() && index != call.args.end() && index->is_number_unsigned())
        part = reply_parts_.part(call.window_id, token->get_ref<const std::string&>(), index->get<std::size_t>());
    if (part)
        call.reply(true, Reply::json_text(std::move(*part)));
    else
        call.reply(false, "The reply is no longer at hand: ask again");
    return true;
}

bool BridgeHost::answer_calls_held(PageCall& call) {
    std::vector<std::uint64_t> asked;
    if (auto ids = call.args.find("ids"); ids != call.args.end() && ids->is_array())
        for (const auto& id : *ids)
            if (id.is_number_unsigned()) asked.push_back(id.get<std::uint64_t>());
    Json held = Json::array();
    for (auto id : calls_in_flight_.held(call.window_id, asked)) held.push_back(id);
    if (call_trace_on())
        for (auto id : asked)
            trace_call(call.window_id, id, "asked-if-held",
                       calls_in_flight_.command(call.window_id, id).empty() ? "no" : "yes");
    call.reply(true, Json(std::move(held)));
    return true;
}

void BridgeHost::settle(std::uint64_t window_id, std::uint64_t call_id, bool ok, const Reply& value,
                        const PartedCall& parted, bool urgent) {
    const auto& given = value.text();
    std::string json = given ? *given : to_js(value.given_value());
    if (parted.asked && ok && json.size() > reply_parts_.part_size())
        json = reply_parts_.keep(window_id, std::move(json), parted.as_text);
    if (call_trace_on())
        trace_call(window_id, call_id, "reply-queued", std::string(ok ? "ok" : "failed") + " bytes=" + std::to_string(json.size()));
    if (main_thread_scripts_.push_reply(window_id, call_id, ok, std::move(json), urgent)) schedule_drain();
}

void BridgeHost::deliver(std::uint64_t window_id, std::uint64_t channel, std::uint64_t index, const Json* message,
                         bool urgent) {
    Json payload = Json::object();
    payload["index"] = index;
    if (message) {
        payload["message"] = *message;
    } else {
        payload["end"] = true;
    }
    queue_script(window_id,
                 "window.__QUORVANE_IPC__&&window.__QUORVANE_IPC__.__deliver(" + std::to_string(channel) + "," +
                     to_js(payload) + ")",
                 urgent);
}

void BridgeHost::run_on_window(std::uint64_t window_id, std::string script) {
    queue_script(window_id, std::move(script), false);
}

void BridgeHost::queue_script(std::uint64_t window_id, std::string script, bool urgent) {
    if (!main_thread_scripts_.push(window_id, std::move(script), urgent)) return;  // a drain is scheduled already
    schedule_drain();
}

void BridgeHost::forget_window(std::uint64_t window_id) {
    calls_in_flight_.forget_window(window_id);
    reply_parts_.forget_window(window_id);
}

// At the default priority, the window's own events' priority: an idle source
// runs only when nothing busier is ready, and a window that redraws without
// pause (a spinner, software rendering on a loaded machine) never lets it run,
// so the reply the spinner waits for would never arrive. Each drain is bounded
// (run_queued_scripts), so replies cannot crowd the window's events out either.
void BridgeHost::schedule_drain() {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            static_cast<BridgeHost*>(data)->run_queued_scripts();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void BridgeHost::run_queued_scripts() {
    // At most this many replies, and about this many bytes of them, per turn of
    // the loop; the rest wait for the next turn.
    constexpr std::size_t batch_limit = 64;
    constexpr std::size_t batch_bytes = 4u << 20;
    // After a drain that ran this much, the freed memory goes back to the system.
    constexpr std::size_t trim_after_bytes = 1u << 20;
    bool more = false;
    {
        auto batch = main_thread_scripts_.take(batch_limit, batch_bytes, more);
        for (auto& script : batch) {
            drained_bytes_ += script.text.size();
            if (WebKitWebView* view = view_of_(script.window_id)) evaluate(view, script);
            for (auto call : script.call_ids) calls_in_flight_.end(script.window_id, call);
        }
    }
    if (!more && drained_bytes_ >= trim_after_bytes) {
        drained_bytes_ = 0;
        platform::return_freed_memory();
    }
    if (more) schedule_drain();
}

void BridgeHost::evaluate(WebKitWebView* view, const MainThreadQueue::Script& script) const {
    const bool traced = call_trace_on();
    if (traced)
        for (auto call : script.call_ids) trace_call(script.window_id, call, "reply-handed-to-page");
    GAsyncReadyCallback done = traced ? on_traced_script_run : nullptr;
    const bool as_function =
        script.is_reply && g_utf8_validate(script.text.data(), static_cast<gssize>(script.text.size()), nullptr);
    gpointer data = traced ? new TracedScript{script.window_id, script.call_ids, as_function} : nullptr;
    if (as_function) {
        const auto arguments = settle_arguments(script.call_ids.front(), script.ok, script.text);
        webkit_web_view_call_async_javascript_function(view, settle_function, -1, arguments.get(),
                                                       nullptr, nullptr, nullptr, done, data);
        return;
    }
    std::string text = script.is_reply ? settle_script(script) : std::string();
    const std::string& source = script.is_reply ? text : script.text;
    webkit_web_view_evaluate_javascript(view, source.c_str(), static_cast<gssize>(source.size()), nullptr, nullptr,
                                        nullptr, done, data);
}

// "<token> trace <call id> <settled|not-waiting> <page time>": the page's report
// that a reply ran (whether a call was waiting for it).
bool BridgeHost::trace_page_report(std::uint64_t window_id, std::string_view text) const {
    const std::string prefix = token_ + " trace ";
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    const auto space = text.find(' ');
    std::uint64_t call_id = 0;
    std::from_chars(text.data(), text.data() + (space == std::string_view::npos ? text.size() : space), call_id);
    std::string rest(space == std::string_view::npos ? std::string_view() : text.substr(space + 1));
    trace_call(window_id, call_id, "page", rest);
    return true;
}

}  // namespace quorvane::framework
