/*
 * Shows native file choosers and message boxes for the page's dialog commands, and replies once
 * the user has answered. The handler sets up the dialog, moves the call into a heap object passed
 * along with the response signal, and returns to the main loop. The response function takes that
 * object back, closes the dialog and settles the call. Under automation, file dialogs can be
 * answered at once from the environment instead. On both routes a path chosen for saving is
 * remembered before the reply goes out.
 */
#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/application.hpp"
#include "framework/plugin.hpp"
#include "platform/save_dialog_choices.hpp"

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

// An absent value or one of another type reads as false.
bool bool_arg(const Json& args, const char* key) { return args.contains(key) && args[key].is_boolean() && args[key].get<bool>(); }

// Lives from the moment the chooser is shown until its response. The two flags are settled in
// handle(), so the response need not read the arguments again.
struct PendingChooser {
    PluginCall call;
    bool multiple;
    bool save;
};

void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Takes ownership back from the signal, so the object is freed however the function ends. It
    // must therefore run only once for each chooser.
    std::unique_ptr<PendingChooser> pending(static_cast<PendingChooser*>(data));
    // Cancelling leaves this null and still replies with success, so the page sees a cancelled
    // dialog as a value and not as an error.
    Json value = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        // The list and its strings belong to this function. Each string is copied into the JSON
        // array before it is freed, and the list cells are freed separately.
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        Json paths = Json::array();
        for (GSList* item = files; item; item = item->next) {
            paths.push_back(static_cast<const char*>(item->data));
            g_free(item->data);
        }
        g_slist_free(files);
        // A report export may write only where the user chose to save.
        if (pending->save)
            for (const auto& path : paths) platform::remember_save_dialog_choice(path.get<std::string>());
        // With multiple set the page gets a list even for one file; otherwise it gets a single
        // text.
        if (pending->multiple) value = paths;
        else if (!paths.empty()) value = paths.front();
    }
    // A native chooser is not owned by the toolkit as ordinary windows are, so the reference from
    // its creation is dropped here.
    g_object_unref(dialog);
    pending->call.reply(true, value);
}

// Under the automation switch only, a test answers the open dialog through
// this variable: a path (several separated by newlines), or empty to cancel.
constexpr const char* automation_answer_variable = "QUORVANE_E2E_DIALOG_ANSWER";
// Or through a file of the same form, read at each dialog, so one run can
// answer several dialogs differently; an unreadable file cancels.
constexpr const char* automation_answer_file_variable = "QUORVANE_E2E_DIALOG_ANSWER_FILE";

std::optional<std::string> automation_answer_text() {
    // The file takes precedence over the plain variable, and an empty file name counts as unset.
    if (const char* file = std::getenv(automation_answer_file_variable); file && *file) {
        gchar* contents = nullptr;
        gsize length = 0;
        std::string text;
        // On failure the contents stay null, which g_free accepts, and the text stays empty.
        if (g_file_get_contents(file, &contents, &length, nullptr)) text.assign(contents, length);
        g_free(contents);
        return text;
    }
    // A variable set to an empty text is still an answer, namely cancel. Only an unset one gives
    // no answer, and the real dialog is then shown.
    if (const char* answer = std::getenv(automation_answer_variable)) return std::string(answer);
    return std::nullopt;
}

// Empty lines are skipped: "/a", an empty line and "/b" give both paths as a list when multiple is
// set, and just "/a" when it is not. Without any path the result is null, the same value a
// cancelled chooser gives.
Json automation_answer(const char* text, bool multiple) {
    std::vector<std::string> paths;
    std::string all(text);
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        if (end > start) paths.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (paths.empty()) return nullptr;
    if (multiple) return Json(paths);
    return Json(paths.front());
}

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<PluginCall> call(static_cast<PluginCall*>(data));
    // The dialog is gone before the page hears the answer, and its pointer must not be used after
    // this.
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (call->command == "message") {
        call->reply(true, nullptr);
    } else {
        // Anything but the OK button, such as closing the dialog, counts as false.
        call->reply(true, response == GTK_RESPONSE_OK);
    }
}

class DialogPlugin : public Plugin {
public:
    std::string_view name() const override { return "dialog"; }

