/*
 * Asks the user on GTK's main thread while the asking thread sleeps. ask_in_approval_dialog queues
 * show_dialog on the main context and waits on a condition variable; on_response passes the button
 * pressed to finish, which wakes it. When the time runs out first, the request is marked abandoned
 * and close_abandoned is queued to take the dialog down. The threads share one PendingAnswer, and
 * each queued callback owns a shared_ptr to it, so it outlives whichever side ends first. Paths go
 * through shown_path before they reach the text.
 */
#include "platform/approval_dialog.hpp"

#include <gtk/gtk.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

namespace quorvane::platform {
namespace {

// The code point of the UTF-8 sequence at `at` and its length; 0 for a bad byte.
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The top bits of the lead byte give the length: 0xE2 >> 4 is 0xE, so three bytes. A
    // continuation byte (0x80 to 0xBF) or 0xF8 and above gives 0, which counts as bad.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return {0xFFFD, 1};
    // The mask drops the length bits and each further byte adds six: E2 80 AE starts as 0x2,
    // becomes 0x80, then 0x202E.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Only the lead byte is given up, so the scan resumes at the byte that broke the sequence
        // and loses no character.
        if ((byte(at + i) & 0xC0) != 0x80) return {0xFFFD, 1};
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    return {point, length};
}

// U+FFFD is included because code_point_at returns it for bad bytes; they show up as a marker
// instead of reaching GTK as invalid UTF-8.
bool is_hidden_or_reordering(char32_t point) {
    return point < 0x20 || point == 0x7F || (point >= 0x80 && point < 0xA0) || point == 0x061C ||
           (point >= 0x200B && point <= 0x200F) || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF || point == 0xFFFD;
}

std::string shown_path(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        auto [point, length] = code_point_at(text, at);
        if (is_hidden_or_reordering(point)) {
            char marker[16];
            // Padded to four digits, so a line feed becomes "<U+000A>"; the points that get here
            // have at most four, which fits the buffer.
            std::snprintf(marker, sizeof marker, "<U+%04X>", static_cast<unsigned>(point));
            out += marker;
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

// `done` and `approved` are guarded by `mutex`. `abandoned` is atomic because show_dialog reads it
// without the lock.
struct PendingAnswer {
    ProgramToApprove program;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool approved = false;
    std::atomic<bool> abandoned = false;
    GtkWidget* dialog = nullptr;  // touched on the main thread only
};

// `done` is set apart from `approved` so that the waiter can tell a refusal from no answer yet.
void finish(PendingAnswer& pending, bool approved) {
    std::lock_guard lock(pending.mutex);
    pending.done = true;
    pending.approved = approved;
    pending.answered.notify_all();
}

// Runs on the main thread. The pointer is cleared before the widget goes, so a close_abandoned
// that comes later finds nothing to destroy.
void on_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<std::shared_ptr<PendingAnswer>*>(data);
    (*pending)->dialog = nullptr;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    // Anything but the Allow button refuses, including Escape or closing the window.
    finish(**pending, response == GTK_RESPONSE_ACCEPT);
}

void free_pending(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<PendingAnswer>*>(data); }

// Picks the active top-level window, else the first visible one in the list, else null, which
// leaves the dialog without a parent. Popups such as menus are passed over.
GtkWindow* active_window() {
    GtkWindow* chosen = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (!gtk_widget_get_visible(GTK_WIDGET(window)) || gtk_window_get_window_type(window) != GTK_WINDOW_TOPLEVEL)
            continue;
        if (gtk_window_is_active(window)) {
            chosen = window;
            break;
        }
        if (!chosen) chosen = window;
    }
    // Frees the list alone; the windows belong to GTK.
    g_list_free(windows);
    return chosen;
}

gboolean show_dialog(gpointer data) {
    // Takes over the heap-allocated shared_ptr, so it is freed on both return paths.
    std::unique_ptr<std::shared_ptr<PendingAnswer>> holder(static_cast<std::shared_ptr<PendingAnswer>*>(data));
    auto pending = *holder;
    // The waiter may have given up before the main loop got here; a dialog shown now would have
    // nobody to answer to.
    if (pending->abandoned) return G_SOURCE_REMOVE;
    GtkWindow* parent = active_window();
    GtkWidget* dialog = gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s",
                                               "Allow Quorvane to run this program?");
    // The text goes in through "%s" because a path may contain percent signs, which would
    // otherwise be read as format directives.
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             approval_dialog_text(pending->program).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), approval_dialog_title);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Allow", GTK_RESPONSE_ACCEPT);
    // Pressing Enter without reading refuses.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    pending->dialog = dialog;
    // The connection gets a shared_ptr of its own, which free_pending deletes when GTK drops the
    // handler.
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), new std::shared_ptr<PendingAnswer>(pending),
                          free_pending, GConnectFlags(0));
    gtk_window_present(GTK_WINDOW(dialog));
    return G_SOURCE_REMOVE;
}

// Queued after a timeout. The dialog is null when it was never shown or was answered in the
// meantime; destroying it emits no response, so finish is not called.
gboolean close_abandoned(gpointer data) {
    std::unique_ptr<std::shared_ptr<PendingAnswer>> holder(static_cast<std::shared_ptr<PendingAnswer>*>(data));
    if (GtkWidget* dialog = (*holder)->dialog) {
        (*holder)->dialog = nullptr;
        gtk_widget_destroy(dialog);
    }
    return G_SOURCE_REMOVE;
}

}  // namespace

std::string approval_dialog_text(const ProgramToApprove& program) {
    std::string text = "A setting names this program as your " + program.role + ":\n\n" + shown_path(program.command) + "\n";
    // The resolved path is added only where it differs, as when the command is a link to another
    // file.
    if (program.real_path != program.command) text += "which is the file " + shown_path(program.real_path) + "\n";
    if (!program.given_file.empty()) text += "\nIt will be started with the file " + shown_path(program.given_file) + "\n";
    text +=
        "\nAllow it only if you chose this program yourself: "
        "a program that runs other programs or scripts would run whatever it is handed. "
        "You are asked again whenever the setting names another program or this program's file changes; "
        "once refused, it is not asked about again until the setting changes.";
    return text;
}

// Must not be called on the main thread: the wait would stop the loop that delivers the response,
// and the call would last until `limit`.
bool ask_in_approval_dialog(const ProgramToApprove& program, std::chrono::seconds limit) {
    auto pending = std::make_shared<PendingAnswer>();
    pending->program = program;
    g_main_context_invoke(nullptr, show_dialog, new std::shared_ptr<PendingAnswer>(pending));
    std::unique_lock lock(pending->mutex);
    // The predicate covers an answer given before the wait starts as well as spurious wake-ups.
    if (pending->answered.wait_for(lock, limit, [&] { return pending->done; })) return pending->approved;
    // Set before close_abandoned is queued: a show_dialog that has not started yet then shows
    // nothing, and one already past its check has its dialog closed afterwards. An answer given
    // after this point is ignored.
    pending->abandoned = true;
    lock.unlock();
    g_main_context_invoke(nullptr, close_abandoned, new std::shared_ptr<PendingAnswer>(pending));
    return false;
}

}  // namespace quorvane::platform
