/*
 * Checks that repository_refusal puts the names it is given into the sentence chosen by the kind,
 * and does not expand braces inside those names.
 */
#include "git/repository_refusal.hpp"

#include <gtest/gtest.h>

namespace quorvane::git {
namespace {

TEST(RepositoryRefusal, FillsThePlacesAndKeepsWhatThePlacesHoldAsItStands) {
    EXPECT_EQ(repository_refusal(RepositoryRefusal::link_outside_git_folder, "/r/.git/refs", "/elsewhere"),
              "'/r/.git/refs' is a link to '/elsewhere', outside its git folder");
    EXPECT_EQ(repository_refusal(RepositoryRefusal::git_file_names_no_folder),
              "This folder's .git file does not name a git folder");
    // A place that looks like a template's place is a name like any other.
    EXPECT_EQ(repository_refusal(RepositoryRefusal::history_from_another_repository, "/a/{other}", "/b/{place}"),
              "The git folder '/a/{other}' takes its history from '/b/{place}', a repository it is not part of");
    // Each index is cast to a kind, so the loop covers every template in the table. "P" and "O"
    // hold no brace, so one in the text means a place was left unfilled.
    for (std::size_t kind = 0; kind < repository_refusal_templates.size(); ++kind) {
        const std::string text = repository_refusal(static_cast<RepositoryRefusal>(kind), "P", "O");
        EXPECT_EQ(text.find('{'), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace quorvane::git
