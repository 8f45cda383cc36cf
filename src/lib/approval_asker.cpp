/*
 * Installs the callback that answers each program approval question. Under automation the
 * environment is read afresh per question, the answer file ahead of the plain variable; an empty
 * result hands the question to the native dialog.
 */
#include "lib/approval_asker.hpp"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/approval_dialog.hpp"
#include "platform/bounded_file.hpp"
#include "platform/program_approval.hpp"

namespace quorvane::lib {
namespace {

constexpr const char* answer_variable = "QUORVANE_E2E_APPROVAL_ANSWER";
constexpr const char* answer_file_variable = "QUORVANE_E2E_APPROVAL_ANSWER_FILE";

// Strips the end only: "allow\r\n" matches "allow", while " allow" does not and so refuses.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::optional<bool> automation_answer() {
    // An empty file name counts as unset. Once a file is named its outcome is final: a failed read
    // gives false, not nullopt.
    if (const char* file = std::getenv(answer_file_variable); file && *file) {
        auto read = platform::read_file_up_to(file, 64);
        return read.ok() && trimmed(read.bytes) == "allow";
    }
    if (const char* answer = std::getenv(answer_variable)) return trimmed(answer) == "allow";
    return std::nullopt;
}

}  // namespace

void install_approval_asker(bool automation) {
    platform::set_approval_asker([automation](const platform::ProgramToApprove& program) {
        if (automation)
            if (auto answer = automation_answer()) return *answer;
        return platform::ask_in_approval_dialog(program);
    });
}

}  // namespace quorvane::lib
