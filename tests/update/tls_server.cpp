// Test HTTPS server: OpenSSL over plain sockets, one thread per connection, all
// bounded in time so that a test can never hang on it.
#include "update/tls_server.h"

#include "domain/text.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace tidewell::update::testing {
namespace {

// Bounds both the head read and the body read. The check comes after each 4096-byte read, so the
// data kept can exceed this by up to one buffer.
constexpr size_t kMaxRequest = 64 * 1024;

// Takes the oldest error in this thread's OpenSSL error queue; buf starts zeroed so the text is
// empty when the queue is.
std::string sslError(const char* what) {
    char buf[256] = {0};
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    return std::string(what) + ": " + buf;
}

// A fresh P-256 key and a self-signed certificate for 127.0.0.1, valid for a day.
bool makeIdentity(EVP_PKEY*& key, X509*& cert, std::string& error) {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    // On failure, whatever was made stays in the out parameters, and the constructor's unique_ptrs
    // free it.
    if (!key || !cert) {
        error = sslError("key");
        return false;
    }
    // The value 2 means an X.509 v3 certificate, which the extensions below need.
    X509_set_version(cert, 2);
    // A time-based serial differs between runs a second apart.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
    // Valid from an hour back, so small clock differences do not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // Issuer equals subject: the certificate is self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        if (!ext || !X509_add_ext(cert, ext, -1)) {
            error = sslError("extension");
            X509_EXTENSION_free(ext);
            return false;
        }
        X509_EXTENSION_free(ext);
    }
    // Signed last, because the signature covers every field set above.
    if (!X509_sign(cert, key, EVP_sha256())) {
        error = sslError("sign");
        return false;
    }
    return true;
}

// Parses the head of a request; false when it is not one.
bool parseHead(const std::string& head, Request& r) {
    // Splits the first line at its first and last space, e.g. "GET /p HTTP/1.1" gives method GET
    // and target /p. A line with a single space gives sp1 == sp2 and is refused.
    size_t eol = head.find("\r\n");
    const std::string line = head.substr(0, eol);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.rfind(' ');
    if (sp1 == std::string::npos || sp2 == sp1) return false;
    r.method = line.substr(0, sp1);
    r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    // The caller passes the head with the last header's CRLF, so the search after it finds none,
    // the rest is empty and the loop breaks.
    while (eol != std::string::npos) {
        const size_t start = eol + 2;
        eol = head.find("\r\n", start);
        const std::string h = head.substr(start, eol == std::string::npos ? std::string::npos : eol - start);
        if (h.empty()) break;
        const size_t colon = h.find(':');
        if (colon == std::string::npos) return false;
        std::string value = h.substr(colon + 1);
        // Removes only leading spaces; trailing ones stay in the value.
        value.erase(0, value.find_first_not_of(' '));
        r.headers.emplace_back(h.substr(0, colon), value);
    }
    return true;
}

}  // namespace

std::string HttpReply(int status, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers) {
    // The reason phrase is always "Test". Content-Length comes from the body, and Connection:
    // close matches one request per connection.
    std::string out = "HTTP/1.1 " + std::to_string(status) + " Test\r\n";
    for (const auto& [k, v] : headers) out += k + ": " + v + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + body;
}

