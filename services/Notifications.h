#pragma once
#include "economy/DateTime.h"

#include <cstdint>
#include <string>

namespace zk {

/// Scheduling again with the same id replaces the earlier notification.
enum class NotificationUniqueID : int32_t { CoinReward = 0, DailyBonus24 = 1, DailyBonus48 = 2, DailyBonus72 = 3 };

/// A notification the game asks for: shown `delaySeconds` from now (moved into the daytime window).
struct NotificationData {
    NotificationUniqueID uniqueId = NotificationUniqueID::CoinReward;
    std::string title;
    std::string body;
    double delaySeconds = 0;

    /// "id: 1 title: … body: … date: yyyy-MM-dd HH:mm:ss", the date being `now` plus the delay.
    std::string ToString(const DateTime& now) const;
};

/// What the phone's local-notification service is handed.
struct PlatformNotification {
    int32_t id = 0;
    std::string title;
    std::string body;
    int64_t delayMilliseconds = 0;
    bool defaultAlerts = true;
    bool alertOnce = true;
    bool autoCancel = true;
    std::string smallIcon;
    std::string accentColor;
};

/// The platform's local-notification service behind the four operations the game uses.
class IPlatformNotificationScheduler {
public:
    virtual ~IPlatformNotificationScheduler() = default;
    virtual void Init() = 0;
    virtual void Schedule(const PlatformNotification& notification, const DateTime& now) = 0;
    virtual void Cancel(int32_t id) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace zk
