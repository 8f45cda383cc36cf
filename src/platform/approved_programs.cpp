#include "platform/approved_programs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/bounded_file.hpp"
#include "platform/known_folders.hpp"
#include "platform/replace_file.hpp"

namespace quorvane::platform {
namespace {

constexpr std::uint64_t longest_approvals_file = 256 * 1024;
constexpr std::size_t most_approvals = 64;

std::mutex file_mutex;

// The approvals, when the file is a small regular file of this user that no
// one else may read or write; anything else approves nothing. A file someone
// else could have written is reported, once per kind of problem it shows.
nlohmann::json read_approvals() {
    const auto path = approved_programs_path();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nlohmann::json::array();
    struct stat info {};
    const bool looked = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!looked || !S_ISREG(info.st_mode)) return nlohmann::json::array();
    if (info.st_uid != ::geteuid() || (info.st_mode & 0077) != 0) {
        std::fprintf(stderr, "The approved programs in %s are not trusted: the file is %s\n", path.c_str(),
                     info.st_uid != ::geteuid() ? "another user's" : "open to other users");
        return nlohmann::json::array();
    }
    auto read = read_file_up_to(path, longest_approvals_file, false);
    if (!read.ok() || read.truncated) return nlohmann::json::array();
    auto document = nlohmann::json::parse(read.bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return nlohmann::json::array();
    auto approved = document.find("approved");
    if (approved == document.end() || !approved->is_array()) return nlohmann::json::array();
    return *approved;
}

nlohmann::json identity_json(const FileIdentity& identity) {
    return {{"device", identity.device},      {"inode", identity.inode},
            {"size", identity.size},          {"modifiedNs", identity.modified_ns},
            {"changedNs", identity.changed_ns}};
}

bool same_program(const nlohmann::json& entry, const ProgramToApprove& program) {
    if (!entry.is_object()) return false;
    auto identity = entry.find("identity");
    return entry.value("command", std::string()) == program.command &&
           entry.value("realPath", std::string()) == program.real_path && identity != entry.end() &&
           *identity == identity_json(program.identity);
}

}  // namespace

std::filesystem::path approved_programs_path() { return application_folder() / approved_programs_file_name; }

bool is_program_approved(const ProgramToApprove& program) {
    std::lock_guard lock(file_mutex);
    try {
        for (const auto& entry : read_approvals())
            if (same_program(entry, program)) return true;
    } catch (const std::exception&) {
    }
    return false;
}

bool remember_program_approval(const ProgramToApprove& program) {
    std::lock_guard lock(file_mutex);
    try {
        auto approved = read_approvals();
        for (const auto& entry : approved)
            if (same_program(entry, program)) return true;
        // An earlier approval of this command was for another file: the new one takes its place.
        for (auto entry = approved.begin(); entry != approved.end();)
            entry = entry->is_object() && entry->value("command", std::string()) == program.command
                        ? approved.erase(entry)
                        : entry + 1;
        // The newest approvals are kept; an old one is asked for again.
        while (approved.size() >= most_approvals) approved.erase(approved.begin());
        approved.push_back(
            {{"command", program.command}, {"realPath", program.real_path}, {"identity", identity_json(program.identity)}});
        const auto folder = application_folder();
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        // Written as a new file of this user, owner-only, whoever wrote the one it replaces.
        ReplaceFileOptions options;
        options.new_file_mode = 0600;
        options.clear_bits = 07177;
        return replace_file_contents(approved_programs_path(), nlohmann::json{{"approved", approved}}.dump(2) + "\n", options)
            .ok();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quorvane::platform
