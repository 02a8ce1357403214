/*
 * Asks a web service for a country over HTTP without holding up the caller. Send starts a detached
 * thread that runs Fetch, which checks the transfer and the status and passes the body to
 * ParseBody. The thread writes the result into a block it shares with the request and then sets
 * `done`, so the caller polls isDone before taking the answer. LogFailure reports network
 * failures, naming the endpoint through ShownAddress.
 */
#include "services/LocationRequest.h"

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <thread>

namespace zk {

namespace {
struct Body {
    std::string bytes;
    bool tooLarge = false;
};

// curl may deliver the body in several pieces, so the check uses the total so far. The flag tells
// this stop apart from other write errors.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->bytes.size() + n > LocationRequest::MAX_BODY_BYTES) {
        body->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    body->bytes.append(data, n);
    return n;
}

// Several Fetch threads may start together; call_once lets one do the setup while the others wait
// for it to finish.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

LocationAnswer LocationRequest::ParseBody(const std::string& body) {
    LocationAnswer answer;
    answer.outcome = LocationAnswer::Outcome::BadAnswer;
    std::vector<std::string> errors;
    const JsonReader read("the geolocation answer", errors);
    const auto root = read.ParseObject(body);
    // A country that is present but empty passes Read, so it is recorded as an error here.
    if (root && read.Read(*root, "country", answer.country, MAX_COUNTRY_BYTES, JsonReader::Presence::Required) &&
        answer.country.empty())
        read.Fail("country", "a country code", &(*root)["country"]);
    if (!errors.empty()) {
        answer.country.clear();
        answer.error = errors.front();
        return answer;
    }
    answer.outcome = LocationAnswer::Outcome::Country;
    return answer;
}

LocationAnswer LocationRequest::Fetch(const std::string& endpoint, float timeoutSec) {
    LocationAnswer answer;
    if (endpoint.empty()) {
        answer.error = "no geolocation endpoint is configured";
        return answer;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.error = "the HTTP client could not start";
        return answer;
    }
    Body body;
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    // 4.0 seconds gives 4000 ms. Less than one millisecond truncates to 0, which curl takes as no
    // limit on the transfer, hence the minimum of 1 below.
    const long timeoutMs = static_cast<long>(timeoutSec * 1000.0f);
    curl_easy_setopt(curl, CURLOPT_URL, endpoint.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which do not suit a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: its 3xx status is below 400, so its body goes to ParseBody.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops a body whose announced length is too large; Collect counts the bytes that arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MAX_BODY_BYTES));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Zapkin");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_easy_cleanup(curl);

    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        answer.outcome = LocationAnswer::Outcome::NetworkError;
        answer.error = "the answer is larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
        return answer;
    }
    if (code != CURLE_OK) {
        answer.outcome = LocationAnswer::Outcome::NetworkError;
        // The detail names what failed ("Failed to connect to … port 9"); the code's text is the fallback.
        answer.error = detail[0] ? detail : curl_easy_strerror(code);
        return answer;
    }
    if (answer.status >= 400) {
        answer.outcome = LocationAnswer::Outcome::HttpError;
        answer.error = "HTTP/1.1 " + std::to_string(answer.status);
        return answer;
    }
    // ParseBody builds a new answer without this status, so it is saved across the assignment.
    const long status = answer.status;
    answer = ParseBody(body.bytes);
    answer.status = status;
    return answer;
}

std::unique_ptr<LocationRequest> LocationRequest::Send(const std::string& endpoint, float timeoutSec) {
    auto request = std::make_unique<LocationRequest>();
    // The worker owns its share of the answer, so the request may be dropped (the splash left) at any time.
    std::thread([shared = request->shared_, endpoint, timeoutSec] {
        shared->answer = Fetch(endpoint, timeoutSec);
        // The release store pairs with the acquire load in isDone: a caller that sees true also
        // sees the finished answer.
        shared->done.store(true, std::memory_order_release);
    }).detach();
    return request;
}

std::string LocationRequest::ShownAddress(const std::string& endpoint) {
    CURLU* url = curl_url();
    std::string shown = "an address that cannot be read";
    if (url && curl_url_set(url, CURLUPART_URL, endpoint.c_str(), 0) == CURLUE_OK) {
        // Dropped before the whole address is read back: what is left has no secrets in it.
        curl_url_set(url, CURLUPART_USER, nullptr, 0);
        curl_url_set(url, CURLUPART_PASSWORD, nullptr, 0);
        curl_url_set(url, CURLUPART_QUERY, nullptr, 0);
        curl_url_set(url, CURLUPART_FRAGMENT, nullptr, 0);
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text) shown = text;
        curl_free(text);
    }
    // Both this call and curl_free accept null, so the failure paths need no tests of their own.
    curl_url_cleanup(url);
    return shown;
}

void LocationRequest::LogFailure(const std::string& endpoint, const LocationAnswer& answer) {
    static std::string lastLogged;
    // Any other outcome forgets the last line. The same failure in a row is logged once, but one
    // that returns after a success is logged again.
    if (answer.outcome != LocationAnswer::Outcome::NetworkError) {
        lastLogged.clear();
        return;
    }
    const std::string line = endpoint.empty()
                                 ? answer.error
                                 : fmt::format("The geolocation request to {} failed: {}", ShownAddress(endpoint), answer.error);
    if (line == lastLogged) return;
    lastLogged = line;
    Log::Warning(line);
}

bool LocationRequest::isDone() const { return shared_->done.load(std::memory_order_acquire); }

// Until the thread is done this gives a default answer and leaves the shared one alone, as the
// thread may still be writing it.
LocationAnswer LocationRequest::answer() const { return isDone() ? shared_->answer : LocationAnswer{}; }

}  // namespace zk
