// Every step that can throw work away, over many random repository shapes: all
// the content git keeps nowhere (edits, staged and partly staged versions,
// untracked and ignored files, links, executable bits, work inside a submodule,
// LFS files) is still somewhere afterwards (on disk, staged, in a commit a ref
// or reflog reaches, in the LFS store), or the step's refusal or its dialog
// named it. A step that loses anything else fails here with the seed's shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "support/content_outside_git.hpp"
#include "support/dispatch_call.hpp"
#include "support/random_repository_shape.hpp"

namespace quorvane::testing {
namespace {

constexpr std::uint32_t seeds_per_step = 10;

struct Before {
    std::set<std::string> tracked;  // paths in HEAD or the index
    std::set<std::string> named;    // what the step's dialog listed
};

struct Step {
    const char* name;
    const char* command;
    ShapeNeeds needs;
    std::function<Json(RandomRepositoryShape&)> args;
    // The pieces the step's dialog says it throws away.
    std::function<bool(const OutsidePiece&, const Before&)> consented = [](const OutsidePiece&, const Before&) { return false; };
};

bool at_or_below(const std::string& path, const std::string& named) {
    return path == named || path.starts_with(named + "/");
}

std::set<std::string> listed(const TempRepo& repo, const std::vector<std::string>& args) {
    std::set<std::string> paths;
    std::string out = repo.git(args);
    for (std::size_t start = 0, end; start < out.size(); start = end + 1) {
        end = out.find('\0', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) paths.insert(out.substr(start, end - start));
    }
    return paths;
}

const std::vector<Step>& steps() {
    auto at = [](RandomRepositoryShape& s, Json extra) {
        Json args{{"path", s.repo.path()}};
        args.update(extra);
        return args;
    };
    auto tracked_path = [](const OutsidePiece& p, const Before& b) { return b.tracked.contains(p.path); };
    auto named_path = [](const OutsidePiece& p, const Before& b) {
        for (const auto& named : b.named)
            if (at_or_below(p.path, named)) return true;
        return false;
    };
    auto a_change = [](RandomRepositoryShape& s) -> std::string { return s.changed.empty() ? "a.txt" : s.pick(s.changed); };
    static const std::vector<Step> all = {
        {"hard reset", "reset_to_commit", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.base, s.other_tip, s.main_tip})}, {"mode", "hard"}}); },
         tracked_path},
        {"mixed reset", "reset_to_commit", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.base, s.other_tip})}, {"mode", "mixed"}}); }},
        {"soft reset", "reset_to_commit", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.base, s.other_tip})}, {"mode", "soft"}}); }},
        {"checkout", "checkout_branch", {}, [=](auto& s) { return at(s, {{"branchName", "other"}}); }},
        {"detached checkout", "checkout_commit", {}, [=](auto& s) { return at(s, {{"commitHash", s.base}}); }},
        {"new branch checkout", "create_branch", {},
         [=](auto& s) { return at(s, {{"branchName", "fresh"}, {"fromBranch", "other"}, {"checkout", true}}); }},
        {"merge", "merge_branch", {}, [=](auto& s) { return at(s, {{"branchName", "other"}}); }},
        {"pull", "git_pull", {}, [=](auto& s) { return at(s, {{"mode", s.pick({"merge", "rebase"})}}); }},
        {"cherry-pick", "cherry_pick", {},
         [=](auto& s) { return at(s, {{"commitHash", s.pick({s.other_first, s.other_tip})}, {"mainline", nullptr}}); }},
        {"revert", "revert_commit", {}, [=](auto& s) { return at(s, {{"commitHash", s.main_tip}, {"mainline", nullptr}}); }},
        {"rebase", "rebase_branch", {}, [=](auto& s) { return at(s, {{"ontoBranch", "other"}}); }},
        {"stash push", "stash_changes", {},
         [=](auto& s) { return at(s, {{"message", nullptr}, {"includeUntracked", s.chance(50)}}); }},
        {"stash of a file", "stash_file", {}, [=](auto& s) { return at(s, {{"filePath", a_change(s)}}); }},
        {"stash pop", "pop_stash", {.stash = true},
         [=](auto& s) { return at(s, {{"index", 0}, {"expectedHash", s.repo.rev("stash@{0}")}}); }},
        {"stash apply", "apply_stash", {.stash = true},
         [=](auto& s) { return at(s, {{"index", 0}, {"expectedHash", s.repo.rev("stash@{0}")}}); }},
        {"discard of a file", "discard_file_changes", {}, [=](auto& s) { return at(s, {{"filePath", a_change(s)}}); },
         named_path},
        {"discard of a hunk", "discard_hunk", {},
         [=](auto& s) {
             return at(s, {{"filePath", a_change(s)}, {"hunkIndex", 0}, {"expectedHeader", nullptr}, {"expectedLines", nullptr}});
         },
         [=](const OutsidePiece& p, const Before& b) { return p.place == "working tree" && named_path(p, b); }},
        {"discard of everything", "discard_all_changes", {}, [=](auto& s) { return at(s, Json::object()); },
         [=](const OutsidePiece& p, const Before& b) { return p.place == "working tree" && tracked_path(p, b); }},
        {"merge abort", "abort_merge", {.stopped_merge = true},
         [=](auto& s) { return at(s, {{"dropping", call_ok("list_merge_abort_would_drop", at(s, Json::object()))}}); },
         named_path},
        {"rebase abort", "abort_rebase", {.stopped_rebase = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"cherry-pick abort", "abort_cherry_pick", {.stopped_cherry_pick = true}, [=](auto& s) { return at(s, Json::object()); }},
        {"amend", "amend_commit", {},
         [=](auto& s) { return at(s, {{"message", "Amended"}, {"expectedHead", s.repo.rev("HEAD")}}); }},
        {"branch delete", "delete_branch", {}, [=](auto& s) { return at(s, {{"branchName", "other"}, {"force", true}}); }},
        {"tag delete", "delete_tag", {}, [=](auto& s) { return at(s, {{"tagName", "v1"}, {"deleteRemote", false}}); }},
    };
    return all;
}

