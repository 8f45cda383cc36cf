/*
 * Drives AssetServer over small Brotli-compressed tables held in memory. TestTable compresses
 * plain files and finds a hash seed for their paths, server_for puts a server with a fixed policy
 * and counted nonces on that table, and the tests read what serve returns. The server keeps a
 * pointer to the table, so the TestTable must outlive it.
 */
#include "framework/asset_protocol.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::framework {
namespace {

// A table built the way the build step builds it, from plain files.
class TestTable {
public:
    explicit TestTable(const std::map<std::string, std::string>& files) {
        for (const auto& [path, plain] : files) {
            std::string out(BrotliEncoderMaxCompressedSize(plain.size()) + 16, '\0');
            std::size_t size = out.size();
            // size goes in as the room available in out and comes back as the length written,
            // which the resize below then cuts out to.
            BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                                  reinterpret_cast<const std::uint8_t*>(plain.data()), &size,
                                  reinterpret_cast<std::uint8_t*>(out.data()));
            out.resize(size);
            paths_.push_back(path);
            data_.push_back(std::move(out));
            plain_sizes_.push_back(plain.size());
        }
        // Entries are made in a second loop, once data_ has stopped growing. A pointer taken while
        // it still grew could dangle after a reallocation, since a short string keeps its
        // characters inside the string object.
        for (std::size_t i = 0; i < paths_.size(); ++i)
            assets_.push_back({paths_[i], {reinterpret_cast<const unsigned char*>(data_[i].data()), data_[i].size()},
                               plain_sizes_[i]});
        // Twice the number of files plus one gives an odd slot count: six files get 13 slots. The
        // call also fills slots_, so it has to come before table_ is put together.
        std::uint32_t seed = find_perfect_hash_seed(paths_, assets_.size() * 2 + 1, slots_);
        table_ = {assets_, slots_, seed};
    }
    const AssetTable& table() const { return table_; }

private:
    // These two and plain_sizes_ run in parallel: index i means the same file in each, and in
    // assets_ too.
    std::vector<std::string> paths_, data_;
    std::vector<std::size_t> plain_sizes_;
    std::vector<EmbeddedAsset> assets_;
    std::vector<int> slots_;
    AssetTable table_;
};

// The style tag carries the placeholder that serving replaces with a nonce, and the root element
// is how the tests recognise this page in a body.
const std::string page = "<!doctype html><html><head><style nonce=\"__QUORVANE_STYLE_NONCE__\"></style></head>"
                         "<body><div id=\"root\"></div></body></html>";

AssetServer server_for(const TestTable& files) {
    AssetServer server;
    server.table = &files.table();
    server.policy = {{"default-src", {"'self'"}}, {"script-src", {"'self'"}}, {"style-src", {"'self'", "'unsafe-inline'"}}};
    // The counter is shared so that it outlives this function and copies of the closure go on with
    // one count. It is raised before use, so a new server's first nonce is 1001.
    auto counter = std::make_shared<int>(1000);
    server.make_nonce = [counter] { return std::to_string(++*counter); };
    return server;
}

// Names are compared exactly and the first match wins. The marker keeps a missing header apart
// from one with an empty value.
std::string header(const AssetResponse& response, const std::string& name) {
    for (const auto& [key, value] : response.headers)
        if (key == name) return value;
    return "<absent>";
}

TEST(AssetProtocol, LooksPathsUpInTheDocumentedOrder) {
    TestTable files({{"index.html", page},
                     {"assets/index-abc.css", "body{}"},
                     {"assets/app.js", "console.log(1)"},
                     {"about.html", "<html>about</html>"},
                     {"docs/index.html", "<html>docs</html>"},
                     {"with space.txt", "spaced"}});
    AssetServer server = server_for(files);
    struct Case {
        std::string url;
        std::string body_has;
        std::string type;
    };
    // Beyond exact paths, "/about" finds about.html, "/docs/" finds docs/index.html, and %20 is
    // decoded before the lookup. A path that finds nothing gets index.html with status 200, even
    // one ending in .js, and the content type then follows the page, not the requested name.
    const Case cases[] = {
        {"/", "id=\"root\"", "text/html"},
        {"", "id=\"root\"", "text/html"},
        {"/index.html", "id=\"root\"", "text/html"},
        {"/assets/index-abc.css", "body{}", "text/css"},
        {"/assets/app.js", "console.log", "text/javascript"},
        {"/about", "about", "text/html"},
        {"/docs/", "docs", "text/html"},
        {"/with%20space.txt", "spaced", "text/plain"},
        {"/settings/page", "id=\"root\"", "text/html"},
        {"/assets/not-stored.js", "id=\"root\"", "text/html"},
    };
    for (const auto& c : cases) {
        AssetResponse response = server.serve(c.url);
        EXPECT_EQ(response.status, 200) << c.url;
        EXPECT_NE(response.body.find(c.body_has), std::string::npos) << c.url;
        EXPECT_EQ(header(response, "Content-Type"), c.type) << c.url;
    }
}

