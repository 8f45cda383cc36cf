/*
 * Checks what the program's windows may do and what they start with: which labels a pattern
 * covers, which commands the window capability grants, how a content security policy is rendered,
 * and what app_context supplies. The tests share no state; each builds its own access list or
 * configuration.
 */
#include "framework/access_control.hpp"

#include <gtest/gtest.h>

#include "app/app_context.hpp"
#include "framework/content_security_policy.hpp"

namespace quorvane::framework {
namespace {

// A pattern must cover the whole label, so "main" takes neither "main2" nor "mai". A star takes a
// run of characters, even an empty one: in "a*b*c" against "aXXbYYc" the stars take XX and YY, and
// without the closing c the match fails.
TEST(AccessControl, WindowLabelPatterns) {
    struct Case {
        const char* pattern;
        const char* label;
        bool matches;
    };
    const Case cases[] = {
        {"main", "main", true},          {"main", "main2", false},
        {"main", "mai", false},          {"blueprint-diff-*", "blueprint-diff-", true},
        {"blueprint-diff-*", "blueprint-diff-a1b2", true}, {"blueprint-diff-*", "blueprint-dif", false},
        {"blueprint-diff-*", "xblueprint-diff-1", false},  {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
    };
    for (const auto& c : cases) EXPECT_EQ(label_matches(c.pattern, c.label), c.matches) << c.pattern << " " << c.label;
}

TEST(AccessControl, TheWindowCapability) {
    AccessControl acl = app::window_capability();
    EXPECT_EQ(acl.size(), 101u);
    // The second label leaves the star nothing to match; the third shows that it also runs across
    // a slash and a dot.
    for (const char* window : {"main", "blueprint-diff-", "blueprint-diff-Content/Hero.uasset"}) {
        for (const char* command : {"plugin:app|version", "plugin:dialog|open", "plugin:dialog|save",
                                    "plugin:dialog|message", "plugin:shell|open", "plugin:updater|check",
                                    "plugin:updater|download_and_install", "plugin:process|restart",
                                    "plugin:window|set_focus", "plugin:window|set_close_warning",
                                    "plugin:webview|create_webview_window"}) {
            EXPECT_EQ(acl.check(command, window, true), std::nullopt) << window << " " << command;
        }
    }
    struct Refusal {
        const char* command;
        const char* window;
        bool local;
    };
    // "plugin:app|version" is granted to a local main window, so its two rows each change one
    // thing, the label or the local flag. The remaining rows name commands outside the list or a
    // label no pattern covers.
    const Refusal refusals[] = {
        {"plugin:dialog|confirm", "main", true},  {"plugin:dialog|ask", "main", true},
        {"plugin:shell|execute", "main", true},   {"plugin:shell|spawn", "blueprint-diff-x", true},
        {"plugin:shell|kill", "main", true},      {"plugin:app|version", "settings", true},
        {"plugin:app|version", "main", false},    {"plugin:dialog|open", "automation-2", true},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(acl.check(r.command, r.window, r.local), "Command " + std::string(r.command) + " not allowed by ACL");
}

TEST(ContentSecurityPolicy, TheProgramsPolicyInOrder) {
    auto config = app::app_context("https://www.gravatar.com/");
    // The third argument holds style nonces, which land after the sources style-src already has.
    // The image sources carry the address given to app_context without its trailing slash.
    EXPECT_EQ(render_policy(config.csp, {}, {"7"}, {}),
              "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-7'; "
              "img-src 'self' data: blob: asset: quorvane://localhost https://www.gravatar.com; font-src 'self' data:; "
              "media-src 'self' data: asset: quorvane://localhost; connect-src 'self' ipc: quorvane://localhost https:; "
              "worker-src 'self' blob:; object-src 'none'; base-uri 'self'; form-action 'self'; frame-src 'self'; "
              "frame-ancestors 'none'");
    // With no script-src to extend, one is started from 'self', not from the 'none' of
    // default-src; nonces come before hashes.
    EXPECT_EQ(render_policy({{"default-src", {"'none'"}}}, {"1"}, {}, {"sha256-abc"}),
              "default-src 'none'; script-src 'self' 'nonce-1' 'sha256-abc'");
}

TEST(AppContext, TheMainWindowAndIdentity) {
    auto config = app::app_context("https://www.gravatar.com/");
    ASSERT_EQ(config.windows.size(), 1u);
    const auto& main = config.windows.front();
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.title, "Quorvane - AI Code Review");
    EXPECT_EQ(main.width, 1400);
    EXPECT_EQ(main.height, 900);
    EXPECT_EQ(main.min_width, 1000);
    EXPECT_EQ(main.min_height, 600);
    EXPECT_TRUE(main.center);
    EXPECT_EQ(config.package.version, "0.1.0");
    EXPECT_EQ(config.package.identifier, "com.quorvane.app");
    // 32 * 32 pixels of 4 bytes make 4096. This must hold before alpha indexes the bytes:
    // alpha(16, 16) reads byte (16 * 32 + 16) * 4 + 3 = 2115.
    ASSERT_EQ(config.window_icon_rgba.size(), 4096u);
    // The icon set's 32 x 32 image: transparent outside its rounded corners, opaque inside.
    auto alpha = [&](int x, int y) { return config.window_icon_rgba[static_cast<std::size_t>((y * 32 + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(16, 16), 255);
    ASSERT_NE(config.assets, nullptr);
    EXPECT_NE(config.assets->find("index.html"), nullptr);
}

}  // namespace
}  // namespace quorvane::framework
