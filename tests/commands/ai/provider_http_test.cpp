// The provider transport against a local server on 127.0.0.1 (HTTPS with a test
// authority made here with openssl, a self-signed server, plain http). No test
// sends traffic to any other address: the non-local case is refused before connecting.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/desktop_test_env.hpp"
#include "commands/secrets/key_destinations.hpp"
#include "platform/http_client.hpp"
#include "support/dispatch_call.hpp"
#include "support/git_fixture.hpp"
#include "support/test_limits.hpp"

namespace quorvane::commands {
namespace {

using testing::call_command;
using testing::failed;
using testing::succeeded;
namespace fs = std::filesystem;

void openssl(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"openssl"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto run = testing::run_program(argv, dir);
    ASSERT_EQ(run.exit_code, 0) << run.err;
}

class ProviderHttp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = testing::make_temp_dir("tls");
        testing::write_text(dir / "san.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        openssl(dir, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.crt", "-days", "2",
                      "-subj", "/CN=Quorvane Test Authority"});
        openssl(dir, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"});
        openssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                      "server.crt", "-days", "2", "-extfile", "san.ext"});
        testing::write_text(dir / "other.ext", "subjectAltName=DNS:provider.example\n");
        openssl(dir, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "other.key", "-out", "other.csr", "-subj",
                      "/CN=provider.example"});
        openssl(dir, {"x509", "-req", "-in", "other.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                      "other.crt", "-days", "2", "-extfile", "other.ext"});
        openssl(dir, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "self.key", "-out", "self.crt", "-days", "2",
                      "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"});
        const std::string command = "exec node '" + std::string(QUORVANE_SOURCE_DIR) +
                                    "/tests/fixtures/provider_test_server.mjs' '" + dir.string() + "'";
        server = ::popen(command.c_str(), "r");
        ASSERT_NE(server, nullptr);
        char line[256] = {};
        ASSERT_NE(std::fgets(line, sizeof line, server), nullptr);
        ports = lib::Json::parse(line);
        ::setenv("QUORVANE_CA_BUNDLE", (dir / "ca.crt").c_str(), 1);
    }
    static void TearDownTestSuite() {
        ::kill(ports["pid"].get<int>(), SIGTERM);
        ::pclose(server);
        ::unsetenv("QUORVANE_CA_BUNDLE");
    }
    static std::string url(const char* kind, const std::string& path, const char* host = "127.0.0.1") {
        return std::string(std::string(kind) == "http" ? "http" : "https") + "://" + host + ":" +
               std::to_string(ports[kind].get<int>()) + path;
    }
    static testing::CommandReply request(const std::string& target, lib::Json extra = lib::Json::object()) {
        lib::Json args = {{"url", target}, {"method", "GET"}, {"headers", lib::Json::object()}};
        args.update(extra);
        return call_command("provider_http_request", args);
    }
    static inline fs::path dir;
    static inline FILE* server = nullptr;
    static inline lib::Json ports;
};

TEST_F(ProviderHttp, VerifiedHttpsRepliesStatusHeadersAndBody) {
    auto reply = request(url("https", "/ok"));
    ASSERT_TRUE(reply.ok) << reply;
    EXPECT_EQ(reply.value["status"], 200);
    EXPECT_EQ(reply.value["headers"]["set-cookie"], "a=1, b=2");
    EXPECT_EQ(reply.value["headers"]["content-type"], "application/json");
    EXPECT_EQ(reply.value["body"], "{\"ok\":true}\xEF\xBF\xBD");

    auto echo = request(url("https", "/echo", "localhost"),
                        {{"method", "POST"}, {"headers", {{"x-api-key", "k1"}, {"Content-Type", "application/json"}}},
                         {"body", "{\"model\":\"m\"}"}, {"timeoutMs", 10000}});
    ASSERT_TRUE(echo.ok) << echo;
    auto seen = lib::Json::parse(echo.value["body"].get<std::string>());
    EXPECT_EQ(seen["method"], "POST");
    EXPECT_EQ(seen["headers"]["x-api-key"], "k1");
    EXPECT_EQ(seen["body"], "{\"model\":\"m\"}");

    EXPECT_EQ(request(url("https", "/status/429")).value["status"], 429);
    auto redirect = request(url("https", "/redirect"));
    EXPECT_EQ(redirect.value["status"], 302);
    EXPECT_EQ(redirect.value["headers"]["location"], "/ok");
}

