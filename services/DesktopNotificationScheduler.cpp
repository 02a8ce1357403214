/*
 * Keeps scheduled notifications in a single JSON file and holds no list in memory. Each operation
 * reads the whole file, changes the list and writes it back when needed, so Read and Write carry
 * all the state between calls. Both reading and scheduling leave the list sorted by fire time,
 * which the eviction in Schedule and the order returned by TakeDue rely on.
 */
#include "services/DesktopNotificationScheduler.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace zk {

std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::Read() const {
    std::vector<Stored> list;
    std::error_code ec;
    // A missing file simply means nothing is scheduled, so it is not logged as damage.
    if (path_.empty() || !std::filesystem::exists(path_, ec)) return list;
    const auto bytes = ReadFile(path_, MAX_FILE_BYTES);
    const nlohmann::json root = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
    if (!root.is_array()) {
        Log::Error("The notification file {} is damaged; its notifications are dropped", path_);
        return list;
    }
    for (const auto& entry : root) {
        // The object test must come first, because value() throws on other JSON types. A missing
        // key yields null, which then fails its type test.
        if (!entry.is_object() || !entry.value("id", nlohmann::json()).is_number_integer() ||
            !entry.value("fireTicks", nlohmann::json()).is_number_integer() || !entry.value("title", nlohmann::json()).is_string() ||
            !entry.value("body", nlohmann::json()).is_string()) {
            Log::Warning("{}: an entry without id, title, body and fireTicks is skipped", FILE_NAME);
            continue;
        }
        const int64_t ticks = entry["fireTicks"].get<int64_t>();
        // Ticks outside the DateTime range are dropped before a DateTime is built from them.
        if (ticks < 0 || ticks > DateTime::MAX_TICKS) continue;
        list.push_back({entry["id"].get<int32_t>(), entry["title"].get<std::string>(), entry["body"].get<std::string>(),
                        DateTime(ticks, DateTimeKind::Local)});
        if (list.size() >= MAX_NOTIFICATIONS) break;
    }
    std::stable_sort(list.begin(), list.end(), [](const Stored& a, const Stored& b) { return a.fireTime < b.fireTime; });
    return list;
}

void DesktopNotificationScheduler::Write(const std::vector<Stored>& list) const {
    nlohmann::ordered_json root = nlohmann::ordered_json::array();
    for (const auto& s : list) {
        nlohmann::ordered_json entry;
        entry["id"] = s.id;
        entry["title"] = s.title;
        entry["body"] = s.body;
        // The readable time is only for people looking at the file; Read takes the time from
        // fireTicks alone.
        entry["fireTime"] = s.fireTime.ToString();
        entry["fireTicks"] = s.fireTime.ticks();
        root.push_back(std::move(entry));
    }
    // The replace handler substitutes invalid UTF-8 in a title or body, where the default handler
    // would throw.
    if (!WriteFileAtomic(path_, root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n"))
        Log::Warning("The notification file {} could not be written", path_);
}

void DesktopNotificationScheduler::Schedule(const PlatformNotification& notification, const DateTime& now) {
    auto list = Read();
    // An id is scheduled at most once, the newer request winning. Removing the old entry before
    // the size check means rescheduling in a full list pushes out nothing else.
    std::erase_if(list, [&](const Stored& s) { return s.id == notification.id; });
    // The list is sorted, so the entry dropped to make room is the one due soonest.
    if (list.size() >= MAX_NOTIFICATIONS) list.erase(list.begin());
    list.push_back({notification.id, notification.title, notification.body,
                    now.AddSeconds(static_cast<double>(notification.delayMilliseconds) / 1000.0)});
    std::stable_sort(list.begin(), list.end(), [](const Stored& a, const Stored& b) { return a.fireTime < b.fireTime; });
    Write(list);
}

void DesktopNotificationScheduler::Cancel(int32_t id) {
    auto list = Read();
    if (std::erase_if(list, [id](const Stored& s) { return s.id == id; }) > 0) Write(list);
}

// Leaves a file holding an empty list rather than deleting it.
void DesktopNotificationScheduler::CancelAll() { Write({}); }

std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::Pending() const { return Read(); }

std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::TakeDue(const DateTime& now) {
    auto list = Read();
    std::vector<Stored> due;
    // The predicate also collects what it removes. An entry due exactly at `now` counts: at 12:00,
    // entries for 11:00 and 12:00 are taken and one for 13:00 stays.
    std::erase_if(list, [&](const Stored& s) {
        if (s.fireTime > now) return false;
        due.push_back(s);
        return true;
    });
    if (!due.empty()) Write(list);
    return due;
}

}  // namespace zk
