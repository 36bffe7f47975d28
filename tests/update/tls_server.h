// A small HTTPS server on 127.0.0.1 for the feed client's tests: it makes its
// own self-signed certificate, answers fixed replies by path and records every
// request it receives.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tidewell::update::testing {

struct Reply {
    std::string bytes;                      // status line, headers and body, sent as they are
    std::chrono::milliseconds holdOpen{0};  // then keep the connection silent this long
};

struct Request {
    std::string method;
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;  // in the order received
    std::string body;
};

// A complete HTTP/1.1 reply with Content-Length and Connection: close.
std::string HttpReply(int status, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers = {});

class TlsServer {
public:
    TlsServer();  // starts listening; check Ok()
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    int Port() const { return port_; }
    // "https://127.0.0.1:<port>" + path
    std::string URL(const std::string& path) const;
    // PEM file of the server's certificate, for the client to trust.
    const std::string& CAFile() const { return caFile_; }

    void Route(const std::string& path, Reply reply);
    std::vector<Request> Requests();
    int Connections() const { return connections_.load(); }

private:
    void acceptLoop();
    void serve(int fd);

    bool ok_ = false;
    std::string error_;
    int port_ = 0;
    int listenFd_ = -1;
    std::string caFile_;
    void* ctx_ = nullptr;  // SSL_CTX
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::mutex mu_;
    std::map<std::string, Reply> routes_;
    std::vector<Request> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace tidewell::update::testing
