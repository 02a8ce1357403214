#include "services/GameConfig.h"
#include "services/LocationRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace zk {
namespace {

/// A one-answer-fits-all HTTP server on 127.0.0.1 and a free port, serving until the test ends.
class LocalServer {
public:
    /// `response` is sent as it stands after the request's header; empty means never answer.
    explicit LocalServer(std::string response) : response_(std::move(response)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        const int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 4) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    std::string url(const std::string& path = "/json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            ++requests_;
            lastRequest_ = request;
            if (response_.empty()) {
                // Holds the connection open without a word until the test ends.
                while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                size_t sent = 0;
                while (sent < response_.size()) {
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

std::string Http(int status, const std::string& body, const std::string& reason = "OK") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

/// A port nobody listens on: bound once, then released.
std::string ClosedPortUrl() {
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

using Outcome = LocationAnswer::Outcome;

TEST(LocationRequest, ReadsTheCountryAndIgnoresTheRest) {
    LocalServer server(Http(200, R"({"ip":"203.0.113.9","city":"Lyon","country":"FR","loc":"45.7,4.8"})"));
    const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
    EXPECT_EQ(answer.outcome, Outcome::Country) << answer.error;
    EXPECT_EQ(answer.country, "FR");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(server.requests(), 1);
}

TEST(LocationRequest, ChoosesTheEuropeanPageOnlyForCountriesInTheList) {
    const GameConfig config;
    struct Case {
        const char* body;
        bool european;
    };
    for (const Case& c : {Case{R"({"country":"DE"})", true}, Case{R"({"country":"US"})", false},
                          Case{R"({"country":"de"})", false}, Case{R"({"country":"GB"})", true}}) {
        LocalServer server(Http(200, c.body));
        const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
        ASSERT_TRUE(answer.ok()) << c.body << ": " << answer.error;
        EXPECT_EQ(config.IsEuropean(answer.country), c.european) << c.body;
    }
}

TEST(LocationRequest, AnErrorStatusIsAnHttpErrorEvenWithACountryInTheBody) {
    for (const int status : {404, 429, 500, 503}) {
        LocalServer server(Http(status, R"({"country":"DE"})", "Nope"));
        const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
        EXPECT_EQ(answer.outcome, Outcome::HttpError) << status;
        EXPECT_EQ(answer.status, status);
        EXPECT_NE(answer.error.find(std::to_string(status)), std::string::npos) << answer.error;
        EXPECT_TRUE(answer.country.empty());
    }
}

TEST(LocationRequest, NoServerNoEndpointOrNoAnswerInTimeIsANetworkError) {
    EXPECT_EQ(LocationRequest::Fetch(ClosedPortUrl(), 3.0f).outcome, Outcome::NetworkError);
    const LocationAnswer none = LocationRequest::Fetch("", 3.0f);
    EXPECT_EQ(none.outcome, Outcome::NetworkError);
    EXPECT_NE(none.error.find("no geolocation endpoint"), std::string::npos);
    EXPECT_EQ(LocationRequest::Fetch("ftp://127.0.0.1/json", 1.0f).outcome, Outcome::NetworkError);

    LocalServer silent("");
    const LocationAnswer late = LocationRequest::Fetch(silent.url(), 0.3f);
    EXPECT_EQ(late.outcome, Outcome::NetworkError);
    EXPECT_FALSE(late.error.empty());
}

TEST(LocationRequest, MalformedOrUnexpectedBodiesAreBadAnswers) {
    const std::vector<std::string> bodies{
        "not json at all", R"({"country": "DE")", R"(["DE"])", R"({"city":"Paris"})", R"({"country": 49})",
        R"({"country": null})", R"({"country": {"code":"DE"}})", R"({"country": ""})",
        "{\"country\": \"" + std::string(LocationRequest::MAX_COUNTRY_BYTES + 1, 'D') + "\"}", ""};
    for (const std::string& body : bodies) {
        LocalServer server(Http(200, body));
        const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
        EXPECT_EQ(answer.outcome, Outcome::BadAnswer) << body.substr(0, 40);
        EXPECT_TRUE(answer.country.empty());
    }
}

TEST(LocationRequest, AHugeBodyIsNotReadWhetherItsSizeIsAnnouncedOrNot) {
    const std::string huge = "{\"country\":\"DE\",\"pad\":\"" + std::string(LocationRequest::MAX_BODY_BYTES * 4, 'x') + "\"}";
    LocalServer announced(Http(200, huge));
    EXPECT_EQ(LocationRequest::Fetch(announced.url(), 3.0f).outcome, Outcome::NetworkError);

    LocalServer unannounced("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + huge);
    const LocationAnswer answer = LocationRequest::Fetch(unannounced.url(), 3.0f);
    EXPECT_EQ(answer.outcome, Outcome::NetworkError);
    EXPECT_NE(answer.error.find("larger than"), std::string::npos) << answer.error;
}

TEST(LocationRequest, SendRunsOffTheCallingThreadAndHandsTheAnswerOver) {
    LocalServer server(Http(200, R"({"country":"IT"})"));
    auto request = LocationRequest::Send(server.url(), 3.0f);
    while (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const LocationAnswer answer = request->answer();
    EXPECT_EQ(answer.country, "IT");
}

}  // namespace
}  // namespace zk
