// The page's side of the bridge, injected at document start into the top frame
// of the program's own pages. The host puts TOKEN (this run's), TRACE (whether
// each settled call is reported for the call trace), CHECK_MS (how long a call
// waits before the host is asked whether it still holds it), STRETCH (the factor
// the program's limits on an answer are stretched by) and PROTOCOL (the names
// both sides share, bridge_protocol.json) in scope before it.
(function () {
  if (window.__QUORVANE_IPC__ || window.top !== window.self) return;
  // Taken before any page script runs: a script that later replaces postMessage,
  // JSON.stringify or the handler itself never sees a message, nor the token in it.
  var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quorvane;
  var post = handler ? handler.postMessage.bind(handler) : null;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var toText = String;
  var now = Date.now;
  var later = setTimeout;
  var cancel = clearTimeout;
  if (handler) { try { Object.freeze(handler); } catch (ignored) {} }
  // The page's own limits on an answer are stretched as the program's are (ui/lib/waitLimit.ts).
  if (STRETCH > 1) Object.defineProperty(window, "__QUORVANE_WAIT_STRETCH__", { value: STRETCH, writable: false, configurable: false });
  var pending = new Map();
  var callbacks = new Map();
  // A random start in every document (below 2^52, so ids stay exact numbers).
  var randomStart = function () {
    var words = new Uint32Array(2);
    try { crypto.getRandomValues(words); } catch (ignored) { words[0] = Math.random() * 4294967296; words[1] = Math.random() * 4294967296; }
    return (words[0] % 1048576) * 4294967296 + words[1] + 1;
  };
  var nextCall = randomStart();
  var nextCallback = randomStart();
  var checkTimer = 0;
  var askedAt = 0;
  var UNANSWERED_MS = CHECK_MS * 4;

  var send = function (id, cmd, args, entry) {
    var text;
    try {
      var message = { cmd: toText(cmd), args: args === undefined ? {} : args };
      if (TRACE) message.sent = now();
      text = stringify(message);
    } catch (error) {
      entry.reject(toText(error && error.message ? error.message : error));
      return;
    }
    if (!post) { entry.reject("The back-end bridge is not available"); return; }
    pending.set(id, entry);
    post(TOKEN + " " + id + " " + text);
    watch();
  };
  var fail = function (id, call) {
    pending.delete(id);
    call.reject(PROTOCOL.noAnswer + call.cmd);
  };
  // While calls wait, the host is asked now and then which of those waiting long it
  // still holds; a call it does not hold will never be answered and fails.
  var watch = function () {
    if (checkTimer || pending.size === 0) return;
    checkTimer = later(check, CHECK_MS);
  };
  var check = function () {
    checkTimer = 0;
    var at = now();
    if (askedAt && at - askedAt >= UNANSWERED_MS) {
      // The host has not answered the question itself for this long.
      pending.forEach(function (call, id) { if (!call.internal && at - call.at >= UNANSWERED_MS) fail(id, call); });
    }
    if (!askedAt) {
      var ids = [];
      pending.forEach(function (call, id) { if (!call.internal && at - call.at >= CHECK_MS) ids.push(id); });
      if (ids.length) {
        askedAt = at;
        send(nextCall++, PROTOCOL.callsHeld, { ids: ids }, {
          at: at, cmd: PROTOCOL.callsHeld, internal: true,
          resolve: function (held) {
            askedAt = 0;
            var kept = new Set(held);
            ids.forEach(function (id) { var call = pending.get(id); if (call && !kept.has(id)) fail(id, call); });
          },
          reject: function () { askedAt = 0; }
        });
      }
    }
    var waiting = false;
    pending.forEach(function (call) { if (!call.internal) waiting = true; });
    if (waiting) { watch(); return; }
    // Nothing waits any more: an unanswered question is not waited for either.
    pending.forEach(function (call, id) { if (call.internal) pending.delete(id); });
    askedAt = 0;
  };

  // A reply kept in parts is read a part at a time, each part its own short task;
  // a string's parts are joined as they are, any other reply is read once whole.
  var readParts = function (call, kept) {
    var pieces = [];
    var next = function () {
      if (pieces.length >= kept.parts) {
        var whole = pieces.join("");
        pieces = null;
        if (kept.string || call.asText) { call.resolve(whole); return; }
        var value;
        try { value = parse(whole); } catch (error) { call.reject("The reply could not be read"); return; }
        call.resolve(value);
        return;
      }
      send(nextCall++, PROTOCOL.replyPart, { token: kept.token, index: pieces.length }, {
        at: now(), cmd: call.cmd, internal: false, reject: call.reject,
        resolve: function (piece) {
          if (typeof piece !== "string") { call.reject("The reply could not be read"); return; }
          pieces.push(piece);
          next();
        }
      });
    };
    next();
  };
  var keptPrefix = "{\"" + PROTOCOL.keptReplyKey + "\":";

  var ipc = {
    invoke: function (cmd, args) {
      return new Promise(function (resolve, reject) {
        send(nextCall++, cmd, args, { resolve: resolve, reject: reject, at: now(), cmd: toText(cmd), internal: false });
      });
    },
    // As invoke, but a long reply arrives in parts; with asText, the reply's JSON text.
    invokeInParts: function (cmd, args, asText) {
      return new Promise(function (resolve, reject) {
        var inner = { cmd: toText(cmd), args: args === undefined ? {} : args, text: !!asText };
        send(nextCall++, PROTOCOL.inParts, inner, {
          resolve: resolve, reject: reject, at: now(), cmd: toText(cmd), internal: false, parted: true, asText: !!asText
        });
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
      if (TRACE && post) post(TOKEN + " trace " + id + " " + (call ? "settled" : "not-waiting") + " " + now());
      if (!call) return;
      pending.delete(id);
      if (pending.size === 0 && checkTimer) { cancel(checkTimer); checkTimer = 0; }
      var kept = !!(ok && call.parted && text.lastIndexOf(keptPrefix, 0) === 0);
      if (ok && call.asText && !kept) { call.resolve(text); return; }
      var value;
      try {
        value = parse(text);
      } catch (error) {
        call.reject("The reply could not be read");
        return;
      }
      if (kept && value && value[PROTOCOL.keptReplyKey]) { readParts(call, value[PROTOCOL.keptReplyKey]); return; }
      if (ok) call.resolve(value); else call.reject(value);
    },
    __deliver: function (id, payload) {
      var fn = callbacks.get(id);
      if (fn) fn(payload);
    }
  };
  Object.defineProperty(window, "__QUORVANE_IPC__", { value: Object.freeze(ipc), writable: false, configurable: false });
})();
