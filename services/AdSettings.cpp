/*
 * Holds the single settings object that the ad network reads at each load and show, so a change
 * applies from the next one.
 */
#include "services/AdSettings.h"

namespace zk {

AdSettings& AdSettings::Current() {
    static AdSettings settings;
    return settings;
}

// Names must match exactly, in lower case; on false, out keeps its earlier value.
bool AdSettings::ParseFill(const std::string& name, AdFill& out) {
    if (name == "always")
        out = AdFill::Always;
    else if (name == "never")
        out = AdFill::Never;
    else if (name == "flaky")
        out = AdFill::Flaky;
    else
        return false;
    return true;
}

}  // namespace zk
