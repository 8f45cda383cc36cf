#pragma once
// A window whose page holds changes that could not be saved asks before it
// closes. The page hands its words while it holds such changes (the page may
// hang or be gone by the time the window closes, so nothing asks it then).
#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace quorvane::framework {

struct CloseWarning {
    std::string title;
    std::string message;
    std::string close_label;
    std::string keep_label;
};

// Connects the window's close request (its title bar's close, Alt+F4): while a
// warning is set it shows it, and the window closes only when the user chooses to.
void guard_window_close(GtkWidget* window);

// Sets or, with nothing, clears the question the window asks before it closes.
void set_close_warning(GtkWidget* window, std::optional<CloseWarning> warning);

}  // namespace quorvane::framework
