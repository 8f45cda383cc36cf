#include "platform/approved_programs.hpp"

#include <sys/stat.h>

#include <cerrno>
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

nlohmann::json read_approvals() {
    auto read = read_file_up_to(approved_programs_path(), longest_approvals_file, false);
    if (!read.ok() || read.truncated) return nlohmann::json::array();
    auto document = nlohmann::json::parse(read.bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return nlohmann::json::array();
    auto approved = document.find("approved");
    if (approved == document.end() || !approved->is_array()) return nlohmann::json::array();
    return *approved;
}

bool same_program(const nlohmann::json& entry, const ProgramToApprove& program) {
    return entry.is_object() && entry.value("command", std::string()) == program.command &&
           entry.value("realPath", std::string()) == program.real_path;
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
        // The newest approvals are kept; an old one is asked for again.
        while (approved.size() >= most_approvals) approved.erase(approved.begin());
        approved.push_back({{"command", program.command}, {"realPath", program.real_path}});
        const auto folder = application_folder();
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        ReplaceFileOptions options;
        options.new_file_mode = 0600;
        options.clear_bits = 0077;
        return replace_file_contents(approved_programs_path(), nlohmann::json{{"approved", approved}}.dump(2) + "\n", options)
            .ok();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quorvane::platform
