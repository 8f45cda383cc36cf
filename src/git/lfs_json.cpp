/*
 * Turns the JSON text of Git LFS lock listings into LfsLock records, or throws
 * std::invalid_argument with the reason. The text goes through parse_json_strict first; then the
 * arrays are read lock by lock, and each field's type is checked before it is copied out. One
 * malformed lock fails the whole listing, so callers get no partial result. Both listing parsers
 * share this path and differ in how they set is_mine.
 */
#include "git/lfs_json.hpp"

#include <set>
#include <stdexcept>

#include "git/text.hpp"

namespace quorvane::git {
namespace {

struct DuplicateKey : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

const Json* member(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::string required_text(const Json& object, const char* key, std::size_t index) {
    const Json* value = member(object, key);
    if (!value) throw std::invalid_argument("lock " + std::to_string(index) + ": missing field `" + key + "`");
    if (!value->is_string())
        throw std::invalid_argument("lock " + std::to_string(index) + ": `" + key + "` must be a string");
    return value->get<std::string>();
}

LfsLock read_lock(const Json& raw, std::size_t index) {
    if (!raw.is_object()) throw std::invalid_argument("lock " + std::to_string(index) + " is not an object");
    LfsLock lock;
    lock.id = required_text(raw, "id", index);
    lock.path = required_text(raw, "path", index);
    // An absent or null owner leaves the field unset, but an owner that is given must carry a
    // name.
    if (const Json* owner = member(raw, "owner"); owner && !owner->is_null()) {
        if (!owner->is_object())
            throw std::invalid_argument("lock " + std::to_string(index) + ": `owner` must be an object or null");
        lock.owner = required_text(*owner, "name", index);
    }
    if (const Json* at = member(raw, "locked_at"); at && !at->is_null()) {
        if (!at->is_string())
            throw std::invalid_argument("lock " + std::to_string(index) + ": `locked_at` must be a string or null");
        lock.locked_at = at->get<std::string>();
    }
    return lock;
}

std::vector<LfsLock> read_lock_array(const Json& array, const char* what) {
    if (!array.is_array()) throw std::invalid_argument(std::string(what) + " is not an array");
    std::vector<LfsLock> locks;
    locks.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) locks.push_back(read_lock(array[i], i));
    return locks;
}

}  // namespace

Json parse_json_strict(std::string_view text) {
    std::vector<std::set<std::string>> open_objects;
    // One set of seen keys per open object, innermost last, so a key may recur at another depth:
    // {"id":"1","owner":{"id":"2"}} passes, while {"id":"1","id":"2"} throws at the second id.
    // Keys arrive only inside an object, so back() has a set to look in.
    Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open_objects.emplace_back();
                break;
            case Json::parse_event_t::key:
                if (!open_objects.back().insert(parsed.get<std::string>()).second)
                    throw DuplicateKey("duplicate key `" + parsed.get<std::string>() + "`");
                break;
            case Json::parse_event_t::object_end:
                open_objects.pop_back();
                break;
            default:
                break;
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const DuplicateKey&) {
        throw;
    } catch (const nlohmann::json::exception& error) {
        // Drops the library's own prefix: "[json.exception.parse_error.101] parse error" becomes
        // "parse error".
        std::string reason = error.what();
        if (auto close = reason.find("] "); reason.starts_with("[json.exception") && close != std::string::npos)
            reason.erase(0, close + 2);
        throw std::invalid_argument(reason);
    }
}

std::vector<LfsLock> parse_lfs_lock_list(std::string_view text, std::string_view user_name) {
    std::vector<LfsLock> locks = read_lock_array(parse_json_strict(text), "the lock listing");
    for (auto& lock : locks) lock.is_mine = lock.owner && !user_name.empty() && *lock.owner == user_name;
    return locks;
}

std::vector<LfsLock> parse_verified_lfs_locks(std::string_view text) {
    Json root = parse_json_strict(text);
    if (!root.is_object()) throw std::invalid_argument("the verified lock listing is not an object");
    std::vector<LfsLock> locks;
    for (const char* side : {"ours", "theirs"}) {
        const Json* list = member(root, side);
        // A side that is absent or null counts as empty. If that leaves listed locks uncovered,
        // lfs_locks keeps its comparison by name.
        if (!list || list->is_null()) continue;
        for (auto& lock : read_lock_array(*list, side)) {
            // Tells "ours" from "theirs" by the first letter.
            lock.is_mine = side[0] == 'o';
            locks.push_back(std::move(lock));
        }
    }
    return locks;
}

}  // namespace quorvane::git
