/*
 * Turns the text of git listings into records, line by line, copying each kept field into its own
 * string so that no record points into the output. Most readers stand alone and hold no state
 * between calls. Submodules take three steps: the status lines and the .gitmodules settings are
 * read separately, then describe_submodule joins them by path. Where a count cannot be read it
 * becomes 0, and optional fields that are empty stay absent.
 */
#include "commands/git_ops/parsers.hpp"

#include "commands/git_ops/text.hpp"

namespace quorvane::commands::git_ops {

// Index 2 gives "stash@{2}", the same form parse_stash_list takes its index from.
std::string stash_selector(std::uint32_t index) { return "stash@{" + std::to_string(index) + "}"; }

// The first two bars and the last one bound the fields, so the subject between them may hold bars
// itself: "stash@{1}|ab12|On main: a|b|DATE" gives the message "a|b".
std::vector<StashEntry> parse_stash_list(std::string_view output) {
    std::vector<StashEntry> entries;
    for (std::string_view line : split_lines(output)) {
        std::size_t first = line.find('|');
        std::size_t second = first == line.npos ? line.npos : line.find('|', first + 1);
        std::size_t last = line.rfind('|');
        // Three separate bars are needed: with two, the last is also the second, and with fewer
        // there is no second.
        if (second == line.npos || last <= second) continue;
        StashEntry entry;
        std::string_view selector = line.substr(0, first);
        if (auto open = selector.find('{'); open != selector.npos) {
            if (auto close = selector.find('}', open + 1); close != selector.npos)
                entry.index = parse_u32(selector.substr(open + 1, close - open - 1)).value_or(0);
        }
        entry.hash = std::string(line.substr(first + 1, second - first - 1));
        std::string_view subject = line.substr(second + 1, last - second - 1);
        entry.date = std::string(line.substr(last + 1));
        // Git starts a stash subject with "On " when the user gave a message and with "WIP on "
        // when not.
        std::string_view lead;
        if (subject.starts_with("On "))
            lead = "On ";
        else if (subject.starts_with("WIP on "))
            lead = "WIP on ";
        // A subject with neither lead is kept whole as the message, and the branch stays empty.
        if (lead.empty()) {
            entry.message = std::string(subject);
        } else if (auto colon = subject.find(": "); colon != subject.npos) {
            // In "WIP on main: ab12 Fix" the lead is 7 long and the colon is at 11, so the branch
            // is the 4 characters "main" and the message "ab12 Fix". Branch names cannot hold a
            // colon, so the first one ends the name.
            entry.branch = std::string(subject.substr(lead.size(), colon - lead.size()));
            entry.message = std::string(subject.substr(colon + 2));
        } else {
            entry.branch = std::string(subject.substr(lead.size()));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Needs full ref names: the prefix is what tells a local branch "origin/main" from the remote one
// of that name.
std::vector<Branch> parse_branch_refs(std::string_view output, std::string_view current_branch) {
    std::vector<Branch> branches;
    for (std::string_view raw : split_lines(output)) {
        std::string_view line = trim(raw);
        Branch branch;
        if (line.starts_with("refs/heads/")) {
            branch.name = std::string(line.substr(11));
        } else if (line.starts_with("refs/remotes/")) {
            // Only the 13 characters of the prefix go; the remote's name stays, as in
            // "origin/main".
            branch.name = std::string(line.substr(13));
            branch.is_remote = true;
        } else {
            continue;
        }
        // refs/remotes/origin/HEAD points at the remote's default branch and is not a branch to
        // list.
        if (branch.name == "HEAD" || std::string_view(branch.name).ends_with("/HEAD")) continue;
        // The name alone is not enough, as a remote branch may be spelled like the current local
        // one.
        branch.is_current = !branch.is_remote && branch.name == current_branch;
        branches.push_back(std::move(branch));
    }
    return branches;
}

// Each line holds name, upstream and track text such as "[ahead 2, behind 1]", parted by NUL
// bytes.
std::vector<BranchTracking> parse_branch_tracking(std::string_view output) {
    std::vector<BranchTracking> result;
    for (std::string_view line : split_lines(output)) {
        std::vector<std::string_view> fields = git::split_nul_fields(line);
        if (fields.empty() || fields[0].empty()) continue;
        BranchTracking entry;
        entry.name = std::string(fields[0]);
        if (fields.size() > 1 && !fields[1].empty()) entry.upstream = std::string(fields[1]);
        std::string_view track = fields.size() > 2 ? fields[2] : std::string_view();
        // Track text "[gone]" means the configured upstream no longer exists; it holds no counts,
        // so both stay 0.
        entry.gone = contains(track, "gone");
        while (!track.empty() && (track.front() == '[' || track.front() == ']')) track.remove_prefix(1);
        while (!track.empty() && (track.back() == '[' || track.back() == ']')) track.remove_suffix(1);
        std::size_t pos = 0;
        // For "ahead 2, behind 1" the comma is at 7, so the first piece is "ahead 2" and the next
        // starts at 9. Empty track text makes one pass that matches nothing and then breaks.
        while (pos <= track.size()) {
            std::size_t comma = track.find(", ", pos);
            std::string_view piece = track.substr(pos, comma == track.npos ? track.npos : comma - pos);
            if (piece.starts_with("ahead "))
                entry.ahead = parse_u32(trim(piece.substr(6))).value_or(0);
            else if (piece.starts_with("behind "))
                entry.behind = parse_u32(trim(piece.substr(7))).value_or(0);
            if (comma == track.npos) break;
            pos = comma + 2;
        }
        result.push_back(std::move(entry));
    }
    return result;
}

// The left count is ahead and the right one behind: "3", a tab and "5" give 3 and 5. Without
// exactly one tab both are 0.
AheadBehind parse_left_right_count(std::string_view output) {
    std::string_view text = trim(output);
    std::size_t tab = text.find('\t');
    if (tab == text.npos || text.find('\t', tab + 1) != text.npos) return {};
    return {parse_u32(text.substr(0, tab)).value_or(0), parse_u32(text.substr(tab + 1)).value_or(0)};
}

std::vector<Tag> parse_tag_list(std::string_view output) {
    std::vector<Tag> tags;
    for (std::string_view raw : split_lines(output)) {
        std::string_view line = trim(raw);
        if (line.empty()) continue;
        auto pieces = split_at_most(line, '|', 4);
        // Name and hash are required; date and message may be missing.
        if (pieces.size() < 2) continue;
        Tag tag;
        tag.name = std::string(pieces[0]);
        tag.hash = std::string(pieces[1]);
        if (pieces.size() > 2 && !pieces[2].empty()) tag.date = std::string(pieces[2]);
        if (pieces.size() > 3 && !pieces[3].empty()) tag.message = std::string(pieces[3]);
        tags.push_back(std::move(tag));
    }
    return tags;
}

// The line stays untrimmed until its first character is read, because a leading space is itself a
// state: checked out at the recorded commit.
std::vector<SubmoduleStatusLine> parse_submodule_status(std::string_view output) {
    std::vector<SubmoduleStatusLine> lines;
    for (std::string_view line : split_lines(output)) {
        // Also ensures that line[0] below exists.
        if (trim(line).empty()) continue;
        SubmoduleStatusLine entry;
        entry.state = line[0];
        std::string_view rest = trim(line.substr(1));
        std::size_t space = rest.find(' ');
        if (space == rest.npos) continue;
        entry.commit = std::string(rest.substr(0, space));
        std::string_view path = rest.substr(space + 1);
        // Removes the description git adds after the path, as in "libs/x (v1.0)".
        if (auto paren = path.find(" ("); paren != path.npos) path = path.substr(0, paren);
        entry.path = std::string(path);
        lines.push_back(std::move(entry));
    }
    return lines;
}

// A path line opens an entry, a later url line of the same name completes it, and the next path
// line or the end stores it.
std::map<std::string, SubmoduleConfig> parse_submodule_config(std::string_view output) {
    std::map<std::string, SubmoduleConfig> entries;
    struct Open {
        std::string name, path, url;
    } open;
    auto record = [&] {
        // Before the first path line `open` is empty, so that first call stores nothing. A
        // repeated path replaces the earlier entry.
        if (!open.name.empty() && !open.path.empty()) entries[open.path] = {open.name, open.url};
    };
    for (std::string_view line : split_lines(output)) {
        // Splits at the first equals sign, so a URL may hold more of them.
        std::size_t eq = line.find('=');
        if (eq == line.npos) continue;
        std::string_view key = line.substr(0, eq);
        std::string_view value = line.substr(eq + 1);
        // The name lies between the first and last dot and may hold dots:
        // "submodule.libs/a.b.path" has the name "libs/a.b". A key with a single dot, such as
        // "submodule.recurse", names no submodule.
        std::size_t first_dot = key.find('.');
        std::size_t last_dot = key.rfind('.');
        if (first_dot == key.npos || last_dot == first_dot || key.substr(0, first_dot) != "submodule") continue;
        std::string_view name = key.substr(first_dot + 1, last_dot - first_dot - 1);
        std::string_view property = key.substr(last_dot + 1);
        if (property == "path") {
            record();
            // A new entry starts without a URL: it never inherits the one before it.
            open = {std::string(name), std::string(value), {}};
        } else if (property == "url" && name == open.name) {
            open.url = std::string(value);
        }
    }
    // The last entry has no path line after it to store it.
    record();
    return entries;
}

// The state decides what the commit on the line means: for '-' the one the parent repository
// records, for '+' the one checked out instead.
Submodule describe_submodule(const SubmoduleStatusLine& line, const std::map<std::string, SubmoduleConfig>& config) {
    Submodule s;
    s.path = line.path;
    switch (line.state) {
        case '-':
            s.status = "uninitialized";
            s.expected_commit = line.commit;
            break;
        case '+':
            s.status = "modified";
            s.current_commit = line.commit;
            break;
        case 'U':
            s.status = "conflict";
            s.current_commit = line.commit;
            break;
        default:
            s.status = "initialized";
            s.current_commit = line.commit;
            // Checked out and recorded commits agree here, so one value fills both.
            s.expected_commit = line.commit;
    }
    if (auto found = config.find(line.path); found != config.end()) {
        s.name = found->second.name;
        s.url = found->second.url;
    } else {
        // A path without settings is named by the path itself, and its URL stays empty.
        s.name = line.path;
    }
    return s;
}

}  // namespace quorvane::commands::git_ops
