/*
 * Shows a modal warning in a nested GTK main loop and returns once the user answers it or a timer
 * does so in their place.
 */
#include "framework/start_message.hpp"

#include <gtk/gtk.h>

namespace quorvane::framework {

void show_start_message(const std::string& headline, const std::string& detail, std::chrono::seconds limit) {
    if (!gtk_init_check(nullptr, nullptr)) return;
    // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s",
                                               headline.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), start_message_title);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // An unattended message does not keep the start alive for ever.
    struct Closer {
        GtkWidget* dialog;
        bool fired = false;
    } closer{dialog};
    guint source = g_timeout_add_seconds(
        static_cast<guint>(limit.count()),
        [](gpointer data) -> gboolean {
            auto* closing = static_cast<Closer*>(data);
            closing->fired = true;
            gtk_dialog_response(GTK_DIALOG(closing->dialog), GTK_RESPONSE_DELETE_EVENT);
            return G_SOURCE_REMOVE;
        },
        &closer);
    gtk_dialog_run(GTK_DIALOG(dialog));
    // A timer that fired has removed itself, and its id is no longer valid. One that did not fire
    // must go now, because it points to closer on this stack frame.
    if (!closer.fired) g_source_remove(source);
    // The caller may not run a main loop afterwards, so pending events are handled here to let the
    // window disappear.
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
}

}  // namespace quorvane::framework