TlsServer::TlsServer() {
    // A client that hangs up mid-answer must not end the test program.
    signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    const bool made = makeIdentity(key, cert, error_);
    // The owners free key and cert on every return, including failures. The SSL context takes its
    // own references, so freeing them at the end does not affect it.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> keyOwner(key, EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certOwner(cert, X509_free);
    if (!made) return;

    // mkdtemp replaces the trailing XXXXXX in place, which is why the string's own buffer is
    // passed.
    std::string dir = (std::filesystem::temp_directory_path() / "tidewell-tls-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        error_ = "mkdtemp failed";
        return;
    }
    // Set before the write so the destructor removes the folder even when writing fails.
    caFile_ = dir + "/ca.pem";
    FILE* f = std::fopen(caFile_.c_str(), "w");
    if (!f || !PEM_write_X509(f, cert)) {
        if (f) std::fclose(f);
        error_ = "cannot write the certificate";
        return;
    }
    std::fclose(f);

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Stored before the checks so the destructor frees a context made on a failing path.
    ctx_ = ctx;
    if (!ctx || SSL_CTX_use_certificate(ctx, cert) != 1 || SSL_CTX_use_PrivateKey(ctx, key) != 1) {
        error_ = sslError("context");
        return;
    }

    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back. Binding to loopback
    // keeps the server off other interfaces.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 16) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error_ = "cannot listen on 127.0.0.1";
        return;
    }
    port_ = ntohs(addr.sin_port);
    // Set before the acceptor starts; the acceptor captures this, so it is started last.
    ok_ = true;
    acceptor_ = std::thread([this] { acceptLoop(); });
}

TlsServer::~TlsServer() {
    // acceptLoop notices within one 50 ms poll. The acceptor is joined first so workers_ stops
    // growing before it is walked; workers leave their hold loop on stop_.
    stop_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& w : workers_) w.join();
    if (listenFd_ >= 0) close(listenFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    if (!caFile_.empty()) {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(std::filesystem::path(caFile_).parent_path(), ec);
    }
}

std::string TlsServer::URL(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TlsServer::Route(const std::string& path, Reply reply) {
    // mu_ guards routes_ and requests_, which worker threads read and append to.
    std::lock_guard lock(mu_);
    routes_[path] = std::move(reply);
}

std::vector<Request> TlsServer::Requests() {
    std::lock_guard lock(mu_);
    // Returns a copy so a test can walk it while workers keep recording.
    return requests_;
}

void TlsServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The short poll makes stop_ checked at least every 50 ms.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Counted at accept, before the handshake, so any attempt shows, even one that never sends
        // a request.
        ++connections_;
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void TlsServer::serve(int fd) {
    timeval tv{5, 0};  // no read or write blocks a worker for long
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    // A failed handshake, such as a client refusing the certificate, skips straight to cleanup and
    // records nothing.
    if (SSL_accept(ssl) == 1) {
        std::string in;
        char buf[4096];
        size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos && in.size() < kMaxRequest) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
            headEnd = in.find("\r\n\r\n");
        }
        Request r;
        // The head is passed with its last CRLF so parseHead can end on the empty line.
        if (headEnd != std::string::npos && parseHead(in.substr(0, headEnd + 2), r)) {
            r.body = in.substr(headEnd + 4);
            for (const auto& [k, v] : r.headers) {
                if (domain::LowerASCII(k) != "content-length") continue;
                const size_t want = std::strtoul(v.c_str(), nullptr, 10);
                // Reads on up to the announced length, capped at kMaxRequest; a missing header
                // leaves the body as first read.
                while (r.body.size() < want && r.body.size() < kMaxRequest) {
                    const int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    r.body.append(buf, static_cast<size_t>(n));
                }
            }
            // Paths with no route get this 404.
            Reply reply{HttpReply(404, "not found"), {}};
            {
                std::lock_guard lock(mu_);
                requests_.push_back(r);
                // The query is dropped only for the lookup; requests_ keeps the target as sent.
                const std::string path = r.target.substr(0, r.target.find('?'));
                if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
            }
            size_t sent = 0;
            while (sent < reply.bytes.size()) {
                const int n = SSL_write(ssl, reply.bytes.data() + sent, static_cast<int>(reply.bytes.size() - sent));
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // Stay silent until the client gives up, the time runs out or the server stops.
            const auto until = std::chrono::steady_clock::now() + reply.holdOpen;
            while (!stop_ && std::chrono::steady_clock::now() < until) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 50) > 0) break;
            }
            SSL_shutdown(ssl);
        }
    }
    // Reached on every path, whether or not the handshake succeeded.
    SSL_free(ssl);
    close(fd);
}

}  // namespace tidewell::update::testing
