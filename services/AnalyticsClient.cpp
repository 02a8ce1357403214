/*
 * Appends analytics lines as JSON to one local file. CheckAndFixDependenciesAsync opens that file
 * on a worker thread and reports to a continuation there; once collection is enabled,
 * SetUserProperty and LogEvent build lines for WriteLine. One mutex guards the sink, the settings,
 * the session counter and the task queue, and it is released before a continuation or a posted
 * task runs.
 */
#include "services/AnalyticsClient.h"

#include "economy/DateTime.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace zk {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableOther: break;
    }
    return "UnavailableOther";
}

// dataDir_ is declared before sinkPath_, so the path is built from the member, not from the
// moved-from argument. An empty directory gives an empty path, which the check reports as
// UnavailableMissing.
AnalyticsClient::AnalyticsClient(std::string dataDir)
    : dataDir_(std::move(dataDir)), sinkPath_(dataDir_.empty() ? std::string() : JoinPath(dataDir_, FILE_NAME)) {}

AnalyticsClient::~AnalyticsClient() { WaitForDependencyCheck(); }

void AnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier check is
    // joined first.
    WaitForDependencyCheck();
    worker_ = std::thread([this, continuation = std::move(continuation)] {
        DependencyStatus status = DependencyStatus::Available;
        std::error_code ec;
        const auto sinkKind = std::filesystem::status(sinkPath_, ec).type();
        if (sinkPath_.empty() || GameFilesFrozen() || !std::filesystem::is_directory(dataDir_, ec)) {
            status = DependencyStatus::UnavailableMissing;
        } else if (sinkKind != std::filesystem::file_type::not_found && sinkKind != std::filesystem::file_type::regular) {
            // A pipe in the file's place would hold this thread, and the game's exit with it.
            Log::Error("The analytics file {} is not a regular file; it is left as it is, and no events are recorded", sinkPath_);
            status = DependencyStatus::UnavailablePermission;
        } else {
            // A missing file gets here too, as append mode creates it. The lock ends with this
            // block because the continuation may call client methods that take the same
            // non-recursive mutex.
            std::lock_guard lock(mutex_);
            sink_.open(sinkPath_, std::ios::app | std::ios::binary);
            if (!sink_) status = DependencyStatus::UnavailablePermission;
        }
        if (continuation) continuation(status);
    });
}

void AnalyticsClient::WaitForDependencyCheck() {
    // A thread cannot join itself, so a call from the continuation returns at once.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void AnalyticsClient::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void AnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["time"] = DateTime::Now().ToString();
    line["user_property"] = {{name, value}};
    std::lock_guard lock(mutex_);
    if (collectionEnabled_) WriteLine(line.dump());
}

void AnalyticsClient::SetUserId(const std::string& id) {
    std::lock_guard lock(mutex_);
    userId_ = id;
}

void AnalyticsClient::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
    std::lock_guard lock(mutex_);
    sessionTimeout_ = timeout;
}

void AnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated parameter name overwrites the earlier value.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["time"] = DateTime::Now().ToString();
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // Sessions count from 1. With a time-out of 1800 seconds, a gap of exactly 1800 stays in the
    // session and 1801 opens the next; events dropped above do not move lastEvent_.
    if (session_ == 0 || now - lastEvent_ > sessionTimeout_) ++session_;
    lastEvent_ = now;
    line["session"] = session_;
    if (!userId_.empty()) line["user_id"] = userId_;
    line["event"] = name;
    line["parameters"] = std::move(params);
    // Texts the game passes may hold anything; invalid UTF-8 is replaced rather than thrown on.
    WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AnalyticsClient::RequestNotificationPermission() { notificationPermission_.store(true, std::memory_order_release); }

void AnalyticsClient::PostToMainThread(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    mainThreadTasks_.push_back(std::move(task));
}

void AnalyticsClient::RunMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(mutex_);
        // Tasks run without the lock, so they may call the client; what they post waits for the
        // next call.
        tasks.swap(mainThreadTasks_);
    }
    for (auto& task : tasks) task();
}

// The caller must hold mutex_.
void AnalyticsClient::WriteLine(const std::string& line) {
    // A replay plays what a run already reported.
    if (!sink_.is_open() || GameFilesFrozen()) return;
    sink_ << line << '\n';
    sink_.flush();
    // After an append the position is the end of the file, so tellp gives its size. The line that
    // reaches 4194304 bytes stays in the old file; if the rename fails, the same file is reopened
    // and appended to.
    if (static_cast<size_t>(sink_.tellp()) < MAX_SINK_BYTES) return;
    sink_.close();
    std::error_code ec;
    std::filesystem::rename(sinkPath_, sinkPath_ + ".1", ec);
    sink_.open(sinkPath_, std::ios::app | std::ios::binary);
}

}  // namespace zk
