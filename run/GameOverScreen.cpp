#include "run/GameOverScreen.h"

#include "customisation/ColorManager.h"
#include "economy/CurrencyManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "run/CameraMovement.h"
#include "run/LeaderboardUI.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/RunStats.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/Extensions.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/TutorialPointer.h"

#include <string>

namespace zk {

namespace {

constexpr Color DIM{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color CARD{0.07f, 0.09f, 0.16f, 0.96f};
constexpr Color GREY{0.32f, 0.35f, 0.42f, 1.0f};
constexpr Color GOLD{1.0f, 0.75f, 0.0f, 1.0f};

int HudScore() { return PersistentUI::instance ? PersistentUI::instance->score : 0; }

SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

Text* Label(GameObject& parent, const char* name, const std::string& text, int size, Vec2 pos, Vec2 box) {
    Text* t = Ui::CreateText(parent, name, text, size, box);
    RectOf(t->gameObject()).Place({0.5f, 0.5f}, pos, box);
    t->wrap = false;
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = size / 2;
    return t;
}

Button* MakeButton(GameObject& parent, const char* name, const std::string& caption, Vec2 pos, Vec2 size, Color color,
                   int fontSize) {
    Button* b = Ui::CreateButton(parent, name, caption, size, color, fontSize);
    RectOf(b->gameObject()).Place({0.5f, 0.5f}, pos, size);
    return b;
}

/// A group filling the screen: a dim backdrop that takes every touch under a centred card.
CanvasGroup* MakeOverlay(GameObject& parent, const char* name, GameObject*& card, Vec2 cardSize) {
    GameObject* root = Ui::CreateElement(parent, name);
    RectOf(*root).Stretch();
    auto* group = root->AddComponent<CanvasGroup>();
    Ui::CreatePanel(*root, "Backdrop", DIM);
    Image* panel = Ui::CreateImage(*root, "Card", CARD, cardSize);
    panel->cornerRadius = 36;
    card = &panel->gameObject();
    return group;
}

/// Shows `label` from the language tables when they are loaded (the boot loads them); the English default stays otherwise.
void Localise(Text* text, const char* label) {
    if (text) text->gameObject().AddComponent<LanguageText>(label);
}

/// The best score after the word for it in the player's language.
std::string BestText(int best) {
    return RewardLabels::CurrentOr("best", "Best") + " " + FormatN0(best);
}

Text* TextOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace

void GameOverScreen::Awake() {
    RegisterInstance();
    Build();
    if (const SaveData* save = Save()) bestAtRunStart_ = save->player_highScore;
}

void GameOverScreen::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = 20;
    const Color go = ColorManager::highBatteryColor;

    // Continue for an ad.
    GameObject* card = nullptr;
    continueAdGroup = MakeOverlay(root, "Continue Ad Prompt", card, {460, 560});
    Localise(Label(*card, "Title", "CONTINUE?", 52, {0, 210}, {420, 70}), "continueAdPrompt");
    continueCounter.push_back(Label(*card, "Counter", "1/3", 30, {0, 150}, {200, 40}));
    Localise(Label(*card, "Score Caption", "SCORE", 26, {0, 95}, {300, 34}), "score");
    card->Find("Score Caption")->GetComponent<Text>()->color = GOLD;
    currentScore.push_back(Label(*card, "Score", "0", 76, {0, 35}, {400, 86}));
    watchAdButton = MakeButton(*card, "Watch Ad Button", "Watch Ad", {0, -85}, {340, 96}, go, 40);
    continueText = TextOf(watchAdButton);
    Localise(continueText, "Continue");
    watchAdButton->OnClick.Add([this] { WatchContinueAd(); }, this);
    declineButtons.push_back(MakeButton(*card, "Decline Button", "No thanks", {0, -205}, {260, 70}, GREY, 30));
    Localise(TextOf(declineButtons.back()), "no");

    // Continue for universal coins.
    coinsContinueAdGroup = MakeOverlay(root, "Coins Continue Prompt", card, {460, 560});
    Localise(Label(*card, "Title", "CONTINUE?", 52, {0, 210}, {420, 70}), "continueCoinsPrompt");
    continueCounter.push_back(Label(*card, "Counter", "2/3", 30, {0, 150}, {200, 40}));
    Localise(Label(*card, "Score Caption", "SCORE", 26, {0, 95}, {300, 34}), "score");
    card->Find("Score Caption")->GetComponent<Text>()->color = GOLD;
    currentScore.push_back(Label(*card, "Score", "0", 76, {0, 35}, {400, 86}));
    payCoinsButton = MakeButton(*card, "Pay Coins Button", "", {0, -85}, {340, 96}, go, 40);
    continueCostText = Ui::CreateText(payCoinsButton->gameObject(), "Cost", "25", 44, {200, 80});
    RectOf(continueCostText->gameObject()).Place({0.5f, 0.5f}, {-86, 0}, {200, 80});
    continueCostText->alignment = TextAnchor::MiddleRight;
    Image* coin = Ui::CreateImage(payCoinsButton->gameObject(), "Universal Coin", Color(1, 1, 1, 1), {44, 44});
    coin->cornerRadius = 22;
    coin->raycastTarget = false;
    RectOf(coin->gameObject()).Place({0.5f, 0.5f}, {54, 0}, {44, 44});
    payCoinsButton->OnClick.Add([this] { UseCoinsToContinue(&RectOf(payCoinsButton->gameObject())); }, this);
    declineButtons.push_back(MakeButton(*card, "Decline Button", "No thanks", {0, -205}, {260, 70}, GREY, 30));
    Localise(TextOf(declineButtons.back()), "no");
    for (Button* decline : declineButtons) decline->OnClick.Add([this] { DeclineContinueAd(); }, this);

    // The final panel and its prompts.
    gameOverCanvas = MakeOverlay(root, "Game Over", card, {480, 600});
    GameObject* finalRoot = Ui::CreateElement(*card, "Final Panel");
    RectOf(*finalRoot).Stretch();
    baseGameOverGroup = finalRoot->AddComponent<CanvasGroup>();
    Localise(Label(*finalRoot, "Title", "GAME OVER", 56, {0, 235}, {440, 72}), "gameOver");
    finalScoreText = Label(*finalRoot, "Score", "0", 110, {0, 145}, {440, 120});
    finalBestText = Label(*finalRoot, "Best", BestText(0), 30, {0, 40}, {400, 40});
    finalBestText->color = GOLD;
    highScoreText = &Label(*finalRoot, "New High Score", "NEW BEST!", 34, {0, 78}, {300, 40})->gameObject();
    Localise(highScoreText->GetComponent<Text>(), "highScore");
    highScoreText->GetComponent<Text>()->color = GOLD;
    restartButton = MakeButton(*finalRoot, "Restart Button", "Play Again", {0, -150}, {340, 96}, go, 40);
    Localise(TextOf(restartButton), "restart");
    restartButton->OnClick.Add([] {
        if (Player::instance) Player::instance->RestartGame();
    }, this);
    backButton = MakeButton(*finalRoot, "Back Button", "Menu", {0, -250}, {240, 70}, GREY, 30);
    Localise(TextOf(backButton), "back");
    backButton->OnClick.Add([this] { BackToMain(); }, this);

    // Room for two rows under the card; the rest scrolls.
    leaderboard = LeaderboardUI::BuildInPanel(gameOverCanvas->gameObject(), {0, 12}, {480, 160});

    auto prompt = [&](const char* name, const char* caption, const char* label, Vec2 pos, Image*& mask, GameObject*& icon, Button*& button) {
        GameObject* p = Ui::CreateElement(*card, name);
        RectOf(*p).Place({0.5f, 0.5f}, pos, {200, 84});
        auto* group = p->AddComponent<CanvasGroup>();
        mask = Ui::CreatePanel(*p, "Mask", Color(0.2f, 0.45f, 0.95f, 1), 20);
        mask->type = Image::Type::Filled;
        mask->fillMethod = Image::FillMethod::Radial360;
        mask->fillOrigin = 2;
        mask->fillAmount = 0;
        button = p->AddComponent<Button>();
        Image* dot = Ui::CreateImage(*p, "Icon", Color(1, 1, 1, 1), {34, 34});
        dot->cornerRadius = 17;
        dot->raycastTarget = false;
        RectOf(dot->gameObject()).Place({0, 0.5f}, {30, 0}, {34, 34});
        icon = &dot->gameObject();
        Text* t = Ui::CreateText(*p, "Label", caption, 28, {140, 70});
        Localise(t, label);
        RectOf(t->gameObject()).Place({1, 0.5f}, {-78, 0}, {140, 70});
        t->bestFit = true;
        t->maxSize = 28;
        return group;
    };
    Button* leaderboardButton = nullptr;
    leaderboardPromptGroup = prompt("Leaderboard Prompt", "Leaders", "leaderboard", {-110, -40}, leaderboardMask, leaderboardIcon, leaderboardButton);
    leaderboardButton->OnClick.Add([this] { ShowLeaderboard(); }, this);
    pinballPromptGroup = prompt("Pinball Prompt", "Pinball", "pinball", {110, -40}, pinballMask, pinballIcon, pinballButton);
    pinballButton->OnClick.Add([] {
        if (!SceneManager::HasScene("Pinball")) {
            Log::Info("The pinball table is not in this build yet.");
            return;
        }
        if (LoadingManager::instance)
            LoadingManager::instance->LoadScene("Pinball", true, false);
        else if (Engine* engine = Engine::current())
            engine->scenes().LoadScene("Pinball");
    }, this);
}

GameOverScreen::State GameOverScreen::state() const {
    auto on = [](const CanvasGroup* g) { return g && g->blocksRaycasts; };
    if (on(continueAdGroup)) return State::AdOffer;
    if (on(coinsContinueAdGroup)) return State::CoinOffer;
    if (on(gameOverCanvas)) return State::FinalPanel;
    return State::Hidden;
}

void GameOverScreen::FadeIn(CanvasGroup* group, float seconds, float delay) {
    if (!group) return;
    Tween::Cancel(group->gameObject());
    Extensions::Show(group);
    group->alpha = 0.0f;
    Tween::Alpha(group->gameObject(), 1.0f, seconds).SetEase(Ease::InOutSine).SetDelay(delay);
}

void GameOverScreen::HidePrompt(CanvasGroup* group) {
    if (!group) return;
    Tween::Cancel(group->gameObject());
    Extensions::Hide(group);
}

void GameOverScreen::AttemptShowContinue() {
    Player* player = Player::instance;
    if (!player) return;
    if (player->continueCount > 2) {
        player->continueCount = 0;
        player->StartCoroutine(player->FinishGame());
        return;
    }
    const std::string counter = std::to_string(player->continueCount + 1) + "/3";
    for (Text* t : continueCounter) t->SetText(counter);
    const std::string score = std::to_string(HudScore());
    for (Text* t : currentScore) t->SetText(score);
    if (AnalyticsManager::instance) AnalyticsManager::instance->PresentRevive(player->continueCount);
    if (player->continueCount == 0)
        ShowContinueAdPrompt();
    else
        ShowContinueCoinPrompt();
}

void GameOverScreen::ShowContinueAdPrompt() { FadeIn(continueAdGroup, 0.2f, 0.0f); }

void GameOverScreen::ShowContinueCoinPrompt() {
    const int count = Player::instance ? Player::instance->continueCount : 1;
    if (continueCostText) continueCostText->SetText(FormatN0(ContinueCost(count)));
    FadeIn(coinsContinueAdGroup, 0.2f, 0.0f);
}

void GameOverScreen::WatchContinueAd() {
    HidePrompt(continueAdGroup);
    if (LoadingManager::instance) LoadingManager::instance->StartMiniLoad();
    if (!AdsManager::instance) {
        ContinueAdCallback(false);
        return;
    }
    // The screen may be gone (back to the menu) before the ad answers.
    AdsManager::instance->ShowRewardAd(AdsManager::REWARDED_VIDEO_TAG, [](bool validated) {
        if (GameOverScreen::instance) GameOverScreen::instance->ContinueAdCallback(validated);
    });
}

void GameOverScreen::ContinueAdCallback(bool validated) {
    if (LoadingManager::instance) LoadingManager::instance->StopMiniLoad();
    if (AnalyticsManager::instance) AnalyticsManager::instance->EndAd(validated);
    if (Player* player = Player::instance) {
        if (validated) {
            if (AnalyticsManager::instance) AnalyticsManager::instance->ClaimRevive(player->continueCount);
            ++RunStats::continuesUsed;
            player->ContinueRun();
        } else {
            if (continueText) continueText->SetText("Can't Load");
            player->StartCoroutine(player->FinishGame());
        }
    }
    if (AudioManager::instance) {
        AudioManager::instance->ToggleMuteBGMAudio(false);
        AudioManager::instance->ToggleMuteSFXAudio(false);
    }
}

void GameOverScreen::UseCoinsToContinue(RectTransform*) {
    Player* player = Player::instance;
    CurrencyManager* wallet = CurrencyManager::instance;
    if (!player || !wallet) return;
    const Currency cost(0, 0, 0, ContinueCost(player->continueCount));
    if (!wallet->Currency.CanPurchase(cost)) return;
    HidePrompt(coinsContinueAdGroup);
    wallet->RemoveCurrency(cost);
    // The spend is written now, so a continue is never paid twice nor kept for free by a crash.
    if (SaveManager::instance) SaveManager::instance->Save();
    if (AnalyticsManager::instance) AnalyticsManager::instance->ClaimRevive(player->continueCount);
    ++RunStats::continuesUsed;
    player->ContinueRun();
}

void GameOverScreen::DeclineContinueAd() {
    HidePrompt(continueAdGroup);
    HidePrompt(coinsContinueAdGroup);
    if (Player* player = Player::instance) player->StartCoroutine(player->FinishGame());
}

void GameOverScreen::ShowGameOverScreen() {
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(backButton);
    StartCoroutine(ShowRoutine());
}

void GameOverScreen::ShowPrompt(CanvasGroup* group, GameObject* icon, Image* mask, float iconDelay) {
    Extensions::Show(group);
    if (mask)
        Tween::Value(&mask->gameObject(), mask->fillAmount, 1.0f, animationTime, [mask](float v) { mask->fillAmount = v; })
            .SetDelay(animationTime);
    if (icon) {
        icon->transform().SetLocalScale(Vec3(0, 0, 1));
        Tween::Scale(*icon, Vec3(1), 0.15f).SetDelay(iconDelay).SetEase(Ease::InOutSine);
    }
}

Routine GameOverScreen::ShowRoutine() {
    Extensions::Show(gameOverCanvas);
    Reset();
    const int score = HudScore();
    if (finalScoreText) finalScoreText->SetText(FormatN0(score));
    SaveData* save = Save();
    const int best = save ? std::max(save->player_highScore, score) : score;
    if (finalBestText) finalBestText->SetText(BestText(best));
    if (save && save->tutorialStep == TutorialStep::Game && LevelManager::instance &&
        LevelManager::instance->GetCurrentLevel() > 1) {
        save->tutorialStep = TutorialStep::Pinball;
        if (AnalyticsManager::instance) AnalyticsManager::instance->TutorialStep(save->tutorialStep);
        if (restartButton) restartButton->interactable = false;
        if (TutorialPointer* pointer = TutorialPointer::Ensure(gameObject().scene()); pointer && backButton)
            pointer->PointAtRect(RectOf(backButton->gameObject()), false, 1.5f);
    }
    co_await WaitForSeconds(0.35f);

    if (save && save->tutorialStep == TutorialStep::Complete) {
        SocialManager* social = SocialManager::instance;
        if (social && social->IsSignedIn()) {
            ShowPrompt(leaderboardPromptGroup, leaderboardIcon, leaderboardMask, 2 * animationTime - 0.1f);
            co_await WaitForSeconds(0.1f);
        }
        // The list needs the scores of a signed-in player, so it is filled whenever the report is answered; a
        // signed-out report is dropped and the list stays hidden.
        if (social)
            social->ReportScore(Leaderboards::Score, save->player_highScore, [](bool) {
                if (GameOverScreen::instance) GameOverScreen::instance->ShowGlobalScores();
            });
        if (promptPinball) {
            if (AnalyticsManager::instance) AnalyticsManager::instance->PresentPinball();
            // Alone, the pinball prompt takes the middle of the row.
            const bool pair = leaderboardPromptGroup && leaderboardPromptGroup->blocksRaycasts;
            RectOf(pinballPromptGroup->gameObject()).SetAnchoredPosition({pair ? 110.0f : 0.0f, -40});
            ShowPrompt(pinballPromptGroup, pinballIcon, pinballMask, 2 * animationTime - 0.15f);
            co_await WaitForSeconds(0.1f);
        }
    }
    if (restartButton) restartButton->gameObject().SetActive(true);
    if (backButton) backButton->gameObject().SetActive(true);
    FadeIn(baseGameOverGroup, 0.15f, animationTime);
    if (score > bestAtRunStart_ && score > 0) NewHighScore();
    bestAtRunStart_ = best;
}

void GameOverScreen::ShowGlobalScores() {
    SocialManager* social = SocialManager::instance;
    if (!leaderboard || !social) return;
    social->SetupScores();
    const bool any = !social->globalScores.empty();
    leaderboard->SetShown(any);
    if (any) leaderboard->GlobalLeaderboard();
}

void GameOverScreen::Reset() {
    if (highScoreText) highScoreText->SetActive(false);
    if (leaderboard) leaderboard->SetShown(false);
    HidePrompt(baseGameOverGroup);
    if (restartButton) restartButton->gameObject().SetActive(false);
    if (backButton) backButton->gameObject().SetActive(false);
    HidePrompt(pinballPromptGroup);
    HidePrompt(leaderboardPromptGroup);
    OnUpdatePinballMask(0.0f);
    OnUpdateLeaderboardMask(0.0f);
}

void GameOverScreen::HideCanvas() {
    if (BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(backButton);
    HidePrompt(gameOverCanvas);
    if (leaderboard) leaderboard->SetShown(false);
    // Revival and restart leave no offer behind either, nor the last life's experience.
    HidePrompt(continueAdGroup);
    HidePrompt(coinsContinueAdGroup);
    if (PersistentUI::instance) {
        PersistentUI::instance->HideExpScore(true);
        PersistentUI::instance->SetExpPercentageShown(false);
    }
    if (highScoreText) highScoreText->SetActive(false);
}

void GameOverScreen::ShowCanvas() { Extensions::Show(gameOverCanvas); }

void GameOverScreen::ShowLeaderboard() {
    SocialManager* social = SocialManager::instance;
    const SaveData* save = Save();
    if (!social || !save) return;
    social->ReportScore(Leaderboards::Score, save->player_highScore, {});
    if (LevelManager::instance) social->ReportScore(Leaderboards::Level, LevelManager::instance->GetCurrentLevel(), {});
    social->ShowLeaderboard();
}

void GameOverScreen::BackToMain() {
    if (PersistentUI::instance) PersistentUI::instance->ChangeScore(0);
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene("Main", true, false);
    else if (Engine* engine = Engine::current())
        engine->scenes().LoadScene("Main");
}

void GameOverScreen::NewHighScore() {
    if (CameraMovement::instance) CameraMovement::instance->PlayConfetti();
    if (highScoreText) {
        highScoreText->SetActive(true);
        highScoreText->transform().SetLocalScale(Vec3(0.6f, 0.6f, 1));
        Tween::Scale(*highScoreText, Vec3(1), 0.3f).SetEase(Ease::OutBack).SetDelay(animationTime);
    }
}

void GameOverScreen::OnUpdatePinballMask(float amount) {
    if (pinballMask) pinballMask->fillAmount = amount;
}

void GameOverScreen::OnUpdateLeaderboardMask(float amount) {
    if (leaderboardMask) leaderboardMask->fillAmount = amount;
}

}  // namespace zk
