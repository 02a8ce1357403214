#pragma once
#include "platform/core/Singleton.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zk {

class ObstacleSheet;

enum class SpecialObstacles : int32_t { None = -1, Portal = 0, PowerUp = 1, Count = 2 };

/// Stacks the three live sheets above the hero and recycles the lowest one to the top with a freshly
/// drawn template: weighted by the speed step and the battery state, with a special sheet every sixth draw.
class ObstacleManager : public SceneInstance<ObstacleManager> {
public:
    static constexpr float LANE_HEIGHT = 3.0f;
    static constexpr float START_SPAWN_HEIGHT = 6.0f;
    static constexpr int SHEET_COUNT = 3;
    static inline int SPECIAL_FREQUENCY = 6;

    struct ObstacleSheetList {
        std::vector<ObstacleSheet*> obstacleSheets;
    };

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// Draws the next template and advances the stacking state.
    ObstacleSheet* GetNextSheet();
    /// Refills every live sheet, stacked from `_height` + 3 upward.
    void Restart(float _height);
    /// Every live sheet's pool back as the scene built it (see `ObstacleSheet::RewindPool`).
    void RewindPools();

    /// In-place random permutation.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i + 1 < count; ++i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(RandomIndex(i, count))]);
    }

    /// Builds one empty live sheet (an ObstacleSheet with one block model per category).
    Prefab obstacleSheetPrefab;
    std::vector<ObstacleSheet*> sheetControllers;
    int specialIndex = static_cast<int>(SpecialObstacles::Portal);
    int powerupIndex = 0;
    int sheetsSpawned = 0;
    float currentSpawnHeight = 0;
    float endOfLowestSheet = 0;
    ObstacleSheet* tutorialSheet = nullptr;
    Prefab creditsSheet;
    std::vector<ObstacleSheetList> easySheets, mediumSheets, hardSheets;
    std::vector<ObstacleSheet*> powerupSheets;
    std::vector<ObstacleSheet*> portalSheets;
    std::vector<ObstacleSheet*> allSheets;
    GameObject* friendParent = nullptr;

    /// Sheets drawn over the whole scene (for the run report).
    int totalSheetsDrawn = 0;

private:
    static int RandomIndex(int from, int to);
    void PlaceNext(ObstacleSheet& sheet);
    void AddTier(const std::vector<ObstacleSheetList>& tier, int state);
    const std::string& SceneName() const;

    std::vector<ObstacleSheet*> candidates_;
};

}  // namespace zk
