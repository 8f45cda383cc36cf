#pragma once
// What the updater's tests make at run time: a temporary folder, a certificate
// authority and a server certificate for 127.0.0.1 (openssl), an HTTPS file
// server on 127.0.0.1 (openssl s_server), and minisign key pairs and signatures.
#include <sys/types.h>

#include <string>

namespace quorvane::tests {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write_text_file(const std::string& path, const std::string& contents);
std::string read_text_file(const std::string& path);
// Runs a shell command; true when it exits with 0.
bool run_quietly(const std::string& command);

// A test authority in `folder`: ca.pem, and server.pem/server.key for 127.0.0.1.
void make_test_authority(const TempFolder& folder);

// Serves the files of a folder over HTTPS on 127.0.0.1 with the test authority's
// server certificate, until destroyed.
class HttpsFileServer {
public:
    HttpsFileServer(const TempFolder& authority, const std::string& root);
    ~HttpsFileServer();
    int port() const { return port_; }
    std::string url(const std::string& name) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A minisign key pair made with the minisign program: `name`.pub and `name`.key.
struct MinisignKeyPair {
    std::string public_key_file;
    std::string secret_key_file;
    std::string setting() const;  // the public key as the updater's setting holds it
};
MinisignKeyPair make_minisign_keys(const TempFolder& folder, const std::string& name);
// The signature file's text for `file`, base64-encoded as the manifest carries it.
std::string minisign_signature(const MinisignKeyPair& keys, const std::string& file, const std::string& trusted_comment,
                               bool legacy = false);
std::string to_base64(const std::string& bytes);

}  // namespace quorvane::tests
