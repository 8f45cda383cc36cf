/*
 * Opens the page's outside links in the desktop's default application. The script given to the
 * page turns a click on such a link into the open command, and handle checks the address again
 * before GIO gets it, because the command can also be invoked without the script.
 */
#include <gio/gio.h>

#include <cctype>

#include "framework/access_control.hpp"
#include "framework/plugin.hpp"

namespace quorvane::framework {
namespace {

// The plug-in's default rule: "mailto:", "tel:", "http://" or "https://" followed
// by a letter, digit or underscore.
bool allowed_address(const std::string& url) {
    for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
        if (url.starts_with(prefix) && url.size() > prefix.size()) {
            // isalnum is undefined for negative values other than EOF, and a byte of a UTF-8
            // sequence may be negative as a plain char, hence the cast.
            unsigned char next = static_cast<unsigned char>(url[prefix.size()]);
            return std::isalnum(next) || next == '_';
        }
    }
    return false;
}

class ShellPlugin : public Plugin {
public:
    std::string_view name() const override { return "shell"; }

    // A click reports the innermost element, such as an image within a link, so the script climbs
    // to the enclosing A element. One listener on the body also covers links added later, but the
    // body has to exist first, which is why it may wait for DOMContentLoaded.
    std::string page_script() const override {
        return R"JS(
(function () {
  function watch() {
    document.body.addEventListener("click", function (event) {
      var element = event.target;
      while (element && !(element.tagName === "A")) element = element.parentElement;
      if (!element) return;
      var href = element.href || "";
      var outside = /^(https?:\/\/|mailto:|tel:)/.test(href);
      if (href && outside && element.target === "_blank") {
        event.preventDefault();
        window.__QUORVANE_IPC__.invoke("plugin:shell|open", { path: href });
      }
    });
  }
  if (document.readyState === "interactive" || document.readyState === "complete") watch();
  else window.addEventListener("DOMContentLoaded", watch);
})();
)JS";
    }

    void handle(PluginCall call) override {
        if (call.command != "open") {
            call.reply(false, acl_refusal("plugin:shell|" + call.command));
            return;
        }
        const std::string url = text_arg(call.args, "path");
        if (!allowed_address(url)) {
            call.reply(false, "Scoped shell IO error: The address '" + url + "' is not allowed to be opened");
            return;
        }
        // GIO fills this in on failure and leaves it to the caller to free, so the message is
        // copied out before that.
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
            std::string message = "Failed to open " + url + ": " + (error ? error->message : "unknown error");
            if (error) g_error_free(error);
            call.reply(false, message);
            return;
        }
        call.reply(true, nullptr);
    }
};

}  // namespace

std::unique_ptr<Plugin> make_shell_plugin() { return std::make_unique<ShellPlugin>(); }

}  // namespace quorvane::framework
