/*
 * Keeps the warning, and a mark for a question already open, as data on the window object itself.
 * The close handler reads both: FALSE lets GTK destroy the window, TRUE keeps it open. The
 * dialog's answer then clears the mark and may destroy the window.
 */
#include "framework/close_warning.hpp"

namespace quorvane::framework {
namespace {

constexpr const char* warning_key = "quorvane-close-warning";
constexpr const char* asking_key = "quorvane-close-asking";

void delete_warning(gpointer data) { delete static_cast<CloseWarning*>(data); }

void on_answer(GtkDialog* dialog, gint response, gpointer data) {
    auto* window = static_cast<GtkWidget*>(data);
    gtk_widget_destroy(GTK_WIDGET(dialog));
    g_object_set_data(G_OBJECT(window), asking_key, nullptr);
    // Any other response, such as Escape, keeps the window. Destroying it directly sends no
    // delete-event, so the question is not asked again.
    if (response == GTK_RESPONSE_ACCEPT) gtk_widget_destroy(window);
}

gboolean on_delete_event(GtkWidget* window, GdkEvent*, gpointer) {
    auto* warning = static_cast<CloseWarning*>(g_object_get_data(G_OBJECT(window), warning_key));
    if (!warning) return FALSE;
    // A second close request while the dialog is up adds no second dialog.
    if (g_object_get_data(G_OBJECT(window), asking_key)) return TRUE;
    // The words go in as arguments to "%s", so a percent sign in them stays plain text.
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(window), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                               GTK_BUTTONS_NONE, "%s", warning->title.c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", warning->message.c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), warning->keep_label.c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), warning->close_label.c_str(), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    g_object_set_data(G_OBJECT(window), asking_key, dialog);
    g_signal_connect(dialog, "response", G_CALLBACK(on_answer), window);
    gtk_widget_show(dialog);
    return TRUE;
}

}  // namespace

void guard_window_close(GtkWidget* window) { g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), nullptr); }

void set_close_warning(GtkWidget* window, std::optional<CloseWarning> warning) {
    if (!window) return;
    // GObject runs delete_warning on the value replaced or cleared here, and on the last one when
    // the window is finalized.
    g_object_set_data_full(G_OBJECT(window), warning_key, warning ? new CloseWarning(std::move(*warning)) : nullptr,
                           delete_warning);
}

}  // namespace quorvane::framework
