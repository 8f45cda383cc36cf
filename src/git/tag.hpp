#pragma once
// Tags: list (newest version first), create (lightweight or annotated), delete
// (locally and on origin), push.
#include <optional>
#include <string>
#include <vector>

#include "git/field_table.hpp"
#include "git/network.hpp"
#include "git/records.hpp"
#include "git/result.hpp"

namespace quorvane::git {

struct Tag {
    std::string name;
    std::string hash;
    std::optional<std::string> date;
    std::optional<std::string> message;
};

// The listing's fields: short name, short id, creator date, subject; name and id required.
extern const FieldTable<Tag> tag_list_table;

Result<std::vector<Tag>> list_tags(const std::string& repo);
// Without a message (or with a blank one) the tag is lightweight; the target
// defaults to HEAD. Refuses a name git does not accept, "HEAD" and "@", and an existing tag.
Status create_tag(const std::string& repo, const std::string& tag_name, const std::optional<std::string>& commit_hash,
                  const std::optional<std::string>& message);
// With `delete_remote`, also from origin; a remote failure says the local tag is gone.
// Returns the object the tag named (an annotated tag's own object), which restore_tag puts back.
Result<std::string> delete_tag(const std::string& repo, const std::string& tag_name, bool delete_remote,
                               const NetworkControl& control = {});
// The tag `tag_name` again at `object`, refused when a tag of that name exists by now.
Status restore_tag(const std::string& repo, const std::string& tag_name, const std::string& object);
Status push_tag(const std::string& repo, const std::string& tag_name, const std::optional<std::string>& remote,
                const NetworkControl& control = {});

}  // namespace quorvane::git
