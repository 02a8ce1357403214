/*
 * Keeps local notifications in one JSON file and works out which have fallen due. Nothing is
 * cached between calls: Schedule, Cancel and TakeDue read the whole file, change the list and
 * write it back, so the file is the only state besides its path. Read hands the text to Parse,
 * which checks each entry and sorts by fire time. The list stays soonest first, which Schedule
 * relies on when it drops the front entry to make room.
 */
#include "services/DesktopNotificationScheduler.h"

#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>

namespace zk {

std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::Parse(std::string_view text,
                                                                                      std::vector<std::string>& errors) {
    std::vector<Stored> list;
    const JsonReader read(FILE_NAME, errors);
    const auto root = read.ParseArray(text);
    if (!root) return list;
    // The limit counts accepted entries, so a damaged one takes no place. It applies in file
    // order, before the sort, and entries past it are left out without an error.
    for (size_t i = 0; i < root->size() && list.size() < MAX_NOTIFICATIONS; ++i) {
        const auto& entry = (*root)[i];
        const JsonReader in = read.At(i);
        constexpr auto required = JsonReader::Presence::Required;
        Stored stored;
        int64_t ticks = 0;
        if (!in.Read(entry, "id", stored.id, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), required) ||
            !in.Read(entry, "title", stored.title, MAX_FILE_BYTES, required) ||
            !in.Read(entry, "body", stored.body, MAX_FILE_BYTES, required) ||
            !in.Read(entry, "fireTicks", ticks, int64_t{0}, DateTime::MAX_TICKS, required))
            continue;
        stored.fireTime = DateTime(ticks, DateTimeKind::Local);
        list.push_back(std::move(stored));
    }
    std::stable_sort(list.begin(), list.end(), [](const Stored& a, const Stored& b) { return a.fireTime < b.fireTime; });
    return list;
}

std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::Read() const {
    std::error_code ec;
    if (path_.empty() || !std::filesystem::exists(path_, ec)) return {};
    if (!std::filesystem::is_regular_file(path_, ec)) {
        Log::Warning("The notification file {} is not a regular file; it is left as it is and nothing is scheduled", path_);
        return {};
    }
    std::vector<std::string> errors;
    std::vector<Stored> list;
    if (const auto bytes = ReadFile(path_, MAX_FILE_BYTES))
        list = Parse(*bytes, errors);
    else
        errors.push_back(fmt::format("{}: cannot be read or is larger than {} bytes", FILE_NAME, MAX_FILE_BYTES));
    if (errors.empty()) return list;
    LogReadErrors(errors);
    // The repaired list replaces the file only after the damaged one has been kept. When keeping
    // fails, nothing is written and the entries that read are still returned.
    if (const auto kept = KeepDamagedFile(path_)) {
        Log::Error("The notification file {} is damaged; it is kept as {} and the notifications that read ({}) stay scheduled", path_,
                   *kept, list.size());
        Write(list);
    }
    return list;
}

void DesktopNotificationScheduler::Write(const std::vector<Stored>& list) const {
    nlohmann::ordered_json root = nlohmann::ordered_json::array();
    for (const auto& s : list) {
        nlohmann::ordered_json entry;
        entry["id"] = s.id;
        entry["title"] = s.title;
        entry["body"] = s.body;
        // Parse takes the time from fireTicks, so editing this text in the file changes nothing.
        entry["fireTime"] = s.fireTime.ToString();
        entry["fireTicks"] = s.fireTime.ticks();
        root.push_back(std::move(entry));
    }
    // The replace handler swaps invalid UTF-8 in a title or body for a replacement character,
    // where the default handler would throw.
    if (!WriteFileAtomic(path_, root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n"))
        Log::Warning("The notification file {} could not be written", path_);
}

void DesktopNotificationScheduler::Schedule(const PlatformNotification& notification, const DateTime& now) {
    auto list = Read();
    // An id is scheduled at most once. Removing the old entry before the size check means that
    // rescheduling one of 64 leaves 63 and pushes nothing else out.
    std::erase_if(list, [&](const Stored& s) { return s.id == notification.id; });
    if (list.size() >= MAX_NOTIFICATIONS) list.erase(list.begin());
    // A delay of 90500 ms becomes 90.5 seconds after `now`.
    list.push_back({notification.id, notification.title, notification.body,
                    now.AddSeconds(static_cast<double>(notification.delayMilliseconds) / 1000.0)});
    std::stable_sort(list.begin(), list.end(), [](const Stored& a, const Stored& b) { return a.fireTime < b.fireTime; });
    Write(list);
}

void DesktopNotificationScheduler::Cancel(int32_t id) {
    auto list = Read();
    if (std::erase_if(list, [id](const Stored& s) { return s.id == id; }) > 0) Write(list);
}

void DesktopNotificationScheduler::CancelAll() { Write({}); }

// Although const, this may rewrite the file, since Read repairs a damaged one.
std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::Pending() const { return Read(); }

std::vector<DesktopNotificationScheduler::Stored> DesktopNotificationScheduler::TakeDue(const DateTime& now) {
    auto list = Read();
    std::vector<Stored> due;
    std::erase_if(list, [&](const Stored& s) {
        // A time equal to `now` counts as due.
        if (s.fireTime > now) return false;
        due.push_back(s);
        return true;
    });
    if (!due.empty()) Write(list);
    return due;
}

}  // namespace zk
