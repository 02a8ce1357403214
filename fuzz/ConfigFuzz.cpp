// Any text in "config.json" must give settings the boot can use (a bounded time-out, web addresses,
// platform ids of 18 characters) or say why it could not, without a throw.
#include "platform/core/Log.h"
#include "services/GameConfig.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    std::vector<std::string> errors;
    const auto config = zk::GameConfig::Parse(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    if (!config) {
        if (errors.empty()) std::abort();
        return 0;
    }
    if (!(config->geolocationTimeoutSec > 0.0f && config->geolocationTimeoutSec <= 30.0f)) std::abort();
    for (const std::string* url : {&config->privacyPolicyUrl, &config->storeUrl})
        if (!url->starts_with("http://") && !url->starts_with("https://")) std::abort();
    for (const auto* ids : {&config->achievementIds, &config->leaderboardIds})
        for (const auto& [name, id] : *ids)
            if (!id.empty() && id.size() != 18) std::abort();
    return 0;
}
