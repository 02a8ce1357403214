/*
 * Checks how a geolocation request turns a server's reply into an outcome: a country, a bad
 * answer, an HTTP error or a network error. Most tests start a local server with a canned
 * response, fetch from it with a time limit and compare the outcome, the country and the error
 * text. Others cover what is logged after a failure and the variant that is sent first and asked
 * for its answer later. Each server lives on the test's stack and must outlast the request made to
 * it.
 */
#include "platform/core/Log.h"
#include "services/GameConfig.h"
#include "services/LocationRequest.h"

#include <gtest/gtest.h>

#include "tests/services/LocalHttpServer.h"

#include <string>
#include <thread>

namespace zk {
namespace {

using testing::ClosedPortUrl;
using testing::Http;
using testing::LocalServer;

using Outcome = LocationAnswer::Outcome;

// The other fields must neither disturb the result nor cause an error, and one fetch must reach
// the server exactly once.
TEST(LocationRequest, ReadsTheCountryAndIgnoresTheRest) {
    LocalServer server(Http(200, R"({"ip":"203.0.113.9","city":"Lyon","country":"FR","loc":"45.7,4.8"})"));
    const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
    EXPECT_EQ(answer.outcome, Outcome::Country) << answer.error;
    EXPECT_EQ(answer.country, "FR");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(server.requests(), 1);
}

// Feeds the fetched code straight into a default GameConfig. The match is case-sensitive: "DE" is
// in the list while "de" is not, although the request itself accepts both.
TEST(LocationRequest, ChoosesTheEuropeanPageOnlyForCountriesInTheList) {
    const GameConfig config;
    struct Case {
        const char* body;
        bool european;
    };
    for (const Case& c : {Case{R"({"country":"DE"})", true}, Case{R"({"country":"US"})", false}, Case{R"({"country":"de"})", false},
                          Case{R"({"country":"GB"})", true}}) {
        LocalServer server(Http(200, c.body));
        const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
        ASSERT_TRUE(answer.ok()) << c.body << ": " << answer.error;
        EXPECT_EQ(config.IsEuropean(answer.country), c.european) << c.body;
    }
}

// Each error is compared by its beginning only, so the text may go on after it. The length case
// stops at "at most" and thus doesn't depend on the limit's number.
TEST(LocationRequest, AnAnswerWithoutAUsableCountryIsABadAnswerThatSaysWhy) {
    struct Case {
        const char* body;
        const char* error;
    };
    for (const Case& c :
         {Case{"<html>", "the geolocation answer: expected JSON, found a damaged text"},
          Case{R"(["DE"])", "the geolocation answer: expected an object at the top, found a list"},
          Case{R"({"city":"Berlin"})", "the geolocation answer: country: expected a text, found nothing"},
          Case{R"({"country":7})", "the geolocation answer: country: expected a text of at most"},
          Case{R"({"country":""})", "the geolocation answer: country: expected a country code, found the text \"\""}}) {
        LocalServer server(Http(200, c.body));
        const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
        EXPECT_EQ(answer.outcome, Outcome::BadAnswer) << c.body;
        EXPECT_TRUE(answer.error.starts_with(c.error)) << c.body << ": " << answer.error;
        EXPECT_TRUE(answer.country.empty()) << c.body;
    }
}

// The body would be a perfectly good answer, so only the status can cause the rejection. The
// country must stay empty, and the error must contain the status number, such as "503".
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

// Four causes share one outcome: a refused connection, an empty endpoint, a scheme other than HTTP
// and a server that stays silent.
TEST(LocationRequest, NoServerNoEndpointOrNoAnswerInTimeIsANetworkError) {
    EXPECT_EQ(LocationRequest::Fetch(ClosedPortUrl(), 3.0f).outcome, Outcome::NetworkError);
    const LocationAnswer none = LocationRequest::Fetch("", 3.0f);
    EXPECT_EQ(none.outcome, Outcome::NetworkError);
    EXPECT_NE(none.error.find("no geolocation endpoint"), std::string::npos);
    EXPECT_EQ(LocationRequest::Fetch("ftp://127.0.0.1/json", 1.0f).outcome, Outcome::NetworkError);

    // An empty response makes the server accept the request and then hold the connection, so only
    // the 0.3 second limit can end this fetch.
    LocalServer silent("");
    const LocationAnswer late = LocationRequest::Fetch(silent.url(), 0.3f);
    EXPECT_EQ(late.outcome, Outcome::NetworkError);
    EXPECT_FALSE(late.error.empty());
}

TEST(LocationRequest, AFailedRequestIsLoggedOnceWithItsCauseAndNoSecrets) {
    std::string endpoint = ClosedPortUrl();
    endpoint.insert(endpoint.find("://") + 3, "user:hunter2@");
    endpoint += "?key=secret-key";
    const LocationAnswer failed = LocationRequest::Fetch(endpoint, 3.0f);
    ASSERT_EQ(failed.outcome, Outcome::NetworkError);
    // Capturing starts after the fetch, so the count below covers just the lines that LogFailure()
    // writes.
    LogCapture log;
    // Three calls stand for three frames that see the same failed answer; only the first may write
    // a line.
    for (int frame = 0; frame < 3; ++frame) LocationRequest::LogFailure(endpoint, failed);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines().front().text;
    EXPECT_NE(line.find("The geolocation request to http://127.0.0.1:"), std::string::npos) << line;
    EXPECT_NE(line.find(failed.error), std::string::npos) << line;
    EXPECT_FALSE(failed.error.empty());
    // The line also contains the error text, so this search covers secrets that might slip in
    // through the error.
    for (const char* secret : {"hunter2", "user", "secret-key", "key="}) EXPECT_EQ(line.find(secret), std::string::npos) << line;

    // Once a request gets through, the next failure is news again.
    LocalServer server(Http(200, R"({"country":"FR"})"));
    LocationRequest::LogFailure(server.url(), LocationRequest::Fetch(server.url(), 3.0f));
    LocationRequest::LogFailure(endpoint, failed);
    // Two lines in all: one for each failure after a fresh start, and none for the successful
    // answer in between.
    EXPECT_EQ(log.lines().size(), 2u);
}

// Looks at the outcome for a wider range of bodies, without checking the error text. One body
// lacks only its closing brace, so a country that can be read from damaged JSON still doesn't
// count. Another is one byte over the country limit.
TEST(LocationRequest, MalformedOrUnexpectedBodiesAreBadAnswers) {
    const std::vector<std::string> bodies{"not json at all",
                                          R"({"country": "DE")",
                                          R"(["DE"])",
                                          R"({"city":"Paris"})",
                                          R"({"country": 49})",
                                          R"({"country": null})",
                                          R"({"country": {"code":"DE"}})",
                                          R"({"country": ""})",
                                          "{\"country\": \"" + std::string(LocationRequest::MAX_COUNTRY_BYTES + 1, 'D') + "\"}",
                                          ""};
    for (const std::string& body : bodies) {
        // The empty body still makes a full response with Content-Length: 0, so the server
        // answers; only a wholly empty response would keep it silent.
        LocalServer server(Http(200, body));
        const LocationAnswer answer = LocationRequest::Fetch(server.url(), 3.0f);
        EXPECT_EQ(answer.outcome, Outcome::BadAnswer) << body.substr(0, 40);
        EXPECT_TRUE(answer.country.empty());
    }
}

// The JSON is valid and its country comes first, so nothing but the size, over four times the
// limit, can cause the refusal.
TEST(LocationRequest, AHugeBodyIsNotReadWhetherItsSizeIsAnnouncedOrNot) {
    const std::string huge = "{\"country\":\"DE\",\"pad\":\"" + std::string(LocationRequest::MAX_BODY_BYTES * 4, 'x') + "\"}";
    LocalServer announced(Http(200, huge));
    EXPECT_EQ(LocationRequest::Fetch(announced.url(), 3.0f).outcome, Outcome::NetworkError);

    // Without a Content-Length the end of the body is marked by closing the connection, so the
    // client can notice the excess only while the data arrives.
    LocalServer unannounced("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" + huge);
    const LocationAnswer answer = LocationRequest::Fetch(unannounced.url(), 3.0f);
    EXPECT_EQ(answer.outcome, Outcome::NetworkError);
    EXPECT_NE(answer.error.find("larger than"), std::string::npos) << answer.error;
}

// The answer is taken only once isDone() reports true. The loop has no limit of its own and relies
// on the request finishing, by its 3 second limit at the latest.
TEST(LocationRequest, SendRunsOffTheCallingThreadAndHandsTheAnswerOver) {
    LocalServer server(Http(200, R"({"country":"IT"})"));
    auto request = LocationRequest::Send(server.url(), 3.0f);
    while (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const LocationAnswer answer = request->answer();
    EXPECT_EQ(answer.country, "IT");
}

}  // namespace
}  // namespace zk
