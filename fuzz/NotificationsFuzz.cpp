// Any text in "notifications.json" must read as the notifications it could, soonest first and never more
// than the file may hold, without a throw.
#include "platform/core/Log.h"
#include "services/DesktopNotificationScheduler.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    using Scheduler = zk::DesktopNotificationScheduler;
    std::vector<std::string> errors;
    const auto list = Scheduler::Parse(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    if (list.size() > Scheduler::MAX_NOTIFICATIONS) std::abort();
    if (!std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; })) std::abort();
    return 0;
}
