#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace zk {

/// What the geolocation service answered.
struct LocationAnswer {
    enum class Outcome {
        /// A JSON object with a string "country".
        Country,
        /// The server answered with an error status.
        HttpError,
        /// No answer: no endpoint, no connection, a time-out, or a body over the size limit.
        NetworkError,
        /// An answer that is not JSON, or lacks a string "country".
        BadAnswer,
    };
    Outcome outcome = Outcome::NetworkError;
    std::string country;
    /// The HTTP status, or 0 without an answer.
    long status = 0;
    /// Why there is no country, for the log.
    std::string error;

    bool ok() const { return outcome == Outcome::Country; }
};

/// One HTTP GET to the IP geolocation service, run on a worker thread so the frame never waits for the network.
class LocationRequest {
public:
    /// Bodies larger than this are not read (the service answers a few hundred bytes).
    static constexpr size_t MAX_BODY_BYTES = 64u << 10;
    /// Longer "country" values are no country code.
    static constexpr size_t MAX_COUNTRY_BYTES = 64;

    /// Starts the request; an empty endpoint finishes at once with a network error.
    static std::unique_ptr<LocationRequest> Send(const std::string& endpoint, float timeoutSec);
    /// The same request done on the calling thread (the worker's body; tests call it directly).
    static LocationAnswer Fetch(const std::string& endpoint, float timeoutSec);
    /// Reads a service answer: a JSON object whose "country" is a string.
    static LocationAnswer ParseBody(const std::string& body);
    /// The endpoint as a log may show it: scheme, host, port and path, without user, password or query,
    /// which may carry a key.
    static std::string ShownAddress(const std::string& endpoint);
    /// Logs a request that got no answer, with its cause, once: the same failure again (a request tried
    /// again) stays quiet until a request succeeds or fails otherwise. Main thread only.
    static void LogFailure(const std::string& endpoint, const LocationAnswer& answer);

    /// Dropping an unfinished request never waits for the network: the worker finishes on its own.
    ~LocationRequest() = default;
    bool isDone() const;
    /// The answer once `isDone`; before that an empty network error.
    LocationAnswer answer() const;

private:
    struct Shared {
        std::atomic<bool> done{false};
        LocationAnswer answer;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace zk
