#pragma once
// Replies too long to hand to the page in one go, kept while the page reads
// them a part at a time. Handing the page a reply of many megabytes at once
// makes it read (and decode) all of it in one task, and the window stops
// answering meanwhile; a part of about a megabyte is a short task. A call
// asks for this (the bridge's `invokeInParts`); every other reply arrives
// whole, as before.
//
// A reply is kept as its JSON text. A string reply's parts are pieces of the
// string's JSON text, each cut where no escape sequence or character is split,
// so the page reads each part as a JSON string of its own and joins them,
// never reading the whole as JSON; any other reply's parts are pieces of its
// JSON text, each handed over as a JSON string. A reply is let go once its
// last part was read, when its window closes, or when newer kept replies push
// it out.
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bridge_protocol.hpp"

namespace quorvane::framework {

// How a call asked for its reply: in parts (when long), and as JSON text.
struct PartedCall {
    bool asked = false;
    bool as_text = false;
};

class ReplyParts {
public:
    // Replies up to this long arrive whole; longer ones in parts of at most this many bytes.
    static constexpr std::size_t part_bytes = 1u << 20;
    // Kept replies of all windows; the oldest is let go beyond this.
    static constexpr std::size_t kept_limit = 6;

    explicit ReplyParts(std::size_t part_size = part_bytes) : part_size_(part_size) {}

    // Keeps the reply `json` (JSON text) for `window_id` and returns the JSON
    // text of the small reply that stands for it:
    // {"__replyInParts__": {token, parts, string}}. With `as_text`, even a
    // string reply is handed over as its JSON text.
    std::string keep(std::uint64_t window_id, std::string json, bool as_text = false);

    // The JSON text (a string) of part `index` of the reply kept under `token`
    // for `window_id`; nothing when no such reply or part is kept.
    std::optional<std::string> part(std::uint64_t window_id, std::string_view token, std::size_t index);

    void forget_window(std::uint64_t window_id);

    std::size_t part_size() const { return part_size_; }

private:
    struct Kept {
        std::uint64_t window_id;
        std::string token;
        std::string json;
        bool is_string = false;           // parts are pieces of the string's JSON text, quotes left out
        std::vector<std::size_t> starts;  // where each part begins in `json`
        std::size_t end = 0;              // where the last part ends
        std::size_t read = 0;             // parts handed out so far
    };

    std::size_t part_size_;
    std::mutex mutex_;
    std::uint64_t next_ = 0;
    std::list<Kept> kept_;  // oldest first
};

// Where each part of `text` begins: parts of at most `size` bytes (at least
// one character each), never beginning inside a UTF-8 sequence.
std::vector<std::size_t> part_starts(std::string_view text, std::size_t size);

// The same for the inside of a JSON string (the text between its quotes):
// never beginning inside an escape sequence either.
std::vector<std::size_t> string_part_starts(std::string_view inside, std::size_t size);

}  // namespace quorvane::framework
