#pragma once
#include "platform/core/Math.h"
#include "platform/core/Singleton.h"
#include "platform/ui/Layout.h"
#include "services/SocialManager.h"

#include <vector>

namespace zk {

class Button;
class CanvasGroup;
class LeaderboardEntryPrefab;
class RectTransform;
class ScrollRect;
class Text;

/// The in-game leaderboard of the start screen and the final panel: the friends' or the global scores,
/// 25 rows at first and 25 more each time the list is scrolled to its bottom, at most 250. It also shows
/// the achievement progress; both open when the game-services screens are asked for.
class LeaderboardUI : public SceneInstance<LeaderboardUI> {
public:
    static constexpr int PAGE_ROWS = 25;
    static constexpr int MAX_ROWS = 250;
    static constexpr float ROW_WIDTH = 460.0f;

    LeaderboardUI() = default;
    /// `inPanel`: a list inside another screen (the final panel's), which neither answers the game-services
    /// screen requests nor takes the back key; otherwise the full screen of the scene.
    explicit LeaderboardUI(bool inPanel) : inPanel_(inPanel) {}

    /// Builds the panel (hidden) on its own canvas in `scene`.
    static LeaderboardUI* Build(Scene& scene);
    /// Builds a hidden list of scores placed in `parent` at `place`, without tabs or close.
    static LeaderboardUI* BuildInPanel(GameObject& parent, const LayoutRect& place);

    void Awake() override;
    void OnDestroy() override;

    void Open();
    void OpenAchievements();
    void Close();
    bool isOpen() const { return open_; }
    /// Shows or hides the list in its panel.
    void SetShown(bool shown) { Show(shown); }
    bool inPanel() const { return inPanel_; }

    void FriendLeaderboard();
    void GlobalLeaderboard();
    /// Bound to the scroll view: near the bottom, more rows are made.
    void CheckSpawnMore();
    void SpawnMore();
    void SetupMenuStartPositions();

    /// 0 at the bottom of the list, 1 at its top.
    float ScrollValue() const;

    RectTransform* leaderboardMenu = nullptr;
    ScrollRect* leaderboardScrollbar = nullptr;
    Button* global = nullptr;
    Button* friendTab = nullptr;
    Button* closeButton = nullptr;
    Vec2 leaderboardStartPos;
    RectTransform* leaderboardEntryParent = nullptr;
    Text* title = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<LeaderboardEntryPrefab*> entries;
    const std::vector<FriendScore>* activeScores = nullptr;
    int currentMax = 0;

private:
    /// The scrolling list the rows are spawned into, placed in `parent` at `place`.
    void BuildEntryList(GameObject& parent, const LayoutRect& place);
    void Show(bool shown);
    void SetupLeaderboard();
    void MakeRows(int from, int to);
    void ClearRows();

    bool open_ = false;
    bool inPanel_ = false;
    std::vector<FriendScore> achievementRows_;
};

}  // namespace zk
