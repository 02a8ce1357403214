/*
 * Shows a scrolling list of scores, either as a screen of its own with tabs and a close button or
 * as a bare list inside another panel. Opening a list or choosing a tab points activeScores at a
 * vector, and SetupLeaderboard then replaces the rows with that vector's first page. Scrolling
 * near the bottom adds further pages through SpawnMore. The vector is pointed at rather than
 * copied, so it must outlive its use here; currentMax counts the rows made from it so far.
 * Visibility goes through Show, which also keeps the back key and the title animation in step for
 * the full screen.
 */
#include "run/LeaderboardUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "run/LeaderboardEntryPrefab.h"
#include "shell/BackButtonHandler.h"
#include "shell/DataManager.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
/// The title from the language tables when they are loaded; the English text otherwise.
void SetTitle(Text* title, const char* label, const char* english) {
    if (!title) return;
    // A text that already has the component is relabelled rather than given a second one, which
    // lets the same title switch between leaderboard and achievements.
    if (auto* localised = title->GetComponent<LanguageText>()) {
        localised->SetLabel(label);
    } else if (DataManager::instance) {
        title->gameObject().AddComponent<LanguageText>(label);
    } else {
        title->SetText(english);
    }
}

// Answers null when the button has no "Label" child or that child has no text, which SetTitle
// accepts. The button itself must not be null.
Text* CaptionOf(Button* button) {
    GameObject* caption = button->gameObject().Find("Label");
    return caption ? caption->GetComponent<Text>() : nullptr;
}
}  // namespace

LeaderboardUI* LeaderboardUI::Build(Scene& scene) {
    Canvas* canvas = Ui::CreateCanvas(scene, "Leaderboard Canvas", 70);
    GameObject& root = canvas->gameObject();
    auto* ui = root.AddComponent<LeaderboardUI>();
    ui->group = root.AddComponent<CanvasGroup>();
    const Layout layout = Layout::Load("leaderboard");
    const auto font = [&layout](std::string_view name) { return layout.FontSize(name); };

    Ui::CreatePanel(root, "Shade", layout.Colour("shade"));
    Image* menu = Ui::CreatePanel(root, "Leaderboard Menu", layout.Colour("menu"), layout.Number("menuRadius"));
    ui->leaderboardMenu = &RectOf(menu->gameObject());
    layout.Place(*ui->leaderboardMenu, "menu");
    GameObject& m = menu->gameObject();

    ui->title = Ui::CreateText(m, "Title", "Leaderboard", font("titleFont"), layout.Rect("title").size);
    SetTitle(ui->title, "leaderboard", "Leaderboard");
    layout.Place(RectOf(ui->title->gameObject()), "title");
    const Color tab = layout.Colour("tab");
    ui->friendTab = Ui::CreateButton(m, "Friends", "Friends", layout.Rect("friendsTab").size, tab, font("tabFont"));
    layout.Place(RectOf(ui->friendTab->gameObject()), "friendsTab");
    ui->global = Ui::CreateButton(m, "Global", "Global", layout.Rect("globalTab").size, tab, font("tabFont"));
    layout.Place(RectOf(ui->global->gameObject()), "globalTab");
    SetTitle(CaptionOf(ui->friendTab), "friends", "Friends");
    SetTitle(CaptionOf(ui->global), "global", "Global");
    ui->closeButton = Ui::CreateButton(m, "Close", "X", layout.Rect("closeButton").size, layout.Colour("closeButton"),
                                       font("closeFont"));
    layout.Place(RectOf(ui->closeButton->gameObject()), "closeButton");

    ui->BuildEntryList(m, layout.Rect("entryList"));

    // Each listener is registered with the component as its owner, and the lambdas hold a raw
    // pointer to it.
    ui->friendTab->OnClick.Add([ui] { ui->FriendLeaderboard(); }, ui);
    ui->global->OnClick.Add([ui] { ui->GlobalLeaderboard(); }, ui);
    ui->closeButton->OnClick.Add([ui] { ui->Close(); }, ui);
    ui->leaderboardScrollbar->OnValueChanged.Add([ui](Vec2) { ui->CheckSpawnMore(); }, ui);
    // Runs after the menu has been placed, because it records the position the menu has at this
    // moment.
    ui->SetupMenuStartPositions();
    ui->Show(false);
    return ui;
}