TEST_F(ProviderHttp, APutCarriesItsBodyAndEveryOtherMethodIsRefusedBeforeSending) {
    auto put = request(url("http", "/echo"), {{"method", "PUT"}, {"headers", {{"Content-Type", "application/json"}}},
                                              {"body", "{\"prompt\":\"p\"}"}});
    ASSERT_TRUE(put.ok) << put;
    auto seen = lib::Json::parse(put.value["body"].get<std::string>());
    EXPECT_EQ(seen["method"], "PUT");
    EXPECT_EQ(seen["headers"]["content-type"], "application/json");
    EXPECT_EQ(seen["body"], "{\"prompt\":\"p\"}");

    for (const char* method : {"DELETE", "PATCH", "HEAD", "OPTIONS", "put", "", "PUT / HTTP/1.1\r\nX: y"})
        EXPECT_EQ(request(url("http", "/echo"), {{"method", method}, {"body", "x"}}),
                  failed(std::string("Unsupported method: ") + method))
            << method;
}

TEST_F(ProviderHttp, UnverifiedCertificatesBadUrlsAndNonLocalPlainHttpAreRefused) {
    auto self_signed = request(url("selfSigned", "/ok"));
    EXPECT_TRUE(self_signed.error().starts_with("Network error: ")) << self_signed;
    // Signed by the trusted authority, but for another host name.
    auto other_host = request(url("otherHost", "/ok"));
    EXPECT_TRUE(other_host.error().starts_with("Network error: ")) << other_host;

    auto plain = request(url("http", "/ok"));
    ASSERT_TRUE(plain.ok) << plain;
    EXPECT_EQ(plain.value["status"], 200);

    // Refused before any connection: a public address and a name that resolves to one.
    for (const char* target : {"http://8.8.8.8:9/v1", "http://[2001:db8::1]:9/v1"})
        EXPECT_EQ(request(target), failed("Plain http is only allowed to loopback and private addresses")) << target;
    for (const char* target : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url", "http://"})
        EXPECT_EQ(request(target), failed(std::string("Invalid URL: ") + target)) << target;
    // A key in the query or the user information is never repeated in the message.
    EXPECT_EQ(request("ftp://127.0.0.1/v1/models?key=AIzaSecret#x"), failed("Invalid URL: ftp://127.0.0.1/v1/models"));
    EXPECT_EQ(request("ftp://me:AIzaSecret@127.0.0.1/v1"), failed("Invalid URL: ftp://127.0.0.1/v1"));
    EXPECT_EQ(request(url("https", "/ok"), {{"headers", {{"x-a", "1\r\nInjected: yes"}}}}),
              failed("Invalid request header: x-a"));
    // A port nobody listens on.
    auto refused = request("http://127.0.0.1:1/x");
    EXPECT_TRUE(refused.error().starts_with("Network error: ")) << refused;
}

TEST_F(ProviderHttp, AnAnswerIsReadUpTo32MiBAndALongerOneIsRefused) {
    constexpr long long limit = 32ll * 1024 * 1024;
    auto whole = request(url("http", "/bytes/" + std::to_string(limit)));
    ASSERT_TRUE(whole.ok) << whole.error();
    EXPECT_EQ(whole.value["body"].get<std::string>().size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(request(url("http", "/bytes/" + std::to_string(limit + 1))),
              failed("The provider's answer is larger than 32 MiB and was not read"));
}

TEST_F(ProviderHttp, AHangingServerIsEndedByTheTimeOutOrACancel) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(request(url("https", "/hang"), {{"timeoutMs", 300}}), failed("Request timed out"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, testing::test_limit(std::chrono::seconds(10)));

    auto pending = std::async(std::launch::async, [&] { return request(url("http", "/hang"), {{"requestId", "r-1"}}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(call_command("cancel_provider_http_request", {{"requestId", "unknown"}}), succeeded(nullptr));
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(call_command("cancel_provider_http_request", {{"requestId", "r-1"}}), succeeded(nullptr));
    ASSERT_EQ(pending.wait_for(testing::test_limit(std::chrono::seconds(10))), std::future_status::ready);
    EXPECT_EQ(pending.get(), failed("Request cancelled"));
}

// A stored key travels only to the host it was stored for, wherever in the
// request it is placed; the hosts are kept in the back-end's own owner-only file.
TEST_F(ProviderHttp, AStoredKeyIsSentOnlyToTheHostItWasStoredFor) {
    testing::ScopedEnvironment env;
    const auto home = testing::make_temp_dir("key-hosts");
    env.set("XDG_CONFIG_HOME", (home / "config").string());
    const std::string key = "sk-bound-5e1c9a7d3b";
    note_stored_key("openai", key, url("https", "/v1/chat/completions"));
    const std::string refused = "The API key of 'openai' was stored for https://127.0.0.1:" +
                                std::to_string(ports["https"].get<int>()) + " and is not sent to https://localhost:" +
                                std::to_string(ports["https"].get<int>()) + "; enter the key again to use it there";
    const lib::Json bearer = {{"Authorization", "Bearer " + key}};
    EXPECT_TRUE(request(url("https", "/echo"), {{"headers", bearer}}).ok);
    EXPECT_EQ(request(url("https", "/echo", "localhost"), {{"headers", bearer}}), failed(refused));
    EXPECT_EQ(request(url("https", "/echo?key=" + key, "localhost")), failed(refused));
    EXPECT_EQ(request(url("https", "/echo", "localhost"), {{"method", "POST"}, {"body", "{\"k\":\"" + key + "\"}"}}),
              failed(refused));
    EXPECT_TRUE(request(url("https", "/echo", "localhost"), {{"headers", {{"x-other", "sk-bound-other"}}}}).ok);
    EXPECT_EQ(testing::mode_of(key_destinations_path()), 0600u);
    // One key the user gave two providers of different hosts goes to each of them.
    note_stored_key("custom:local", key, url("https", "/v1", "localhost"));
    EXPECT_TRUE(request(url("https", "/echo", "localhost"), {{"headers", bearer}}).ok);
    EXPECT_TRUE(request(url("https", "/echo"), {{"headers", bearer}}).ok);
    EXPECT_EQ(request(url("http", "/echo"), {{"headers", bearer}}).ok, false);
    forget_key("custom:local");

    // A key kept from before hosts were recorded belongs to the first host it goes to;
    // each value of a stored set of header values is such a key.
    note_handed_key("custom:gw:headers", R"({"X-Token":"tok-4f2a8c61e0"})");
    EXPECT_TRUE(request(url("http", "/echo"), {{"headers", {{"X-Token", "tok-4f2a8c61e0"}}}}).ok);
    EXPECT_EQ(request(url("https", "/echo"), {{"headers", {{"X-Token", "tok-4f2a8c61e0"}}}}).ok, false);

    // The same host however it is written: case and the default port do not matter.
    EXPECT_EQ(address_origin("HTTPS://Api.OpenAI.com:443/v1?x=1"), "https://api.openai.com");
    EXPECT_EQ(address_origin("http://user:pw@10.0.0.2:80/x"), "http://10.0.0.2");
    EXPECT_EQ(address_origin("ftp://host/x"), std::nullopt);
    forget_key("openai");
    forget_key("custom:gw:headers");
    EXPECT_TRUE(request(url("https", "/echo", "localhost"), {{"headers", bearer}}).ok);
}

TEST(PlainHttpAddresses, OnlyLoopbackAndPrivateRangesAreLocal) {
    for (const char* local : {"127.0.0.1", "127.255.0.9", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.1.1",
                              "169.254.0.5", "::1", "fc00::1", "fdff::2", "fe80::1", "febf::1", "::ffff:10.0.0.1"})
        EXPECT_TRUE(platform::is_local_or_private_address(local)) << local;
    for (const char* remote : {"8.8.8.8", "172.32.0.1", "172.15.255.255", "192.169.0.1", "11.0.0.1", "2001:db8::1",
                               "fec0::1", "::ffff:8.8.8.8", "0.0.0.0", "not an address"})
        EXPECT_FALSE(platform::is_local_or_private_address(remote)) << remote;
}

}  // namespace
}  // namespace quorvane::commands