class NothingLost : public ::testing::TestWithParam<std::size_t> {};

TEST_P(NothingLost, WhatGitKeepsNowhereIsKeptOrNamed) {
    const Step& step = steps().at(GetParam());
    for (std::uint32_t seed = 1; seed <= seeds_per_step; ++seed) {
        RandomRepositoryShape shape(seed * 7919 + static_cast<std::uint32_t>(GetParam()), step.needs);
        Json args = step.args(shape);
        Before before;
        before.tracked = listed(shape.repo, {"ls-files", "-z"});
        before.tracked.merge(listed(shape.repo, {"ls-tree", "-r", "-z", "--name-only", "HEAD"}));
        if (args.contains("filePath")) before.named.insert(args["filePath"].get<std::string>());
        if (args.contains("dropping"))
            for (const auto& path : args["dropping"]) before.named.insert(path.get<std::string>());
        const ContentOutsideGit kept_nowhere = content_outside_git(shape.repo.path());

        CommandReply reply = call_command(step.command, args);

        const ContentOutsideGit now = content_outside_git(shape.repo.path());
        for (const auto& piece : lost_between(kept_nowhere, now)) {
            if (step.consented(piece, before)) continue;
            if (!reply.ok && reply.error().find(piece.path) != std::string::npos) continue;
            ADD_FAILURE() << step.name << " lost " << piece.place << " " << piece.path << " (" << piece.mode << " "
                          << piece.blob << ")\nshape:\n" << shape.described << "reply: " << reply;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, NothingLost, ::testing::Range<std::size_t>(0, steps().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             for (char c : std::string(steps().at(info.param).name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace quorvane::testing
