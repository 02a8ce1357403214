/*
 * Keeps a stack of pooled sheets ahead of the climbing hero. Awake lists the templates first,
 * because the live sheets made in OnEnable size their pools from that list. PlaceNext then
 * positions a sheet, draws a template and fills the sheet from it: for the lowest sheet once the
 * hero has passed it, and for the whole stack on Restart. A successful draw moves
 * currentSpawnHeight on for the sheet after it.
 */
#include "run/ObstacleManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "run/BatteryLevel.h"
#include "run/BlockLook.h"
#include "run/Boost.h"
#include "run/ObstacleSheet.h"
#include "run/Player.h"

#include <utility>

namespace zk {

int ObstacleManager::RandomIndex(int from, int to) { return Random::Range(from, to); }

const std::string& ObstacleManager::SceneName() const {
    static const std::string none;
    Scene* scene = gameObject().scene();
    return scene ? scene->name() : none;
}

void ObstacleManager::Awake() {
    RegisterInstance();
    sheetControllers.clear();
    allSheets.clear();
    const std::string& scene = SceneName();
    if (scene == "Tutorial") {
        if (tutorialSheet) allSheets.push_back(tutorialSheet);
        return;
    }
    if (scene == "Credits") return;
    for (size_t g = 0; g < easySheets.size(); ++g) {
        for (const auto* tier : {&easySheets, &mediumSheets, &hardSheets})
            if (g < tier->size())
                for (ObstacleSheet* sheet : (*tier)[g].obstacleSheets) allSheets.push_back(sheet);
    }
    for (ObstacleSheet* sheet : powerupSheets) allSheets.push_back(sheet);
    for (ObstacleSheet* sheet : portalSheets) allSheets.push_back(sheet);
    size_t most = 0;
    for (const auto* tier : {&easySheets, &mediumSheets, &hardSheets})
        for (const auto& group : *tier) most += group.obstacleSheets.size();
    // AddTier adds a sheet at most three times, so this covers a draw from every tier and filling
    // the list mid-climb allocates nothing.
    candidates_.reserve(most * 3);
}

void ObstacleManager::OnEnable() {
    currentSpawnHeight = START_SPAWN_HEIGHT;
    Shuffle(powerupSheets);
    SPECIAL_FREQUENCY = 6;
    const std::string& scene = SceneName();
    if (scene == "Credits") {
        if (creditsSheet) {
            GameObject* sheet = Instantiate(creditsSheet, "Credits Sheet", &gameObject());
            sheet->transform().SetLocalPosition(Vec3(0, currentSpawnHeight, 0));
        }
        return;
    }
    if (!sheetControllers.empty() || !obstacleSheetPrefab) return;
    PrepareLookMaterials();
    const int count = scene == "Tutorial" ? 1 : SHEET_COUNT;
    for (int i = 0; i < count; ++i) {
        GameObject* object = Instantiate(obstacleSheetPrefab, "Obstacle Sheet", &gameObject());
        auto* sheet = object->GetComponent<ObstacleSheet>();
        if (!sheet) {
            Log::Error("The live sheet model has no ObstacleSheet.");
            return;
        }
        // Listed before it is placed, because GetNextSheet measures the front of this list.
        sheetControllers.push_back(sheet);
        PlaceNext(*sheet);
    }
    if (scene == "Main") {
        friendParent = gameObject().AddChild("Friends Parent");
    }
}

void ObstacleManager::PlaceNext(ObstacleSheet& sheet) {
    // This height was left by the previous draw; the draw below already moves it on for the next
    // sheet.
    sheet.transform().SetLocalPosition(Vec3(0, currentSpawnHeight, 0));
    ObstacleSheet* next = GetNextSheet();
    if (!next) return;
    sheet.CopyTemplate(*next);
    sheet.Setup();
}

void ObstacleManager::AddTier(const std::vector<ObstacleSheetList>& tier, int state) {
    for (int g = 0; g < 2 && g < static_cast<int>(tier.size()); ++g) {
        const auto& sheets = tier[static_cast<size_t>(g)].obstacleSheets;
        // The group whose index equals the battery state weighs three times as much. With 4 sheets
        // in group 0, 6 in group 1 and state 0, the tier adds 12 + 6 = 18 entries.
        const int copies = g == state ? 3 : 1;
        for (int c = 0; c < copies; ++c) candidates_.insert(candidates_.end(), sheets.begin(), sheets.end());
    }
}

ObstacleSheet* ObstacleManager::GetNextSheet() {
    ObstacleSheet* chosen = nullptr;
    if (SceneName() == "Tutorial") {
        chosen = tutorialSheet;
    } else if (sheetsSpawned == 0 || sheetsSpawned % SPECIAL_FREQUENCY != 0) {
        candidates_.clear();
        const int speed = Player::instance ? Player::instance->speedIndex : 0;
        const int state = static_cast<int>(BatteryLevel::GetBatteryState());
        // The ranges overlap: speeds up to 2 draw easy, 3 and 4 easy and medium, 5 medium, 6 to 9
        // medium and hard, 10 and up hard.
        if (speed <= 4) AddTier(easySheets, state);
        if (speed >= 3 && speed <= 9) AddTier(mediumSheets, state);
        if (speed >= 6) AddTier(hardSheets, state);
        if (!candidates_.empty()) chosen = candidates_[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates_.size())))];
    } else if (specialIndex == static_cast<int>(SpecialObstacles::PowerUp)) {
        if (!powerupSheets.empty()) {
            if (powerupIndex >= static_cast<int>(powerupSheets.size())) powerupIndex = 0;
            chosen = powerupSheets[static_cast<size_t>(powerupIndex)];
            powerupIndex = (powerupIndex + 1) % static_cast<int>(powerupSheets.size());
        }
    } else if (!portalSheets.empty()) {
        chosen = portalSheets[static_cast<size_t>(Random::Range(0, static_cast<int>(portalSheets.size())))];
    }
    if (!chosen) {
        // The loader refuses content with an empty list a draw can reach; this only guards hand-built scenes.
        Log::Error("No sheet template to draw at speed step {}.", Player::instance ? Player::instance->speedIndex : 0);
        return nullptr;
    }
    // A sheet at 6 with a template 20 high puts the next one at 6 + 20 + 3 = 29.
    currentSpawnHeight += chosen->height + LANE_HEIGHT;
    if (!sheetControllers.empty()) {
        const ObstacleSheet* lowest = sheetControllers.front();
        // While the front sheet itself is being placed, its height is still the former one, since
        // CopyTemplate follows the draw; the draws for the sheets above it compute this again.
        endOfLowestSheet = lowest->transform().position().y + lowest->height + LANE_HEIGHT;
    }
    if (!Boost::isBoosting) ++sheetsSpawned;
    ++totalSheetsDrawn;
    return chosen;
}

void ObstacleManager::Update() {
    if (SceneName() != "Main" || sheetControllers.empty()) return;
    Player* player = Player::instance;
    if (!player || player->gameOver) return;
    if (endOfLowestSheet <= player->transform().position().y) {
        ObstacleSheet* sheet = sheetControllers.front();
        // The passed sheet goes to the back before PlaceNext, so that the draw measures the sheet
        // that is now lowest.
        sheetControllers.erase(sheetControllers.begin());
        sheetControllers.push_back(sheet);
        sheet->Reset();
        PlaceNext(*sheet);
    }
}

void ObstacleManager::RewindPools() {
    for (ObstacleSheet* sheet : sheetControllers) sheet->RewindPool();
}

// Only the height starts over; the draw counters and the power-up order run on. RewindPools
// belongs before this call, as it would overwrite the poses placed here.
void ObstacleManager::Restart(float _height) {
    currentSpawnHeight = _height + LANE_HEIGHT;
    for (ObstacleSheet* sheet : sheetControllers) {
        sheet->Reset();
        PlaceNext(*sheet);
    }
}

}  // namespace zk
