#pragma once
#include "platform/core/Singleton.h"

#include <string>
#include <utility>
#include <vector>

namespace zk {

/// One analytics event: a name and its parameters in order, values in their text form.
struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;
};

/// Turns the game's reports into named analytics events. No analytics client is linked in this build,
/// so events are written to the log and kept in `recentEvents` (the last few) instead of being sent.
class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    static constexpr size_t RECENT_EVENT_COUNT = 32;

    void Awake() override;

    /// A run starts (or continues) with this many continues so far.
    void GameStart(int numberOfContinues, const std::string& batteryState);
    void GameEnd(int numberOfContinues, int score, const std::string& characterName);
    /// The hero hit an obstacle of the sheet with this object name.
    void DiedToObstacle(const std::string& sheetName);
    void DiedToScreen();

    void LogAnalyticsEvent(AnalyticsEvent event);

    std::vector<AnalyticsEvent> recentEvents;
    double gameStartTime = 0;
};

}  // namespace zk
