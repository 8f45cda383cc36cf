// Tags: list, create, delete (locally and on origin), push.
#include "commands/command_checks.hpp"
#include "commands/git_ops/commands.hpp"
#include "commands/git_ops/network_operation.hpp"
#include "git/tag.hpp"

namespace quorvane::commands {

std::vector<Tag> list_tags(std::string path) {
    require_repository(path);
    return take(git::list_tags(path));
}

// Absent commit and message stay absent on the way to git::create_tag; nothing is put in their
// place here.
void create_tag(std::string path, std::string tag_name, std::optional<std::string> commit_hash,
                std::optional<std::string> message) {
    require_repository(path);
    require(git::create_tag(path, tag_name, commit_hash, message));
}

// The operation is set up even when `delete_remote` is false, so a purely local delete also takes
// an id and closes its channel at the end.
std::string delete_tag(std::string path, std::string tag_name, bool delete_remote, std::optional<EventChannel> on_progress,
                       std::optional<std::string> operation_id, std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    return take(git::delete_tag(path, tag_name, delete_remote, operation.control()));
}

// `object` is passed as the caller gives it, with no lookup of the tag name here.
void restore_tag(std::string path, std::string tag_name, std::string object) {
    require_repository(path);
    require(git::restore_tag(path, tag_name, object));
}

// The repository check comes first, so a refused path never registers an operation id.
void push_tag(std::string path, std::string tag_name, std::optional<std::string> remote,
              std::optional<EventChannel> on_progress, std::optional<std::string> operation_id,
              std::optional<std::uint32_t> silence_seconds) {
    require_repository(path);
    NetworkOperation operation(std::move(on_progress), std::move(operation_id), silence_seconds);
    require(git::push_tag(path, tag_name, remote, operation.control()));
}

}  // namespace quorvane::commands
