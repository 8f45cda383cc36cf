#include "app/avatar_image_source.hpp"

#include <gtest/gtest.h>

#include "app/app_context.hpp"
#include "framework/content_security_policy.hpp"

namespace quorvane::app {
namespace {

TEST(AvatarImageSource, OnlyThePlainHttpsOriginOfTheAddress) {
    struct Case {
        const char* address;
        std::optional<std::string> source;
    };
    const Case cases[] = {
        {"https://www.gravatar.com/", "https://www.gravatar.com"},
        {"  HTTPS://Pictures.Example.ORG/avatar-service/?x=1 ", "https://pictures.example.org"},
        {"https://faces.example.net:8443", "https://faces.example.net:8443"},
        {"https://faces.example.net:443/", "https://faces.example.net"},
        {"https://10.0.0.7/", "https://10.0.0.7"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"http://www.gravatar.com/", std::nullopt},
        {"www.gravatar.com", std::nullopt},
        {"https://", std::nullopt},
        {"https:///avatar", std::nullopt},
        {"https://user:secret@faces.example.net/", std::nullopt},
        {"https://*", std::nullopt},
        {"https://a.example; script-src *", std::nullopt},
        {"https://a.example 'unsafe-inline'", std::nullopt},
        {"https://a.example,https://b.example", std::nullopt},
        {"https://-bad.example/", std::nullopt},
        {"https://a..example/", std::nullopt},
        {"https://faces.example.net:0/", std::nullopt},
        {"https://faces.example.net:70000/", std::nullopt},
        {"https://faces.example.net:/", std::nullopt},
        {"https://[::1]/", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(avatar_image_source(c.address), c.source) << c.address;
}

std::string image_policy(std::string_view avatar_service) {
    for (const auto& directive : app_context(avatar_service).csp)
        if (directive.name == "img-src") return framework::render_policy({directive}, {}, {}, {});
    return "";
}

TEST(AvatarImageSource, TheImagePolicyAllowsExactlyTheSetServiceOrNone) {
    EXPECT_EQ(image_policy("https://www.gravatar.com/"), "img-src 'self' data: blob: asset: quorvane://localhost https://www.gravatar.com");
    EXPECT_EQ(image_policy("https://faces.example.net/avatars/"), "img-src 'self' data: blob: asset: quorvane://localhost https://faces.example.net");
    EXPECT_EQ(image_policy(""), "img-src 'self' data: blob: asset: quorvane://localhost");
    EXPECT_EQ(image_policy("http://faces.example.net/"), "img-src 'self' data: blob: asset: quorvane://localhost");
}

}  // namespace
}  // namespace quorvane::app
