/*
 * Fills message templates in one left-to-right pass, with the two public lookups choosing the
 * template by the numeric value of their enum.
 */
#include "git/repository_refusal.hpp"

namespace quorvane::git {

std::string filled_template(std::string_view text, std::string_view place, std::string_view other) {
    std::string filled;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find('{', at);
        // A brace that is never closed ends the search, and the rest of the text is copied as it
        // stands.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            filled += text.substr(at);
            break;
        }
        filled += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // Inserted text goes straight to the output and is not scanned again, so a path containing
        // {other} stays literal.
        filled += name == "place" ? place : name == "other" ? other : text.substr(open, close - open + 1);
        at = close + 1;
    }
    return filled;
}

std::string repository_refusal(RepositoryRefusal kind, std::string_view place, std::string_view other) {
    // The enum value is the index, so the table must keep the order of the enumerators.
    return filled_template(repository_refusal_templates.at(static_cast<std::size_t>(kind)), place, other);
}

std::string settings_file_reason(SettingsFileReason kind, std::string_view place) {
    return filled_template(settings_file_reason_templates.at(static_cast<std::size_t>(kind)), place, {});
}

}  // namespace quorvane::git
