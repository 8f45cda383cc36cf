#include "framework/font_lists.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quorvane::framework {
namespace {

bool drawable(std::string_view family) {
    static const std::set<std::string, std::less<>> installed = {"DejaVu Sans", "sans-serif", "system-ui", "A, B"};
    return installed.contains(family);
}

TEST(FontLists, EveryFontFamilyPropertyKeepsOnlyDrawableFamiliesAsWritten) {
    struct Case {
        std::string css, served;
    } cases[] = {
        {":root { --font-family-ui: Inter, system-ui, \"Segoe UI\", sans-serif; }",
         ":root { --font-family-ui: system-ui, sans-serif; }"},
        {":root{--font-family-ui:Inter,'DejaVu Sans',sans-serif;--font-family-ui-rtl:\"Segoe UI\", Tahoma, system-ui}",
         ":root{--font-family-ui: 'DejaVu Sans', sans-serif;--font-family-ui-rtl: system-ui}"},
        // A quoted name may hold a comma.
        {"--font-family-x: \"A, B\", Inter;", "--font-family-x: \"A, B\";"},
        // Nothing drawable: the list stays whole, so the property is never emptied.
        {"--font-family-x: Inter, Roboto;", "--font-family-x: Inter, Roboto;"},
        // Other properties, and a declaration without its end, are left alone.
        {"body { font-family: Inter, sans-serif; --font-code: Inter, monospace; }",
         "body { font-family: Inter, sans-serif; --font-code: Inter, monospace; }"},
        {"--font-family-x: Inter, sans-serif", "--font-family-x: Inter, sans-serif"},
    };
    for (const auto& c : cases) EXPECT_EQ(without_undrawable_families(c.css, drawable), c.served) << c.css;
}

}  // namespace
}  // namespace quorvane::framework
