#pragma once
#include "services/Notifications.h"

#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The local-notification service of a desktop build: scheduled notifications are kept in
/// "notifications.json" in the data directory and shown when the game next starts after they fell due.
class DesktopNotificationScheduler : public IPlatformNotificationScheduler {
public:
    static constexpr const char* FILE_NAME = "notifications.json";
    static constexpr size_t MAX_FILE_BYTES = 64u << 10;
    static constexpr size_t MAX_NOTIFICATIONS = 64;

    struct Stored {
        int32_t id = 0;
        std::string title;
        std::string body;
        DateTime fireTime;
    };

    explicit DesktopNotificationScheduler(std::string path) : path_(std::move(path)) {}

    void Init() override {}
    void Schedule(const PlatformNotification& notification, const DateTime& now) override;
    void Cancel(int32_t id) override;
    void CancelAll() override;

    /// Every scheduled notification, soonest first.
    std::vector<Stored> Pending() const;
    /// Removes and returns the notifications due at `now`, soonest first.
    std::vector<Stored> TakeDue(const DateTime& now);

    /// The notifications in `text` (the file's contents), soonest first; entries that cannot be used are
    /// recorded in `errors` and left out.
    static std::vector<Stored> Parse(std::string_view text, std::vector<std::string>& errors);

private:
    /// A file that does not read cleanly is kept aside (".bad") and the notifications that did read are
    /// written back in its place.
    std::vector<Stored> Read() const;
    void Write(const std::vector<Stored>& list) const;

    std::string path_;
};

}  // namespace zk
