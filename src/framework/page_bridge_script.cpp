#include "framework/page_bridge_script.hpp"

namespace quorvane::framework {

std::string bridge_script(const std::string& token) {
    static const char* const body = R"JS(
(function () {
  if (window.__QUORVANE_IPC__ || window.top !== window.self) return;
  var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorvane;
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
          text = TOKEN + " " + id + " " + JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
        } catch (error) {
          reject(String(error && error.message ? error.message : error));
          return;
        }
        if (!handler) { reject("The back-end bridge is not available"); return; }
        pending.set(id, { resolve: resolve, reject: reject });
        handler.postMessage(text);
      });
    },
    registerCallback: function (fn) {
      var id = nextCallback++;
      callbacks.set(id, fn);
      return id;
    },
    unregisterCallback: function (id) { callbacks.delete(id); },
    __settle: function (id, ok, value) {
      var call = pending.get(id);
      if (!call) return;
      pending.delete(id);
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
