#pragma once
#include "services/AnalyticsTypes.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zk {

/// The analytics service of this build: a local client that appends each event as one JSON line to
/// "analytics.jsonl" in the data directory. Like a remote client it checks its dependencies on a worker
/// thread, takes events only once collection is enabled, and may be called from either thread.
class AnalyticsClient {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    /// A sink grown past this many bytes is moved aside to FILE_NAME + ".1" (replacing the older one).
    static constexpr size_t MAX_SINK_BYTES = 4u << 20;

    /// The service's default app: what events are logged against.
    struct App {
        std::string name;
    };

    explicit AnalyticsClient(std::string dataDir);
    /// Waits for a dependency check still under way.
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    /// Checks that the sink can be written, on a worker thread; `continuation` runs on that thread.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    /// Blocks until the check and its continuation have finished.
    void WaitForDependencyCheck();

    const App* DefaultApp() const { return &app_; }
    void SetAnalyticsCollectionEnabled(bool enabled);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetUserId(const std::string& id);
    void SetSessionTimeoutDuration(std::chrono::seconds timeout);
    /// Writes the event, or drops it while collection is off.
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
    void RequestNotificationPermission();
    bool notificationPermission() const { return notificationPermission_.load(std::memory_order_acquire); }

    /// Work that a worker thread hands to the game's main thread, run by `RunMainThreadTasks`.
    void PostToMainThread(std::function<void()> task);
    void RunMainThreadTasks();

    const std::string& sinkPath() const { return sinkPath_; }

private:
    void WriteLine(const std::string& line);

    const std::string dataDir_;
    const std::string sinkPath_;
    App app_{"[DEFAULT]"};
    std::thread worker_;
    std::atomic<bool> notificationPermission_{false};

    std::mutex mutex_;
    std::ofstream sink_;
    bool collectionEnabled_ = false;
    std::string userId_;
    std::chrono::seconds sessionTimeout_{1800};
    std::chrono::steady_clock::time_point lastEvent_{};
    int session_ = 0;
    std::vector<std::function<void()>> mainThreadTasks_;
};

}  // namespace zk
