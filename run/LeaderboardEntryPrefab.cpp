/*
 * Builds one leaderboard row as a small tree of UI objects, then fills it from a score record,
 * skipping any widget that is missing.
 */
#include "run/LeaderboardEntryPrefab.h"

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <string>

namespace zk {

LeaderboardEntryPrefab* LeaderboardEntryPrefab::Create(GameObject& parent, float width) {
    GameObject* row = parent.AddChild("Entry");
    auto* entry = row->AddComponent<LeaderboardEntryPrefab>();
    entry->background = Ui::CreatePanel(*row, "Background", entry->backgroundColors[0], 10);
    entry->background->raycastTarget = false;
    RectOf(*row).SetSizeDelta({width, ROW_HEIGHT - 6});
    entry->rank = Ui::CreateText(*row, "Rank", "", 28, {70, 50});
    RectOf(entry->rank->gameObject()).SetAnchoredPosition({-width * 0.5f + 45, 0});
    entry->profilePic = Ui::CreateImage(*row, "Picture", Color::White(), {48, 48});
    entry->profilePic->raycastTarget = false;
    RectOf(entry->profilePic->gameObject()).SetAnchoredPosition({-width * 0.5f + 110, 0});
    entry->displayName = Ui::CreateText(*row, "Name", "", 26, {width - 330, 50});
    entry->displayName->alignment = TextAnchor::MiddleLeft;
    entry->displayName->wrap = false;
    // The name box starts 145 in from the row's left edge. At width 600 it is 270 wide with its
    // centre at -300 + 145 + 135 = -20, so it ends at 115, short of the score box that starts at
    // 130. The width must exceed 330 to leave the name any room.
    RectOf(entry->displayName->gameObject()).SetAnchoredPosition({-width * 0.5f + 145 + (width - 330) * 0.5f, 0});
    entry->score = Ui::CreateText(*row, "Score", "", 28, {150, 50});
    entry->score->alignment = TextAnchor::MiddleRight;
    RectOf(entry->score->gameObject()).SetAnchoredPosition({width * 0.5f - 95, 0});
    return entry;
}

void LeaderboardEntryPrefab::Setup(const FriendScore& entry, int rankNumber) {
    if (rank) rank->SetText(std::to_string(rankNumber));
    if (profilePic) {
        // Sprite and tint are both set each time, so a row filled again carries nothing over from
        // its last entry.
        profilePic->sprite = entry.picture;
        profilePic->color = entry.picture ? Color::White() : Color(0.55f, 0.58f, 0.66f, 1.0f);
    }
    // The player's own colour wins over the alternation. Rank 1 takes colour 1 and rank 2 colour
    // 0; the rank must not be negative, as the remainder is an index.
    if (background)
        background->color = entry.isLocalUser ? backgroundColors[2] : backgroundColors[static_cast<size_t>(rankNumber % 2)];
    if (displayName) displayName->SetText(entry.name);
    if (score) score->SetText(std::to_string(entry.score));
}

}  // namespace zk
