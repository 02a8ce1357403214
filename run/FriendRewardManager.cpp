/*
 * Turns the known scores into markers once, at start: ScoresToMark chooses the list, and
 * SpawnFriendPrefab builds, places and fills one object per entry.
 */
#include "run/FriendRewardManager.h"

#include "economy/RewardLabels.h"
#include "economy/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "run/FriendReward.h"
#include "shell/LanguageController.h"

namespace zk {

void FriendRewardManager::Awake() { RegisterInstance(); }

void FriendRewardManager::Start() { SetupFriendInfo(); }

std::vector<FriendScore> FriendRewardManager::ScoresToMark() const {
    SocialManager* social = SocialManager::instance;
    if (!social || !social->IsSignedIn()) return {};
    social->SetupScores();
    if (!social->friendScores.empty()) return social->friendScores;
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    // A best of 0 counts as no score, since its marker would sit at height 0.
    if (!save || save->player_highScore <= 0) return {};
    FriendScore own;
    const LanguageController* language = LanguageController::instance;
    own.name = RewardLabels::CurrentOr(language ? language->highScoreLabel : "highScore", "High Score");
    // The player's own best: it wears the player's colour.
    own.isLocalUser = true;
    own.score = save->player_highScore;
    own.picture = social->defaultUserSprite;
    return {own};
}

void FriendRewardManager::SetupFriendInfo() {
    for (const FriendScore& score : ScoresToMark()) SpawnFriendPrefab(score);
}

void FriendRewardManager::SpawnFriendPrefab(const FriendScore& friendScore) {
    Scene* scene = gameObject().scene();
    if (!scene) return;
    GameObject* root = scene->CreateGameObject("Friend Reward " + (friendScore.isLocalUser ? std::string("(you)") : friendScore.name));
    // A score of 50 puts the marker at 50 × 3 = 150 units.
    root->transform().SetPosition(Vec3(0, static_cast<float>(friendScore.score) * HEIGHT_PER_POINT, 0));
    FriendReward* marker = FriendReward::Create(*root, laneWidth);
    // Has to follow Create, which makes the texts and images that Setup writes to.
    marker->Setup(friendScore);
    // Plain pointers: being in this list does not keep a marker alive.
    markers.push_back(marker);
}

}  // namespace zk
