/*
 * Compares the current high score, sign-in state and number of friend scores with those last
 * shown, and rebuilds the markers when one differs. ScoresToMark merges, filters, sorts and caps
 * the list; Refresh destroys the old markers and creates one per entry. The rebuild stores the
 * values it used, which stops Update from rebuilding again on the next frame.
 */
#include "run/FriendRewardManager.h"

#include "economy/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "run/FriendReward.h"

#include <algorithm>

namespace zk {

namespace {
int HighScore() {
    const SaveData* save = SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr;
    return save ? save->player_highScore : 0;
}
}  // namespace

void FriendRewardManager::Awake() { RegisterInstance(); }

void FriendRewardManager::Start() { Refresh(); }

void FriendRewardManager::Update() {
    const SocialManager* social = SocialManager::instance;
    const bool signedIn = social && social->IsSignedIn();
    const size_t friends = social ? social->friendScores.size() : 0;
    if (HighScore() != shownHighScore_ || signedIn != shownSignedIn_ || friends != shownFriendCount_) Refresh();
}

std::vector<FriendScore> FriendRewardManager::ScoresToMark() const {
    std::vector<FriendScore> scores;
    SocialManager* social = SocialManager::instance;
    if (social && social->IsSignedIn()) {
        social->SetupScores();
        scores = social->friendScores;
    }
    const int best = HighScore();
    const auto own = std::find_if(scores.begin(), scores.end(), [](const FriendScore& s) { return s.isLocalUser; });
    // Signed out, the list is empty at this point, so the player's own entry is added here.
    if (own == scores.end()) {
        FriendScore mine;
        mine.isLocalUser = true;
        mine.score = best;
        if (social) mine.picture = social->defaultUserSprite;
        scores.push_back(std::move(mine));
    } else {
        // The board may not have heard of the latest best yet.
        own->score = std::max(own->score, best);
    }
    // A player whose best is still 0 gets no marker.
    std::erase_if(scores, [](const FriendScore& s) { return s.score <= 0; });
    std::stable_sort(scores.begin(), scores.end(), [](const FriendScore& a, const FriendScore& b) { return a.score > b.score; });
    // Cut after sorting, so the lowest scores go; the player's own entry can be among them.
    if (scores.size() > MAX_MARKERS) scores.resize(MAX_MARKERS);
    return scores;
}

void FriendRewardManager::Refresh() {
    const SocialManager* social = SocialManager::instance;
    shownHighScore_ = HighScore();
    shownSignedIn_ = social && social->IsSignedIn();
    for (FriendReward* marker : markers) GameObject::Destroy(&marker->gameObject());
    markers.clear();
    Scene* scene = gameObject().scene();
    if (!scene) return;
    const auto scores = ScoresToMark();
    // Read after ScoresToMark, because SetupScores may change the list; an earlier count could
    // make Update rebuild once more.
    shownFriendCount_ = social ? social->friendScores.size() : 0;
    for (const FriendScore& score : scores) {
        GameObject* root = scene->CreateGameObject("Friend Reward " + (score.isLocalUser ? std::string("(you)") : score.name));
        // A score of 120 puts the marker at height 360.
        root->transform().SetPosition(Vec3(0, static_cast<float>(score.score) * HEIGHT_PER_POINT, 0));
        FriendReward* marker = FriendReward::Create(*root, laneWidth);
        marker->Setup(score);
        markers.push_back(marker);
    }
}

}  // namespace zk
