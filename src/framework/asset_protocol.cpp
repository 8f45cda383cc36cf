/*
 * Answers page requests from the Brotli-compressed asset table built into the program. A URL path
 * becomes a table key, the matching asset is unpacked, registered filters rewrite it, and the
 * content type is settled from the result. HTML pages then get their nonce placeholders filled,
 * and the same nonces go into the Content-Security-Policy header, so the body and header of one
 * response belong together.
 */
#include "framework/asset_protocol.hpp"

#include <brotli/decode.h>
#include <sodium.h>

#include <cstdint>

namespace quorvane::framework {
namespace {

// Returns -1 for a character that is not a hex digit, which percent_decode uses to recognise a
// malformed escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. A cut-off or malformed escape is copied as it
        // stands, so "100%" stays "100%" and "%zz" stays "%zz".
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool decompress(const EmbeddedAsset& asset, std::string& out) {
    out.resize(asset.plain_size);
    // On input this is the room in the buffer, on output the bytes written; a stream that unpacks
    // to fewer bytes than plain_size therefore counts as a failure too.
    std::size_t size = out.size();
    auto result = BrotliDecoderDecompress(asset.compressed.size(), asset.compressed.data(), &size,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.plain_size) return false;
    return true;
}

// Replaces every occurrence of the placeholder with its own fresh nonce.
std::vector<std::string> fill_nonces(std::string& document, std::string_view placeholder,
                                     const std::function<std::string()>& make_nonce) {
    std::vector<std::string> nonces;
    for (auto at = document.find(placeholder); at != std::string::npos; at = document.find(placeholder, at)) {
        nonces.push_back(make_nonce());
        document.replace(at, placeholder.size(), nonces.back());
        // Continues after the inserted nonce, so inserted text is never searched again.
        at += nonces.back().size();
    }
    return nonces;
}

}  // namespace

std::string asset_key_for_path(std::string_view url_path) {
    std::string_view path = url_path;
    // One trailing slash goes before decoding, so an encoded "%2F" at the end stays part of the
    // key. The leading slash goes after decoding.
    if (path.ends_with('/')) path.remove_suffix(1);
    std::string decoded = percent_decode(path);
    if (decoded.empty()) return "index.html";
    if (decoded.front() == '/') decoded.erase(0, 1);
    return decoded.empty() ? "index.html" : decoded;
}

std::string content_type_for(std::string_view name, std::string_view content) {
    struct Kind {
        std::string_view extension, type;
    };
    static constexpr Kind kinds[] = {
        {".html", "text/html"},       {".js", "text/javascript"},  {".mjs", "text/javascript"},
        {".css", "text/css"},         {".json", "application/json"}, {".svg", "image/svg+xml"},
        {".png", "image/png"},        {".jpg", "image/jpeg"},      {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},        {".webp", "image/webp"},     {".ico", "image/vnd.microsoft.icon"},
        {".woff", "font/woff"},       {".woff2", "font/woff2"},    {".ttf", "font/ttf"},
        {".txt", "text/plain"},       {".wasm", "application/wasm"}, {".map", "application/json"},
    };
    for (const auto& kind : kinds)
        if (name.ends_with(kind.extension)) return std::string(kind.type);
    // Only names without a listed extension get here; the match is case-sensitive, so "A.PNG" is
    // judged by its first bytes.
    if (content.starts_with("<!doctype html") || content.starts_with("<!DOCTYPE html") || content.starts_with("<html"))
        return "text/html";
    if (content.starts_with("\x89PNG")) return "image/png";
    return "application/octet-stream";
}

std::string random_nonce() {
    // The static runs sodium_init once, on the first call, ahead of the first draw of random
    // bytes.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    std::uint64_t value = 0;
    randombytes_buf(&value, sizeof value);
    return std::to_string(value);
}

AssetResponse AssetServer::serve(std::string_view url_path) const {
    AssetResponse response;
    const std::string key = asset_key_for_path(url_path);
    const EmbeddedAsset* asset = table ? table->find(key) : nullptr;
    // "/about" tries "about", "about.html", "about/index.html" and last "index.html". An unknown
    // path thus gets the start page with status 200; 404 remains for a missing table or one
    // without "index.html".
    if (!asset) asset = table ? table->find(key + ".html") : nullptr;
    if (!asset) asset = table ? table->find(key + "/index.html") : nullptr;
    if (!asset) asset = table ? table->find("index.html") : nullptr;
    if (!asset) {
        response.status = 404;
        response.error = "asset not found: " + key;
        return response;
    }
    if (!decompress(*asset, response.body)) {
        response.status = 500;
        response.error = "asset could not be decompressed: " + std::string(asset->path);
        // The buffer was already sized to plain_size and may hold partial output, so it is
        // emptied.
        response.body.clear();
        return response;
    }
    // Filters match the path of the asset found, not the requested key, and several for one asset
    // run in list order. They run before the nonces are filled, so placeholders they add are
    // replaced too.
    for (const auto& [name, filter] : filters)
        if (asset->path == name) response.body = filter(std::move(response.body));
    response.content_type = content_type_for(asset->path, response.body);
    response.headers.emplace_back("Content-Type", response.content_type);
    if (asset->path.ends_with(".html")) {
        auto nonce = make_nonce ? make_nonce : random_nonce;
        auto style_nonces = fill_nonces(response.body, style_nonce_placeholder, nonce);
        auto script_nonces = fill_nonces(response.body, script_nonce_placeholder, nonce);
        response.headers.emplace_back("Content-Security-Policy",
                                      render_policy(policy, script_nonces, style_nonces, script_hashes));
    }
    return response;
}

}  // namespace quorvane::framework
