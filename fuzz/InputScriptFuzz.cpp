// Any text given as a --script must give timed events in order, each at a real time, or name its bad line.
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    zk::InputScript script;
    if (const auto error = script.Parse(std::string(reinterpret_cast<const char*>(data), size))) {
        if (!error->starts_with("line ") || !script.events().empty()) std::abort();
        return 0;
    }
    const auto& events = script.events();
    for (const auto& e : events)
        if (!std::isfinite(e.timeSec) || e.timeSec < 0 || e.finger < 0) std::abort();
    if (!std::is_sorted(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.timeSec < b.timeSec; }))
        std::abort();
    return 0;
}