TEST(AssetProtocol, PageDocumentsGetFreshNoncesInTheirPolicy) {
    TestTable files({{"index.html", page}, {"assets/a.css", "x{}"}});
    AssetServer server = server_for(files);
    // The order of these two calls matters: the first takes nonce 1001, the second 1002.
    AssetResponse first = server.serve("/");
    AssetResponse second = server.serve("/index.html");
    EXPECT_EQ(header(first, "Content-Security-Policy"),
              "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-1001'");
    // The body must carry the same nonce as the policy header, or a browser would refuse the
    // inline style: once a nonce is listed, 'unsafe-inline' no longer counts.
    EXPECT_NE(first.body.find("nonce=\"1001\""), std::string::npos);
    EXPECT_EQ(first.body.find("__QUORVANE_STYLE_NONCE__"), std::string::npos);
    EXPECT_NE(second.body.find("nonce=\"1002\""), std::string::npos);
    EXPECT_EQ(header(server.serve("/assets/a.css"), "Content-Security-Policy"), "<absent>");
}

TEST(AssetProtocol, FilteredAssetsAreServedAsTheirFilterTurnsThem) {
    TestTable files({{"index.html", page}, {"fonts.css", "a{}"}, {"assets/fonts.css", "b{}"}});
    AssetServer server = server_for(files);
    // A filter is tied to a whole path, so assets/fonts.css stays as stored although it ends in
    // the same name. It receives the decompressed text, and the content type is unchanged by it.
    server.filters.emplace_back("fonts.css", [](std::string css) { return css + "/* served */"; });
    EXPECT_EQ(server.serve("/fonts.css").body, "a{}/* served */");
    EXPECT_EQ(server.serve("/fonts.css").content_type, "text/css");
    EXPECT_EQ(server.serve("/assets/fonts.css").body, "b{}");
}

TEST(AssetProtocol, FailsOnlyWithoutAPageDocument) {
    TestTable files(std::map<std::string, std::string>{{"assets/a.css", "x{}"}});
    AssetServer server = server_for(files);
    // With no index.html to fall back on, the lookup ends in an error naming the path without its
    // leading slash. Files that are stored are still served.
    AssetResponse response = server.serve("/missing");
    EXPECT_EQ(response.error, "asset not found: missing");
    EXPECT_EQ(server.serve("/assets/a.css").body, "x{}");
}

TEST(AssetProtocol, RealNoncesDiffer) {
    // The other tests replace the nonce maker with a counter, so the real one is called directly
    // here.
    EXPECT_NE(random_nonce(), random_nonce());
}

}  // namespace
}  // namespace quorvane::framework

namespace quorvane::framework {
namespace {

// A page whose four paths clashed in every low-bit pattern of the seed kept
// the build step searching for ever in an even-sized table.
TEST(AssetPathHash, FindsASeedForPathsWhoseLowBitsClash) {
    const std::vector<std::string> paths = {"assets/ControlsDemo-Cpv547rg.js", "assets/index-GbRdSvQx.js",
                                            "assets/index-I5dbacHS.css", "index.html"};
    std::vector<int> slots;
    // Four paths get eight slots, an even count, unlike the odd one TestTable uses. The bound on
    // the seed shows that the search ends early, not just that it ends.
    const std::uint32_t seed = find_perfect_hash_seed(paths, paths.size() * 2, slots);
    EXPECT_LT(seed, 1000u);
    // A lookup must hash with the same seed and take the remainder by the same slot count. Each
    // path finding its own index proves that no two share a slot.
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(slots[asset_path_hash(paths[i], seed) % slots.size()], static_cast<int>(i));
}

}  // namespace
}  // namespace quorvane::framework
