#pragma once
#include <string>

namespace zk {

/// How often the local ad network has an ad to give: every load, none, or every other load.
enum class AdFill { Always, Never, Flaky };

/// Settings of the local ad network for one app run (`--ads always|never|flaky`).
struct AdSettings {
    AdFill fill = AdFill::Always;
    /// Length of an ad's countdown, in real seconds.
    float watchSeconds = 5.0f;
    /// Time a load takes before the network answers, in real seconds.
    float loadSeconds = 0.5f;

    static AdSettings& Current();
    /// "always", "never" or "flaky"; false for anything else.
    static bool ParseFill(const std::string& name, AdFill& out);
};

}  // namespace zk