void LeaderboardUI::BuildEntryList(GameObject& parent, const LayoutRect& place) {
    GameObject* view = parent.AddChild("Scroll View");
    place.ApplyTo(RectOf(*view));
    view->AddComponent<RectMask>();
    leaderboardScrollbar = view->AddComponent<ScrollRect>();
    leaderboardScrollbar->vertical = true;
    leaderboardScrollbar->horizontal = false;
    GameObject* content = view->AddChild("Entries");
    leaderboardEntryParent = &RectOf(*content);
    // Anchored and pivoted at the top centre, so a growing height extends the list downwards and
    // the rows already made keep their places. The height starts at zero and MakeRows sets it.
    leaderboardEntryParent->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    leaderboardEntryParent->SetPivot({0.5f, 1.0f});
    leaderboardEntryParent->SetSizeDelta({ROW_WIDTH, 0});
    leaderboardEntryParent->SetAnchoredPosition({0, 0});
    leaderboardScrollbar->content = leaderboardEntryParent;
}

// Makes no title, tabs or close button, which is why the shared methods test those pointers before
// using them. The group has to exist before Show(false) can hide the list.
LeaderboardUI* LeaderboardUI::BuildInPanel(GameObject& parent, const LayoutRect& place) {
    const Layout layout = Layout::Load("leaderboard");
    GameObject* root = Ui::CreateElement(parent, "Leaderboard");
    place.ApplyTo(RectOf(*root));
    auto* ui = root->AddComponent<LeaderboardUI>(true);
    ui->group = root->AddComponent<CanvasGroup>();
    Image* menu = Ui::CreatePanel(*root, "Leaderboard Menu", layout.Colour("panelMenu"), layout.Number("panelMenuRadius"));
    ui->leaderboardMenu = &RectOf(menu->gameObject());
    ui->BuildEntryList(menu->gameObject(), layout.Rect("panelEntryList"));
    ui->leaderboardScrollbar->OnValueChanged.Add([ui](Vec2) { ui->CheckSpawnMore(); }, ui);
    ui->SetupMenuStartPositions();
    ui->Show(false);
    return ui;
}

void LeaderboardUI::Awake() {
    // A list inside a panel neither registers as the instance nor listens for requests, so a
    // request for the leaderboard or the achievements does not open it.
    if (inPanel_) return;
    RegisterInstance();
    SocialManager::OnLeaderboardScreenRequested.Add([this] { Open(); }, this);
    SocialManager::OnAchievementsScreenRequested.Add([this] { OpenAchievements(); }, this);
}

void LeaderboardUI::OnDestroy() {
    // The listeners added in Awake capture this, so they have to go before the component does.
    SocialManager::OnLeaderboardScreenRequested.RemoveOwner(this);
    SocialManager::OnAchievementsScreenRequested.RemoveOwner(this);
}

void LeaderboardUI::SetupMenuStartPositions() {
    if (!leaderboardMenu) return;
    leaderboardStartPos = leaderboardMenu->anchoredPosition();
}

void LeaderboardUI::Show(bool shown) {
    // The group is written even when the state does not change, so a call such as Show(false)
    // while building still makes the canvas match.
    if (group) {
        group->alpha = shown ? 1.0f : 0.0f;
        group->interactable = shown;
        group->blocksRaycasts = shown;
    }
    // Past this point only a real change counts: opening twice does not register the back button
    // or hide the title a second time.
    if (shown == open_) return;
    open_ = shown;
    if (inPanel_) return;
    // Like every screen over the menu: the back key closes it and the title hides behind it.
    if (BackButtonHandler::instance && closeButton) {
        if (shown)
            BackButtonHandler::instance->SetButton(closeButton);
        else
            BackButtonHandler::instance->RemoveButton(closeButton);
    }
    if (LoadingManager::instance) {
        if (shown)
            LoadingManager::instance->HideTitleAnimation();
        else
            LoadingManager::instance->ShowTitleAnimation();
    }
}

void LeaderboardUI::Open() {
    // Scores are requested before the friend list is selected below, since the rows are built from
    // whatever the list holds at that point.
    if (SocialManager::instance) SocialManager::instance->SetupScores();
    Show(true);
    SetTitle(title, "leaderboard", "Leaderboard");
    // OpenAchievements hides both tabs and changes the title, so opening the leaderboard has to
    // restore them.
    if (friendTab) friendTab->gameObject().SetActive(true);
    if (global) global->gameObject().SetActive(true);
    FriendLeaderboard();
}

// Presents achievements as score rows, so the same list code can show them: the name goes in the
// name column and the progress in the score column. Without a social client the list is empty, but
// the screen still opens.
void LeaderboardUI::OpenAchievements() {
    achievementRows_.clear();
    if (SocialManager* social = SocialManager::instance; social && social->client()) {
        for (const auto& [achievement, id] : social->achievementIDs) {
            if (id.empty()) continue;
            FriendScore row;
            row.name = AchievementName(achievement);
            row.score = static_cast<int>(std::lround(social->client()->AchievementProgress(id)));
            // Borrows the own-row colour to mark a finished achievement. The test uses the rounded
            // value, so a progress of 99.6 becomes 100 and is highlighted, while 99.4 becomes 99
            // and is not.
            row.isLocalUser = row.score >= 100;
            achievementRows_.push_back(std::move(row));
        }
    }
    Show(true);
    SetTitle(title, "achievements", "Achievements");
    if (friendTab) friendTab->gameObject().SetActive(false);
    if (global) global->gameObject().SetActive(false);
    activeScores = &achievementRows_;
    SetupLeaderboard();
}

