/*
 * Checks how the avatar service address is taken from the page's saved settings, first from bare
 * text and then through the settings file on disk. Only a text under state.avatarServiceUrl
 * counts; the other documents tried here give the default address.
 */
#include "commands/settings/avatar_service_setting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/settings/settings_files.hpp"
#include "platform/desktop_test_env.hpp"

namespace quorvane::commands {
namespace {

const std::string fallback(default_avatar_service);

TEST(AvatarServiceSetting, TheSavedTextOrTheDefault) {
    struct Case {
        const char* document;
        std::string address;
    };
    // An empty saved text is a choice of its own and comes back empty, while a number, a text in
    // place of state or the key at the top level gives the default.
    const Case cases[] = {
        {R"({"state":{"avatarServiceUrl":"https://pictures.example.org/"},"version":3})", "https://pictures.example.org/"},
        {R"({"state":{"avatarServiceUrl":""},"version":3})", ""},
        {R"({"state":{"theme":"dark"},"version":1})", fallback},
        {R"({"state":{"avatarServiceUrl":42}})", fallback},
        {R"({"state":"avatarServiceUrl"})", fallback},
        {R"({"avatarServiceUrl":"https://elsewhere.example/"})", fallback},
        {"not json", fallback},
        {"", fallback},
    };
    for (const auto& c : cases) EXPECT_EQ(avatar_service_in_settings(c.document), c.address) << c.document;
}

class StoredAvatarService : public testing::DesktopTest {
protected:
    std::filesystem::path file() const { return config / "com.quorvane.app" / "quorvane-settings.json"; }
};

TEST_F(StoredAvatarService, ReadsTheSettingsFileAndFallsBackWhenItIsMissingOrNoFile) {
    EXPECT_EQ(stored_avatar_service(), fallback);
    write_settings_file(page_settings_store, R"({"state":{"avatarServiceUrl":"https://faces.example.net"},"version":3})", std::nullopt, std::nullopt);
    EXPECT_EQ(stored_avatar_service(), "https://faces.example.net");
    std::filesystem::remove(file());
    // A folder under the file's name makes the read fail rather than find nothing, and that ends
    // in the default too.
    std::filesystem::create_directory(file());
    EXPECT_EQ(stored_avatar_service(), fallback);
}

}  // namespace
}  // namespace quorvane::commands
