#include "framework/reply_parts.hpp"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

namespace quorvane::framework {
namespace {

using Json = nlohmann::ordered_json;

bool continues_character(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many bytes the character at `at` takes in a JSON string's text: an
// escape whole, and a surrogate pair's two escapes together (a part reads as
// JSON on its own, and a lone surrogate does not).
std::size_t escape_length(std::string_view inside, std::size_t at) {
    if (inside[at] != '\\') return 1;
    if (at + 1 >= inside.size() || inside[at + 1] != 'u') return 2;
    const bool high_surrogate = at + 2 < inside.size() && (inside[at + 2] == 'd' || inside[at + 2] == 'D') &&
                                at + 3 < inside.size() && std::string_view("89abAB").find(inside[at + 3]) != std::string_view::npos;
    const bool pair_follows = at + 7 < inside.size() && inside[at + 6] == '\\' && inside[at + 7] == 'u';
    return high_surrogate && pair_follows ? 12 : 6;
}

}  // namespace

std::vector<std::size_t> part_starts(std::string_view text, std::size_t size) {
    std::vector<std::size_t> starts;
    if (size == 0) size = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        starts.push_back(at);
        std::size_t end = at + size;
        if (end >= text.size()) break;
        // Back to the first byte of the character the cut would fall in (a
        // sequence is at most four bytes); a part shorter than that character
        // takes the whole character instead, and a run of stray continuation
        // bytes is cut where it is.
        std::size_t cut = end;
        for (int step = 0; step < 3 && cut > at && continues_character(static_cast<unsigned char>(text[cut])); ++step) --cut;
        if (cut == at) {
            cut = end;
            for (int step = 0; step < 3 && cut < text.size() && continues_character(static_cast<unsigned char>(text[cut])); ++step)
                ++cut;
        }
        if (cut >= text.size()) break;
        if (continues_character(static_cast<unsigned char>(text[cut]))) cut = end;
        at = cut;
    }
    return starts;
}

std::vector<std::size_t> string_part_starts(std::string_view inside, std::size_t size) {
    std::vector<std::size_t> starts;
    if (inside.empty()) return starts;
    if (size == 0) size = 1;
    starts.push_back(0);
    std::size_t begin = 0;
    // Step over whole escape sequences; a part may begin only where one does not continue.
    for (std::size_t i = 0; i < inside.size();) {
        if (i - begin >= size && !continues_character(static_cast<unsigned char>(inside[i]))) {
            starts.push_back(i);
            begin = i;
        }
        i += escape_length(inside, i);
    }
    return starts;
}

std::string ReplyParts::keep(std::uint64_t window_id, std::string json, bool as_text) {
    Kept entry{window_id, {}, std::move(json), false, {}, 0, 0};
    const std::string_view text = entry.json;
    entry.is_string = !as_text && text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (entry.is_string) {
        entry.starts = string_part_starts(text.substr(1, text.size() - 2), part_size_);
        for (auto& start : entry.starts) start += 1;
        entry.end = text.size() - 1;
    } else {
        entry.starts = part_starts(text, part_size_);
        entry.end = text.size();
    }
    const std::size_t parts = entry.starts.size();
    const bool is_string = entry.is_string;
    std::string token;
    {
        std::list<Kept> dropped;  // let go of after the lock
        std::lock_guard lock(mutex_);
        token = "reply-" + std::to_string(++next_);
        entry.token = token;
        kept_.push_back(std::move(entry));
        while (kept_.size() > kept_limit) dropped.splice(dropped.end(), kept_, kept_.begin());
    }
    Json described = Json::object();
    described["token"] = token;
    described["parts"] = parts;
    described["string"] = is_string;
    Json reply = Json::object();
    reply[std::string(kept_reply_key)] = std::move(described);
    return reply.dump();
}

std::optional<std::string> ReplyParts::part(std::uint64_t window_id, std::string_view token, std::size_t index) {
    std::list<Kept> finished;  // let go of after the lock
    std::string piece;
    bool is_string = false;
    {
        std::lock_guard lock(mutex_);
        auto found = kept_.begin();
        while (found != kept_.end() && !(found->window_id == window_id && found->token == token)) ++found;
        if (found == kept_.end() || index >= found->starts.size()) return std::nullopt;
        const std::size_t begin = found->starts[index];
        const std::size_t end = index + 1 < found->starts.size() ? found->starts[index + 1] : found->end;
        is_string = found->is_string;
        if (is_string) {
            piece.reserve(end - begin + 2);
            piece += '"';
            piece.append(found->json, begin, end - begin);
            piece += '"';
        } else {
            piece.assign(found->json, begin, end - begin);
        }
        // The page reads the parts in order: the last one read, the reply is done with.
        found->read = std::max(found->read, index + 1);
        if (found->read == found->starts.size()) finished.splice(finished.end(), kept_, found);
    }
    if (is_string) return piece;
    return Json(std::move(piece)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void ReplyParts::forget_window(std::uint64_t window_id) {
    std::list<Kept> dropped;
    std::lock_guard lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end();) {
        auto next = std::next(it);
        if (it->window_id == window_id) dropped.splice(dropped.end(), kept_, it);
        it = next;
    }
}

}  // namespace quorvane::framework
