/*
 * Walks the text line by line and remembers how far a conflict has been seen, answering true as
 * soon as an opening marker, a separator and a closing marker have come in that order.
 */
#include "git/conflict_markers.hpp"

namespace quorvane::git {

bool holds_conflict_markers(std::string_view text) {
    enum class Seen { nothing, ours, separator } seen = Seen::nothing;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with("<<<<<<< ") || line == "<<<<<<<") {
            // An opening marker starts over from whatever was seen, so a separator before it no
            // longer counts.
            seen = Seen::ours;
        } else if (seen == Seen::ours && line == "=======") {
            seen = Seen::separator;
        } else if (seen == Seen::separator && (line.starts_with(">>>>>>> ") || line == ">>>>>>>")) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace quorvane::git
