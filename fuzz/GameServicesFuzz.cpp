// Any text in "gameservices.json" must read as what it could of the profile, never a throw; a text that
// is not a profile at all always says why.
#include "platform/core/Log.h"
#include "services/GameServicesClient.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    std::vector<std::string> errors;
    zk::GameServicesClient client("");
    if (!client.Read(std::string_view(reinterpret_cast<const char*>(data), size), errors) && errors.empty()) std::abort();
    if (client.localUser().id.size() > 64 || client.localUser().userName.size() > 64) std::abort();
    const double percent = client.AchievementProgress("a");
    if (!(percent >= 0.0 && percent <= 100.0)) std::abort();
    for (const auto& entry : client.LoadScores("Score", zk::GameServicesClient::UserScope::Global))
        if (entry.userId.empty()) std::abort();
    return 0;
}
