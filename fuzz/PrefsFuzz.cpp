// Any text in "prefs.json" must leave a store whose typed getters answer without a throw, and a text that
// is not a store at all says why.
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    std::vector<std::string> errors;
    if (!zk::Prefs::Read(std::string_view(reinterpret_cast<const char*>(data), size), errors) && errors.empty()) std::abort();
    for (const char* key : {"Vibration", "DailyLoginStreak", "playerId", "RateUs"}) {
        zk::Prefs::GetInt(key);
        zk::Prefs::GetFloat(key);
        zk::Prefs::GetString(key);
    }
    return 0;
}
