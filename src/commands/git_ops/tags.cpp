// Tags: list, create, delete (locally and on origin), push.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "git/tag.hpp"

namespace quorvane::commands {

std::vector<Tag> list_tags(std::string path) {
    require_repository(path);
    return take(git::list_tags(path));
}

void create_tag(std::string path, std::string tag_name, std::optional<std::string> commit_hash,
                std::optional<std::string> message) {
    require_repository(path);
    require(git::create_tag(path, tag_name, commit_hash, message));
}

void delete_tag(std::string path, std::string tag_name, bool delete_remote) {
    require_repository(path);
    require(git::delete_tag(path, tag_name, delete_remote));
}

void push_tag(std::string path, std::string tag_name, std::optional<std::string> remote) {
    require_repository(path);
    require(git::push_tag(path, tag_name, remote));
}

}  // namespace quorvane::commands
