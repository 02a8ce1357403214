#include "services/AnalyticsManager.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace zk {

void AnalyticsManager::Awake() {
    if (!RegisterInstance()) return;
    recentEvents.reserve(RECENT_EVENT_COUNT);
}

void AnalyticsManager::GameStart(int numberOfContinues, const std::string& batteryState) {
    LogAnalyticsEvent({"gameplay_begin", {{"attempt_number", std::to_string(numberOfContinues)}, {"battery_state", batteryState}}});
    gameStartTime = Time::time();
}

void AnalyticsManager::GameEnd(int numberOfContinues, int score, const std::string& characterName) {
    LogAnalyticsEvent({"game_end", {{"number_of_continues", std::to_string(numberOfContinues)}, {"character_name", characterName}}});
}

void AnalyticsManager::DiedToObstacle(const std::string& sheetName) { LogAnalyticsEvent({"died", {{"cause", sheetName}}}); }

void AnalyticsManager::DiedToScreen() { LogAnalyticsEvent({"died", {{"cause", "offscreen"}}}); }

void AnalyticsManager::LogAnalyticsEvent(AnalyticsEvent event) {
    std::string line = "Analytics event " + event.name;
    for (const auto& [key, value] : event.parameters) line += " " + key + "=" + value;
    Log::Info(line);
    if (recentEvents.size() >= RECENT_EVENT_COUNT) recentEvents.erase(recentEvents.begin());
    recentEvents.push_back(std::move(event));
}

}  // namespace zk
