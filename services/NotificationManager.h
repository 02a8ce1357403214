#pragma once
#include "platform/core/Event.h"
#include "services/Notifications.h"

#include <memory>

namespace zk {

/// The game's local notifications: each is moved into the daytime window (10:00 to 20:59) and handed to
/// the platform's scheduler, which is made on first use.
class NotificationManager {
public:
    static constexpr int EARLIEST_NOTIFICATION_HOUR = 10;
    static constexpr int LATEST_NOTIFICATION_HOUR = 20;
    static constexpr const char* SMALL_ICON = "zapkin_notification_icon";
    static inline const NotificationData dailyBonusTemplate{NotificationUniqueID::DailyBonus24, "Zapkin",
                                                            "Daily prize reward available!", 0};

    /// `target` unchanged inside the window; otherwise the hour is moved to 10 (the next day after 20:59),
    /// minutes and seconds kept.
    static DateTime GetDateInNotificationHourRange(const DateTime& target);
    /// The accent colour (red 1, green 0.9, blue 0.1) as "#" and six hexadecimal digits.
    static std::string AccentColor();

    static void Schedule(const NotificationData& data);
    static void Schedule(const NotificationData& data, const DateTime& now);
    static void Cancel(NotificationUniqueID id);
    static void CancelAll();

    /// The scheduler in use, made (the desktop one, in the data directory) and initialised on first use.
    static IPlatformNotificationScheduler& scheduler();
    /// Replaces the scheduler (another platform, or a fresh data directory); null makes a new one on next use.
    static void SetScheduler(std::unique_ptr<IPlatformNotificationScheduler> scheduler);

    /// Shows, once, every notification of the desktop scheduler that fell due while the game was closed.
    static void ShowDueNotifications(const DateTime& now);
    /// A due notification is shown (title, body): the toast listens.
    static inline Event<const std::string&, const std::string&> OnNotificationShown;
};

}  // namespace zk
