/*
 * Builds the updater tests' surroundings by running the openssl and minisign programs and working
 * with their files. Everything lives in a TempFolder, which is deleted with its object.
 * make_test_authority must have filled a folder before an HttpsFileServer is started with it,
 * because the server loads its certificate and key from there. When a program fails, the helpers
 * that need its result throw std::runtime_error, so a test stops at its setup.
 */
#include "framework/update_test_env.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace quorvane::tests {

namespace {
// Numbers the log files, so that several servers started by one process with the same authority
// folder do not share a log.
int servers_started = 0;
}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                          "/quorvane-update-test-XXXXXX";
    // mkdtemp writes the generated name over the X's, so it needs a writable buffer ending in NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempFolder::~TempFolder() { run_quietly("rm -rf '" + path_ + "'"); }

void write_text_file(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

// A file that cannot be opened reads as an empty string. The server's start-up loop relies on this
// while the log does not exist yet.
std::string read_text_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The redirection is added at the end, so in a chained command it covers just the last part.
bool run_quietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

void make_test_authority(const TempFolder& folder) {
    const std::string d = "'" + folder.path() + "'";
    write_text_file(folder.file("server.ext"), "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    const bool made =
        run_quietly("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " + d +
                    "/ca.key -out " + d + "/ca.pem -days 2 -subj /CN=Quorvane-Test-Authority") &&
        run_quietly("openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout " + d +
                    "/server.key -out " + d + "/server.csr -subj /CN=127.0.0.1") &&
        run_quietly("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
                    "/ca.key -CAcreateserial -out " + d + "/server.pem -days 2 -extfile " + d + "/server.ext");
    if (!made) throw std::runtime_error("openssl could not make the test authority");
}

HttpsFileServer::HttpsFileServer(const TempFolder& authority, const std::string& root) {
    // s_server names its port on standard output; a file keeps its later output from blocking it.
    const std::string log = authority.file("server-" + std::to_string(::getpid()) + "-" + std::to_string(++servers_started) + ".log");
    pid_ = ::fork();
    if (pid_ == 0) {
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        // -WWW serves files relative to the current folder. From here on a relative authority path
        // would be looked up below `root`. _exit ends the child without running the test program's
        // exit handlers.
        if (::chdir(root.c_str()) != 0) ::_exit(127);
        const std::string cert = authority.file("server.pem"), key = authority.file("server.key");
        ::execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert.c_str(), "-key",
                 key.c_str(), "-WWW", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int waited = 0; port_ == 0 && waited < 200; ++waited) {
        const std::string seen = read_text_file(log);
        if (auto at = seen.find("ACCEPT 127.0.0.1:"); at != std::string::npos && seen.find('\n', at) != std::string::npos)
            port_ = std::atoi(seen.c_str() + at + 17);
        else
            ::usleep(25000);
    }
    if (port_ == 0) throw std::runtime_error("openssl s_server did not start");
}

HttpsFileServer::~HttpsFileServer() {
    // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
    // signal. Waiting after the signal keeps the child from lingering as a zombie.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string HttpsFileServer::url(const std::string& name) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

// Encodes the whole public key file, comment line included, not just the key.
std::string MinisignKeyPair::setting() const { return to_base64(read_text_file(public_key_file)); }

MinisignKeyPair make_minisign_keys(const TempFolder& folder, const std::string& name) {
    MinisignKeyPair keys{folder.file(name + ".pub"), folder.file(name + ".key")};
    // -W makes a key without a password, so signing later needs no prompt; -f overwrites an
    // existing pair.
    if (!run_quietly("minisign -G -W -f -p '" + keys.public_key_file + "' -s '" + keys.secret_key_file + "'"))
        throw std::runtime_error("minisign could not make a key pair");
    return keys;
}

std::string minisign_signature(const MinisignKeyPair& keys, const std::string& file, const std::string& trusted_comment,
                               bool legacy) {
    // The signature is written beside the signed file, and signing the same file again replaces
    // it.
    const std::string signature_file = file + ".minisig";
    if (!run_quietly(std::string("minisign -S") + (legacy ? " -l" : "") + " -s '" + keys.secret_key_file + "' -m '" +
                     file + "' -x '" + signature_file + "' -t '" + trusted_comment + "'"))
        throw std::runtime_error("minisign could not sign " + file);
    return to_base64(read_text_file(signature_file));
}

std::string to_base64(const std::string& bytes) {
    // The macro's length counts a closing NUL, which the resize below removes: 3 bytes give 5,
    // then 4 characters.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);
    return text;
}

}  // namespace quorvane::tests