void LeaderboardUI::Close() { Show(false); }

// Selects the friend list, or no list when there is no SocialManager. The tab of the list on show
// is disabled and the other enabled, so a click always means a switch.
void LeaderboardUI::FriendLeaderboard() {
    activeScores = SocialManager::instance ? &SocialManager::instance->friendScores : nullptr;
    SetupLeaderboard();
    if (friendTab) friendTab->interactable = false;
    if (global) global->interactable = true;
    Log::Info("Friend Count: {}", activeScores ? activeScores->size() : 0);
}

void LeaderboardUI::GlobalLeaderboard() {
    activeScores = SocialManager::instance ? &SocialManager::instance->globalScores : nullptr;
    SetupLeaderboard();
    if (global) global->interactable = false;
    if (friendTab) friendTab->interactable = true;
    Log::Info("Global Count: {}", activeScores ? activeScores->size() : 0);
}

void LeaderboardUI::ClearRows() {
    currentMax = 0;
    // The entries are plain pointers into the rows destroyed below, so they are dropped first.
    entries.clear();
    if (!leaderboardEntryParent) return;
    GameObject& parent = leaderboardEntryParent->gameObject();
    // Counting upwards reaches every child only while Destroy leaves the child list as it is
    // during the loop.
    for (size_t i = 0; i < parent.childCount(); ++i) GameObject::Destroy(parent.GetChild(i));
}

void LeaderboardUI::SetupLeaderboard() {
    ClearRows();
    const int count = activeScores ? static_cast<int>(activeScores->size()) : 0;
    currentMax = std::min(count, PAGE_ROWS);
    MakeRows(0, currentMax);
    // A y of 1 is the top of the list. It is set after the rows are made, when the content has its
    // new height, and it is far from the range that asks for more rows.
    if (leaderboardScrollbar) leaderboardScrollbar->SetNormalizedPosition({0, 1});
}

void LeaderboardUI::CheckSpawnMore() {
    if (ScrollValue() < 0.05f) SpawnMore();
}

void LeaderboardUI::SpawnMore() {
    if (!activeScores) return;
    // The size is read again for each page, so a list that has grown offers its new entries, and
    // one that has shrunk below currentMax adds nothing.
    const int count = static_cast<int>(activeScores->size());
    // MAX_ROWS decides whether another page may begin. The scroll position is tested here too,
    // with a looser limit than in CheckSpawnMore, so a direct call far from the bottom does
    // nothing.
    if (currentMax >= std::min(count, MAX_ROWS) || ScrollValue() >= 0.1f) return;
    const int from = currentMax;
    currentMax = std::min(count, currentMax + PAGE_ROWS);
    MakeRows(from, currentMax);
}

float LeaderboardUI::ScrollValue() const {
    // Without a scroll view the list counts as being at the top, so no further page is added.
    if (!leaderboardScrollbar) return 1.0f;
    return std::clamp(leaderboardScrollbar->normalizedPosition().y, 0.0f, 1.0f);
}

// Makes the rows for indices from up to but not including to, which must not exceed the size of
// activeScores. Rows made earlier are left alone, so pages have to be added in order without
// overlap.
void LeaderboardUI::MakeRows(int from, int to) {
    if (!leaderboardEntryParent || !activeScores) return;
    for (int i = from; i < to; ++i) {
        LeaderboardEntryPrefab* row = LeaderboardEntryPrefab::Create(leaderboardEntryParent->gameObject(), ROW_WIDTH);
        // Places the row's centre below the top of the content: with a row height of 72, index 0
        // sits at -36 and index 1 at -108. Each row is 66 high, which leaves a gap of 6.
        RectOf(row->gameObject())
            .Place({0.5f, 1.0f}, {0, -LeaderboardEntryPrefab::ROW_HEIGHT * (static_cast<float>(i) + 0.5f)},
                   {ROW_WIDTH, LeaderboardEntryPrefab::ROW_HEIGHT - 6});
        row->Setup((*activeScores)[static_cast<size_t>(i)], i + 1);
        entries.push_back(row);
    }
    // The height covers all rows up to this page, not just the new ones: 10 rows give 720. An
    // empty list gives 0.
    leaderboardEntryParent->SetSizeDelta({ROW_WIDTH, LeaderboardEntryPrefab::ROW_HEIGHT * static_cast<float>(to)});
}

}  // namespace zk