    // Replaces the page's own alert and confirm with calls to this plug-in. String() is needed
    // because the rules for these commands accept only a text as the message. The new confirm
    // hands back what invoke returns, not a plain boolean.
    std::string page_script() const override {
        return R"JS(
(function () {
  window.alert = function (message) {
    window.__QUORVANE_IPC__.invoke("plugin:dialog|message", { message: String(message) });
  };
  window.confirm = function (message) {
    return window.__QUORVANE_IPC__.invoke("plugin:dialog|confirm", { message: String(message) });
  };
})();
)JS";
    }

    void handle(PluginCall call) override {
        GtkWindow* parent = GTK_WINDOW(call.app->native_window(call.window_label));
        if (call.command == "open" || call.command == "save") {
            const bool save = call.command == "save";
            if (call.app->automation()) {
                // Without an answer the code goes on to the real dialog, even under automation.
                if (auto answer = automation_answer_text()) {
                    // Saving never allows several paths, so its value is one text or null, which
                    // the test below relies on.
                    Json value = automation_answer(answer->c_str(), !save && bool_arg(call.args, "multiple"));
                    // An answered save dialog counts as the user's choice, as a real one does.
                    if (save && value.is_string()) platform::remember_save_dialog_choice(value.get<std::string>());
                    return call.reply(true, value);
                }
            }
            const bool directory = !save && bool_arg(call.args, "directory");
            GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                          : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                      : GTK_FILE_CHOOSER_ACTION_OPEN;
            std::string title = text_arg(call.args, "title", save ? "Save" : "Open");
            GtkFileChooserNative* chooser =
                gtk_file_chooser_native_new(title.c_str(), parent, action, save ? "_Save" : "_Open", "_Cancel");
            GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
            const bool multiple = !save && bool_arg(call.args, "multiple");
            gtk_file_chooser_set_select_multiple(files, multiple);
            // The chooser itself asks before an existing file is picked, so the path it returns
            // has already been confirmed.
            if (save) gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
            std::string default_path = text_arg(call.args, "defaultPath");
            if (!default_path.empty()) {
                // For saving, a path that is not an existing folder is split: "/home/u/report.pdf"
                // opens /home/u and suggests report.pdf. If that folder does not exist, only the
                // name is suggested. An existing folder goes to the other branch and suggests no
                // name.
                if (save && !g_file_test(default_path.c_str(), G_FILE_TEST_IS_DIR)) {
                    gchar* folder = g_path_get_dirname(default_path.c_str());
                    gchar* base = g_path_get_basename(default_path.c_str());
                    if (g_file_test(folder, G_FILE_TEST_IS_DIR)) gtk_file_chooser_set_current_folder(files, folder);
                    gtk_file_chooser_set_current_name(files, base);
                    g_free(folder);
                    g_free(base);
                } else {
                    gtk_file_chooser_set_current_folder(files, default_path.c_str());
                }
            }
            if (call.args.contains("filters") && call.args["filters"].is_array()) {
                for (const auto& filter : call.args["filters"]) {
                    GtkFileFilter* f = gtk_file_filter_new();
                    // A filter without a name is shown as Files.
                    gtk_file_filter_set_name(f, text_arg(filter, "name", "Files").c_str());
                    if (filter.contains("extensions") && filter["extensions"].is_array())
                        for (const auto& ext : filter["extensions"])
                            if (ext.is_string()) gtk_file_filter_add_pattern(f, ("*." + ext.get<std::string>()).c_str());
                    // The chooser takes over the new filter's floating reference, so it is not
                    // released here. An extension "pdf" has become the pattern "*.pdf" by now.
                    gtk_file_chooser_add_filter(files, f);
                }
            }
            // The call is moved away here, so its arguments must have been read before this line.
            // From here on the response function owns the object.
            auto* pending = new PendingChooser{std::move(call), multiple, save};
            g_signal_connect(chooser, "response", G_CALLBACK(on_chooser_response), pending);
            // Returns without waiting for the user; the reply follows from the response signal.
            gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
            return;
        }
        if (call.command == "message" || call.command == "confirm" || call.command == "ask") {
            // The commands confirm and ask behave alike: both show OK and Cancel and reply with a
            // boolean.
            const bool question = call.command != "message";
            std::string message = text_arg(call.args, "message");
            // The message is passed through "%s", so percent signs in it are shown as they are and
            // not read as format codes.
            GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL,
                                                       question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                                       question ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                                       message.c_str());
            gtk_window_set_title(GTK_WINDOW(dialog), text_arg(call.args, "title", "Quorvane").c_str());
            // The title had to be read before this move. The response function frees the copy.
            auto* pending = new PluginCall(std::move(call));
            g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), pending);
            gtk_widget_show(dialog);
            return;
        }
        call.reply(false, "Command plugin:dialog|" + call.command + " not found");
    }
};

}  // namespace

// The caller owns the plug-in. An open dialog carries its own call, so its response does not use
// the plug-in object.
std::unique_ptr<Plugin> make_dialog_plugin() { return std::make_unique<DialogPlugin>(); }

}  // namespace quorvane::framework
