/*
 * Gives network tests a real HTTP peer on the loopback interface, or an address where nothing
 * answers. The server starts listening in its constructor and handles one client at a time on its
 * own thread, while the test's thread asks for the address and the request count. Both threads
 * touch the stop flag and the counter, so these are atomic. Destroying the server ends the loop
 * and waits for the thread.
 */
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zk::testing {

/// A one-answer-fits-all HTTP server on 127.0.0.1 and a free port, serving until the test ends.
class LocalServer {
public:
    /// `response` is sent as it stands after the request's header; empty means never answer.
    explicit LocalServer(std::string response) : response_(std::move(response)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname() below reads the choice back for
        // url().
        addr.sin_port = 0;
        const int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // On failure port_ stays 0 and no thread starts, hence the joinable() check in the
        // destructor.
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 4) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        // The flag must be set before join(), or Serve() would loop on. The socket is closed last
        // because the thread polls it until it ends.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    std::string url(const std::string& path = "/json") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_ even when no client comes.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            // The header may arrive in pieces, so reading goes on until its closing blank line or
            // until the client hangs up.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // Counted before the answer goes out, so a test that has received the answer already
            // sees its request in requests().
            ++requests_;
            lastRequest_ = request;
            if (response_.empty()) {
                // Holds the connection open without a word until the test ends.
                while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                size_t sent = 0;
                while (sent < response_.size()) {
                    // send() may take only part of the data. With MSG_NOSIGNAL, a client that
                    // hangs up early gives an error here instead of a SIGPIPE that would end the
                    // test process.
                    const ssize_t n = send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            }
            close(client);
        }
    }

    std::string response_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::string lastRequest_;
};

inline std::string Http(int status, const std::string& body, const std::string& reason = "OK") {
    // Content-Length counts the bytes of the body: "{}" gives 2.
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

/// A port nobody listens on: bound once, then released.
inline std::string ClosedPortUrl() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/json";
}

}  // namespace zk::testing
