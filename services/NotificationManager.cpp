/*
 * Turns a notification request into a platform notification that fires in the daytime, and
 * announces due ones through an event. Scheduling limits the delay, moves the date into the window
 * and converts it back to a delay from the same `now`. Scheduling, cancelling and showing all go
 * through `scheduler()`, so they share one process-wide instance.
 */
#include "services/NotificationManager.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "services/DesktopNotificationScheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
constexpr int64_t TICKS_PER_HOUR = 3600 * DateTime::TICKS_PER_SECOND;

std::unique_ptr<IPlatformNotificationScheduler>& Current() {
    static std::unique_ptr<IPlatformNotificationScheduler> scheduler;
    return scheduler;
}

// Whole hours since midnight, the remainder dropped: 20:59:59 is still hour 20, which is why the
// window's upper bound is compared inclusively.
int HourOf(const DateTime& time) { return static_cast<int>((time.ticks() % DateTime::TICKS_PER_DAY) / TICKS_PER_HOUR); }

/// Rounds as the engine's colour-to-text conversion does: halves to even.
int Channel(float value) { return static_cast<int>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::string NotificationData::ToString(const DateTime& now) const {
    return fmt::format("id: {} title: {} body: {} date: {}", static_cast<int>(uniqueId), title, body,
                       now.AddSeconds(delaySeconds).ToString());
}

DateTime NotificationManager::GetDateInNotificationHourRange(const DateTime& target) {
    const int hour = HourOf(target);
    // At 23:15 the date moves on a day and then by 10 - 23 = -13 hours, giving 10:15; at 03:40 it
    // stays on its day and gains 7 hours, giving 10:40.
    if (hour >= EARLIEST_NOTIFICATION_HOUR && hour <= LATEST_NOTIFICATION_HOUR) return target;
    DateTime moved = hour > LATEST_NOTIFICATION_HOUR ? target.AddDays(1) : target;
    return DateTime(moved.ticks() + (EARLIEST_NOTIFICATION_HOUR - hour) * TICKS_PER_HOUR, moved.kind());
}

std::string NotificationManager::AccentColor() {
    return fmt::format("#{:02X}{:02X}{:02X}", Channel(1.0f), Channel(0.9f), Channel(0.1f));
}

IPlatformNotificationScheduler& NotificationManager::scheduler() {
    auto& current = Current();
    if (!current) {
        current = std::make_unique<DesktopNotificationScheduler>(
            JoinPath(Application::persistentDataPath(), DesktopNotificationScheduler::FILE_NAME));
        current->Init();
    }
    return *current;
}

void NotificationManager::SetScheduler(std::unique_ptr<IPlatformNotificationScheduler> scheduler) {
    Current() = std::move(scheduler);
    // `scheduler()` initialises only the instance it makes itself, so a replacement must be
    // initialised here.
    if (Current()) Current()->Init();
}

void NotificationManager::Schedule(const NotificationData& data) { Schedule(data, DateTime::Now()); }

void NotificationManager::Schedule(const NotificationData& data, const DateTime& now) {
    // NaN would pass through `clamp` unchanged, so non-finite delays become zero first; the others
    // are held between now and 3650 days.
    const double delay = std::isfinite(data.delaySeconds) ? std::clamp(data.delaySeconds, 0.0, 3650.0 * 86400.0) : 0.0;
    const DateTime fire = GetDateInNotificationHourRange(now.AddSeconds(delay));
    PlatformNotification notification;
    notification.id = static_cast<int32_t>(data.uniqueId);
    notification.title = data.title;
    notification.body = data.body;
    // Measured from `now` to the moved date: one hour asked for at 22:00 fires at 10:00,
    // 43,200,000 ms later.
    notification.delayMilliseconds = (fire.ticks() - now.ticks()) / (DateTime::TICKS_PER_SECOND / 1000);
    notification.smallIcon = SMALL_ICON;
    notification.accentColor = AccentColor();
    Log::Info("Schedule notification {}", data.ToString(now));
    scheduler().Schedule(notification, now);
}

void NotificationManager::Cancel(NotificationUniqueID id) { scheduler().Cancel(static_cast<int32_t>(id)); }

void NotificationManager::CancelAll() { scheduler().CancelAll(); }

void NotificationManager::ShowDueNotifications(const DateTime& now) {
    // Only the desktop scheduler has its due list read here; with another one the call does
    // nothing.
    auto* desktop = dynamic_cast<DesktopNotificationScheduler*>(&scheduler());
    if (!desktop) return;
    for (const auto& due : desktop->TakeDue(now)) {
        Log::Info("Notification: {}: {}", due.title, due.body);
        OnNotificationShown.Invoke(due.title, due.body);
    }
}

}  // namespace zk
