#include "framework/page_bridge_script.hpp"

namespace quorvane::framework {

std::string bridge_script(const std::string& token) {
    static const char* const body = R"JS(
(function () {
  if (window.__QUORVANE_IPC__ || window.top !== window.self) return;
  // Taken before any page script runs: a script that later replaces postMessage,
  // JSON.stringify or the handler itself never sees a message, nor the token in it.
  var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorvane;
  var post = handler ? handler.postMessage.bind(handler) : null;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var toText = String;
  if (handler) { try { Object.freeze(handler); } catch (ignored) {} }
  var pending = new Map();
  var callbacks = new Map();
  var nextCall = 1;
  var nextCallback = 1;
  var ipc = {
    invoke: function (cmd, args) {
      return new Promise(function (resolve, reject) {
        var id = nextCall++;
        var text;
        try {
          text = stringify({ cmd: toText(cmd), args: args === undefined ? {} : args });
        } catch (error) {
          reject(toText(error && error.message ? error.message : error));
          return;
        }
        if (!post) { reject("The back-end bridge is not available"); return; }
        pending.set(id, { resolve: resolve, reject: reject });
        post(TOKEN + " " + id + " " + text);
      });
    },
    registerCallback: function (fn) {
      var id = nextCallback++;
      callbacks.set(id, fn);
      return id;
    },
    unregisterCallback: function (id) { callbacks.delete(id); },
    // The reply comes as JSON text in a string: the script engine reads a long
    // string far faster than the same reply written out as script.
    __settle: function (id, ok, text) {
      var call = pending.get(id);
      if (!call) return;
      pending.delete(id);
      var value;
      try {
        value = parse(text);
      } catch (error) {
        call.reject("The reply could not be read");
        return;
      }
      if (ok) call.resolve(value); else call.reject(value);
    },
    __deliver: function (id, payload) {
      var fn = callbacks.get(id);
      if (fn) fn(payload);
    }
  };
  Object.defineProperty(window, "__QUORVANE_IPC__", { value: Object.freeze(ipc), writable: false, configurable: false });
})();
)JS";
    std::string script = "(function(){var TOKEN=\"" + token + "\";";
    script += body;
    script += "})();";
    return script;
}

}  // namespace quorvane::framework
