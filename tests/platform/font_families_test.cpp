/*
 * Checks which font family names FontFamilies reports as drawable, using a private fontconfig file
 * in place of the machine's own configuration. The helper writes that file into a temporary folder
 * and returns its path, from which each FontFamilies object is loaded.
 */
#include "platform/font_families.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/git_fixture.hpp"

namespace quorvane::platform {
namespace {

// A configuration with only the DejaVu fonts, one name bound strongly to DejaVu
// Serif (as metric aliases are) and one only suggesting it.
std::string dejavu_config() {
    // The cache goes into the same temporary folder, so the run does not depend on an existing
    // font cache.
    const auto dir = testing::make_temp_dir("fontconfig");
    const auto path = dir / "fonts.conf";
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                        << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n"
                        << "  <alias binding=\"same\"><family>Strong Alias</family>"
                           "<prefer><family>DejaVu Serif</family></prefer></alias>\n"
                           "  <alias><family>Weak Alias</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
                           "</fontconfig>\n";
    return path.string();
}

TEST(FontFamilies, NamedFamiliesCountOnlyWithTheirOwnOrAStronglyBoundFont) {
    // Without this font the expected true results would fail for a reason unrelated to the
    // matching rules.
    ASSERT_TRUE(std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    const auto families = FontFamilies::from_config_file(dejavu_config());
    struct Case {
        const char* family;
        bool drawable;
    } cases[] = {
        {"DejaVu Serif", true}, {"dejavu serif", true}, {"Strong Alias", true}, {"Weak Alias", false},
        {"Inter", false},       {"Segoe UI", false},    {"sans-serif", true},   {"System-UI", true},
    };
    // Both aliases lead to DejaVu Serif, yet only the strong one counts. Case is ignored, and
    // generic names such as sans-serif count although the file does not define them.
    for (const auto& c : cases) EXPECT_EQ(families.drawable(c.family), c.drawable) << c.family;
}

TEST(FontFamilies, AConfigurationThatCannotBeLoadedRefusesNoFamily) {
    const auto families = FontFamilies::from_config_file((testing::make_temp_dir("nofonts") / "missing.conf").string());
    EXPECT_TRUE(families.drawable("Inter"));
}

}  // namespace
}  // namespace quorvane::platform
