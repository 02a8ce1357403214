/*
 * Builds and drives the end-of-run screen: two offers to continue, and a final panel with the
 * score, prompts and buttons. AttemptShowContinue picks an offer from the player's continue count;
 * accepting leads to ContinueRun, while declining or a failed ad starts the player's FinishGame
 * coroutine. ShowGameOverScreen runs ShowRoutine, which resets the panel, pauses, then reveals
 * prompts and buttons in order. The open group is recognised by its blocksRaycasts flag, which
 * state() reads. bestAtRunStart_ carries the best score from run to run, so a new record can be
 * told apart.
 */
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
#include "platform/ui/Layout.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "run/CameraMovement.h"
#include "run/LeaderboardUI.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/RunReplay.h"
#include "run/RunStats.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/Extensions.h"
#include "shell/Highlight.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/OutlineAnimation.h"
#include "shell/OutlineTextAnimation.h"
#include "shell/TutorialPointer.h"

#include <string>

namespace zk {

namespace {

// Reads 0 when there is no HUD, so callers need no check of their own.
int HudScore() { return PersistentUI::instance ? PersistentUI::instance->score : 0; }

// Null while there is no save manager or no loaded data; callers have to test it.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

// The entry "offerTitle" reads its size from "offerTitleFont", so each label's rectangle and font
// share one stem in the layout.
int FontOf(const Layout& layout, std::string_view entry) { return layout.FontSize(std::string(entry) + "Font"); }

/// A one-line label at the layout's rectangle `entry`, its font size the number `entry` + "Font".
Text* Label(GameObject& parent, const char* name, const std::string& text, const Layout& layout, std::string_view entry) {
    Text* t = Ui::CreateLabel(parent, name, text, FontOf(layout, entry), layout.Rect(entry).size);
    layout.Place(RectOf(t->gameObject()), entry);
    return t;
}

Button* MakeButton(GameObject& parent, const char* name, const std::string& caption, const Layout& layout, std::string_view entry,
                   Color color) {
    Button* b = Ui::CreateButton(parent, name, caption, layout.Rect(entry).size, color, FontOf(layout, entry));
    layout.Place(RectOf(b->gameObject()), entry);
    return b;
}

/// A group filling the screen: a dim backdrop that takes every touch under a centred card.
CanvasGroup* MakeOverlay(GameObject& parent, const char* name, GameObject*& card, const Layout& layout, std::string_view cardSize) {
    GameObject* root = Ui::CreateElement(parent, name);
    RectOf(*root).Stretch();
    auto* group = root->AddComponent<CanvasGroup>();
    Ui::CreatePanel(*root, "Backdrop", layout.Colour("backdrop"));
    Image* panel = Ui::CreateImage(*root, "Card", layout.Colour("card"), layout.Point(cardSize));
    panel->cornerRadius = layout.Number("cardRadius");
    // Handed back through the reference because callers hang their widgets on the card, while the
    // returned group is what they show and hide.
    card = &panel->gameObject();
    return group;
}

/// Shows `label` from the language tables when they are loaded (the boot loads them); the English default stays otherwise.
void Localise(Text* text, const char* label) {
    if (text) text->gameObject().AddComponent<LanguageText>(label);
}

/// The best score after the word for it in the player's language.
std::string BestText(int best) { return RewardLabels::CurrentOr("best", "Best") + " " + FormatN0(best); }

// A null button or a missing "Label" child gives null, which Localise accepts.
Text* TextOf(Button* button) {
    GameObject* label = button ? button->gameObject().Find("Label") : nullptr;
    return label ? label->GetComponent<Text>() : nullptr;
}

}  // namespace

void GameOverScreen::Awake() {
    RegisterInstance();
    Build();
    // ShowRoutine compares the final score with this copy, because the save itself may already
    // hold the new best by then.
    if (const SaveData* save = Save()) bestAtRunStart_ = save->player_highScore;
}

// Creates the widgets and wires their clicks; the methods further down fill, show and hide them.
// The local card pointer is overwritten by each new overlay, so an overlay's widgets have to be
// added before the next overlay is made.
void GameOverScreen::Build() {
    GameObject& root = gameObject();
    root.SetLayer(5);
    RectOf(root);
    root.AddComponent<Canvas>()->sortingOrder = 20;
    const Color go = ColorManager::highBatteryColor;
    const Layout layout = Layout::Load("gameOver");
    const Color highlight = layout.Colour("highlight");
    const Color secondary = layout.Colour("secondaryButton");

    // Both offers to continue show the run's score under their question and the count of continues.
    GameObject* card = nullptr;
    // Besides returning the group, each call adds one text to continueCounter and one to
    // currentScore. AttemptShowContinue writes to all of them, so both offers stay up to date
    // whichever is shown. It also leaves card pointing at the new offer for the buttons that
    // follow.
    const auto offer = [&](const char* name, const char* titleLabel, const char* counter) {
        CanvasGroup* group = MakeOverlay(root, name, card, layout, "offerCardSize");
        Localise(Label(*card, "Title", "CONTINUE?", layout, "offerTitle"), titleLabel);
        continueCounter.push_back(Label(*card, "Counter", counter, layout, "offerCounter"));
        Text* caption = Label(*card, "Score Caption", "SCORE", layout, "offerScoreCaption");
        Localise(caption, "score");
        caption->color = highlight;
        currentScore.push_back(Label(*card, "Score", "0", layout, "offerScore"));
        return group;
    };

    // Continue for an ad.
    continueAdGroup = offer("Continue Ad Prompt", "continueAdPrompt", "1/3");
    watchAdButton = MakeButton(*card, "Watch Ad Button", "Watch Ad", layout, "offerButton", go);
    // Kept so that ContinueAdCallback can change the caption.
    continueText = TextOf(watchAdButton);
    Localise(continueText, "Continue");
    watchAdButton->OnClick.Add([this] { WatchContinueAd(); }, this);
    declineButtons.push_back(MakeButton(*card, "Decline Button", "No thanks", layout, "declineButton", secondary));
    Localise(TextOf(declineButtons.back()), "no");

    // Continue for universal coins.
    coinsContinueAdGroup = offer("Coins Continue Prompt", "continueCoinsPrompt", "2/3");
    // The caption is empty because the price text and the coin, added next, take its place.
    payCoinsButton = MakeButton(*card, "Pay Coins Button", "", layout, "offerButton", go);
    continueCostText = Ui::CreateText(payCoinsButton->gameObject(), "Cost", "25", FontOf(layout, "continueCost"),
                                      layout.Rect("continueCost").size);
    layout.Place(RectOf(continueCostText->gameObject()), "continueCost");
    continueCostText->alignment = TextAnchor::MiddleRight;
    Image* coin = Ui::CreateImage(payCoinsButton->gameObject(), "Universal Coin", layout.Colour("continueCoin"),
                                  layout.Rect("continueCoin").size);
    coin->cornerRadius = layout.Number("continueCoinRadius");
    // Keeps the coin from catching touches meant for the button under it.
    coin->raycastTarget = false;
    layout.Place(RectOf(coin->gameObject()), "continueCoin");
    payCoinsButton->OnClick.Add([this] { UseCoinsToContinue(&RectOf(payCoinsButton->gameObject())); }, this);
    declineButtons.push_back(MakeButton(*card, "Decline Button", "No thanks", layout, "declineButton", secondary));
    Localise(TextOf(declineButtons.back()), "no");
    // One handler serves both buttons; it hides both offers, so it need not know which one was
    // open.
    for (Button* decline : declineButtons) decline->OnClick.Add([this] { DeclineContinueAd(); }, this);

    // The final panel and its prompts.
    gameOverCanvas = MakeOverlay(root, "Game Over", card, layout, "finalCardSize");
    GameObject* finalRoot = Ui::CreateElement(*card, "Final Panel");
    RectOf(*finalRoot).Stretch();
    baseGameOverGroup = finalRoot->AddComponent<CanvasGroup>();
    Localise(Label(*finalRoot, "Title", "GAME OVER", layout, "gameOverTitle"), "gameOver");
    finalScoreText = Label(*finalRoot, "Score", "0", layout, "finalScore");
    finalBestText = Label(*finalRoot, "Best", BestText(0), layout, "finalBest");
    finalBestText->color = highlight;
    // The object is kept rather than its Text, since later code switches and scales the label as a
    // whole.
    highScoreText = &Label(*finalRoot, "New High Score", "NEW BEST!", layout, "newHighScore")->gameObject();
    Localise(highScoreText->GetComponent<Text>(), "highScore");
    highScoreText->GetComponent<Text>()->color = highlight;
    const HighlightLook look = HighlightLook::From(layout);
    highScoreAnimation = Highlight::AroundText(*highScoreText->GetComponent<Text>(), look);
    restartButton = MakeButton(*finalRoot, "Restart Button", "Play Again", layout, "restartButton", go);
    Localise(TextOf(restartButton), "restart");
    restartButton->OnClick.Add(
        [] {
            // The player is looked up at the click, not when the button is built; without one the
            // click does nothing.
            if (Player::instance) Player::instance->RestartGame();
        },
        this);
    // Both places for the back button are read once here; ShowRoutine applies one of them each
    // time, depending on whether a replay is offered.
    backAlone_ = layout.Rect("backButton");
    backBesideReplay_ = layout.Rect("backButtonBesideReplay");
    backButton = MakeButton(*finalRoot, "Back Button", "Menu", layout, "backButton", secondary);
    Localise(TextOf(backButton), "back");
    backButton->OnClick.Add([this] { BackToMain(); }, this);
    watchReplayButton = MakeButton(*finalRoot, "Watch Replay Button", "Watch replay", layout, "watchReplayButton", secondary);
    Localise(TextOf(watchReplayButton), "watchReplay");
    // The pair shares the row with the photo and the share tab, so the longer languages wrap or shrink.
    for (Button* b : {backButton, watchReplayButton}) {
        TextOf(b)->wrap = true;
        TextOf(b)->bestFit = true;
        TextOf(b)->maxSize = FontOf(layout, b == backButton ? "backButton" : "watchReplayButton");
    }
    watchReplayButton->OnClick.Add([this] { WatchReplay(); }, this);

    // Room for two rows under the card; the rest scrolls.
    leaderboard = LeaderboardUI::BuildInPanel(gameOverCanvas->gameObject(), layout.Rect("leaderboard"));

    // Builds one prompt on the final card and passes its mask, icon and button back through the
    // references. ShowPrompt later animates the mask and icon, so those go into members, while the
    // leaderboard's button is needed only for wiring its click.
    auto prompt = [&](const char* name, const char* caption, const char* label, std::string_view place, Image*& mask,
                      GameObject*& icon, Button*& button) {
        GameObject* p = Ui::CreateElement(*card, name);
        layout.Place(RectOf(*p), place);
        auto* group = p->AddComponent<CanvasGroup>();
        mask = Ui::CreatePanel(*p, "Mask", layout.Colour("promptMask"), layout.Number("promptMaskRadius"));
        mask->type = Image::Type::Filled;
        mask->fillMethod = Image::FillMethod::Radial360;
        mask->fillOrigin = 2;
        // The radial mask starts empty, and ShowPrompt sweeps it round to full.
        mask->fillAmount = 0;
        button = p->AddComponent<Button>();
        Image* dot = Ui::CreateImage(*p, "Icon", layout.Colour("promptIcon"), layout.Rect("promptIcon").size);
        dot->cornerRadius = layout.Number("promptIconRadius");
        // Touches on the dot go to the prompt's own button.
        dot->raycastTarget = false;
        layout.Place(RectOf(dot->gameObject()), "promptIcon");
        icon = &dot->gameObject();
        Text* t = Ui::CreateText(*p, "Label", caption, FontOf(layout, "promptLabel"), layout.Rect("promptLabel").size);
        Localise(t, label);
        layout.Place(RectOf(t->gameObject()), "promptLabel");
        t->bestFit = true;
        t->maxSize = FontOf(layout, "promptLabel");
        return group;
    };
    Button* leaderboardButton = nullptr;
    leaderboardPromptGroup = prompt("Leaderboard Prompt", "Leaders", "leaderboard", "leaderboardPrompt", leaderboardMask,
                                    leaderboardIcon, leaderboardButton);
    leaderboardButton->OnClick.Add([this] { ShowLeaderboard(); }, this);
    pinballPromptGroup = prompt("Pinball Prompt", "Pinball", "pinball", "pinballPrompt", pinballMask, pinballIcon, pinballButton);
    // The rings go round finished prompts, so both prompts have to exist first. They take the
    // mask's corner radius so the outlines match.
    leaderboardAnimation = Highlight::AroundButton(leaderboardPromptGroup->gameObject(), look, layout.Number("promptMaskRadius"));
    pinballAnimation = Highlight::AroundButton(pinballPromptGroup->gameObject(), look, layout.Number("promptMaskRadius"));
    pinballButton->OnClick.Add(
        [] {
            // Checked before loading, so a build without that scene stays on this screen and just
            // logs a line.
            if (!SceneManager::HasScene("Pinball")) {
                Log::Info("The pinball table is not in this build yet.");
                return;
            }
            // The loading manager is preferred; the engine's scene list is the fallback when there
            // is none.
            if (LoadingManager::instance)
                LoadingManager::instance->LoadScene("Pinball", true, false);
            else if (Engine* engine = Engine::current())
                engine->scenes().LoadScene("Pinball");
        },
        this);
}

// Offers are tested before the final panel, so if more than one group takes touches, the ad offer
// wins, then the coin offer.
GameOverScreen::State GameOverScreen::state() const {
    auto on = [](const CanvasGroup* g) { return g && g->blocksRaycasts; };
    if (on(continueAdGroup)) return State::AdOffer;
    if (on(coinsContinueAdGroup)) return State::CoinOffer;
    if (on(gameOverCanvas)) return State::FinalPanel;
    return State::Hidden;
}

// Any tween still running on the group is cancelled first, so an older fade cannot fight the new
// one over alpha. During the delay the group is already shown but still fully transparent.
void GameOverScreen::FadeIn(CanvasGroup* group, float seconds, float delay) {
    if (!group) return;
    Tween::Cancel(group->gameObject());
    Extensions::Show(group);
    // Comes after Show, so the fade starts from nothing whatever alpha Show leaves behind.
    group->alpha = 0.0f;
    Tween::Alpha(group->gameObject(), 1.0f, seconds).SetEase(Ease::InOutSine).SetDelay(delay);
}

// The cancel matters as much as the hide: a fade still waiting out its delay would otherwise raise
// the group's alpha again afterwards.
void GameOverScreen::HidePrompt(CanvasGroup* group) {
    if (!group) return;
    Tween::Cancel(group->gameObject());
    Extensions::Hide(group);
}

// Count 0 brings the ad offer with "1/3"; counts 1 and 2 bring the coin offer with "2/3" and
// "3/3". At 3 there is no offer left: the count returns to 0 and the run is finished. This method
// does not raise the count itself.
void GameOverScreen::AttemptShowContinue() {
    Player* player = Player::instance;
    if (!player) return;
    if (player->continueCount > 2) {
        player->continueCount = 0;
        // Started on the player, so the coroutine belongs to that component and not to this
        // screen.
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
    // Without a player the price is that of count 1, the first count at which coins are asked for.
    const int count = Player::instance ? Player::instance->continueCount : 1;
    // UseCoinsToContinue works out its charge from the same function and count, so the price shown
    // is the price taken. A change to one has to be made to both.
    if (continueCostText) continueCostText->SetText(FormatN0(ContinueCost(count)));
    FadeIn(coinsContinueAdGroup, 0.2f, 0.0f);
}

// The offer goes away before the ad is requested, so it cannot be pressed again while waiting.
// StartMiniLoad is matched by StopMiniLoad in ContinueAdCallback, and for that reason a missing
// ads manager also goes through the callback, as a failure.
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

// Both outcomes of the ad end here. A validated ad counts as a used continue and resumes the run;
// otherwise the run is finished. The loading cover and the sound are handled outside that choice,
// so they are restored even when there is no player.
void GameOverScreen::ContinueAdCallback(bool validated) {
    if (LoadingManager::instance) LoadingManager::instance->StopMiniLoad();
    if (AnalyticsManager::instance) AnalyticsManager::instance->EndAd(validated);
    if (Player* player = Player::instance) {
        if (validated) {
            // Reported before ContinueRun, so that call cannot change the count being sent.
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
    // The price goes into the fourth amount; the other three are zero.
    const Currency cost(0, 0, 0, ContinueCost(player->continueCount));
    // Too few coins leave the offer open and the wallet untouched, so the player can still
    // decline. Past this point the order is charge, save, then continue.
    if (!wallet->Currency.CanPurchase(cost)) return;
    HidePrompt(coinsContinueAdGroup);
    wallet->RemoveCurrency(cost);
    // The spend is written now, so a continue is never paid twice nor kept for free by a crash.
    if (SaveManager::instance) SaveManager::instance->Save();
    if (AnalyticsManager::instance) AnalyticsManager::instance->ClaimRevive(player->continueCount);
    ++RunStats::continuesUsed;
    player->ContinueRun();
}

// Serves both offers, so both are hidden before the run is finished; without a player only the
// hiding happens.
void GameOverScreen::DeclineContinueAd() {
    HidePrompt(continueAdGroup);
    HidePrompt(coinsContinueAdGroup);
    if (Player* player = Player::instance) player->StartCoroutine(player->FinishGame());
}

void GameOverScreen::ShowGameOverScreen() {
    // HideCanvas undoes this registration, so the two calls belong together.
    if (BackButtonHandler::instance) BackButtonHandler::instance->SetButton(backButton);
    StartCoroutine(ShowRoutine());
}

void GameOverScreen::ShowPrompt(CanvasGroup* group, GameObject* icon, Image* mask, OutlineAnimation* highlight, float iconDelay) {
    // HideCanvas puts the prompts' rings to sleep, so the object is woken before its animation is
    // started.
    if (highlight) {
        highlight->gameObject().SetActive(true);
        highlight->Show(1);
    }
    Extensions::Show(group);
    // The mask waits animationTime and then fills for as long again. If animationTime were 0.3, it
    // would fill from 0.3 s to 0.6 s, and an icon delay of 2 × 0.3 - 0.1 = 0.5 s would start the
    // icon just before the ring closes.
    if (mask)
        Tween::Value(&mask->gameObject(), mask->fillAmount, 1.0f, animationTime, [mask](float v) {
            mask->fillAmount = v;
        }).SetDelay(animationTime);
    // The icon and the ring grow together; without a ring the second entry is null and is skipped.
    for (GameObject* grows : {icon, highlight ? &highlight->gameObject() : nullptr}) {
        if (!grows) continue;
        // Only x and y start from zero; z stays at 1 throughout.
        grows->transform().SetLocalScale(Vec3(0, 0, 1));
        Tween::Scale(*grows, Vec3(1), 0.15f).SetDelay(iconDelay).SetEase(Ease::InOutSine);
    }
}

// Reset runs first, so nothing from an earlier showing is visible while the texts are filled.
// After the pause the prompts come one by one, and the buttons last. Prompts and replay need a
// completed tutorial, so a player still in it sees only the score and the two main buttons.
Routine GameOverScreen::ShowRoutine() {
    Extensions::Show(gameOverCanvas);
    Reset();
    const int score = HudScore();
    if (finalScoreText) finalScoreText->SetText(FormatN0(score));
    SaveData* save = Save();
    // Taking the larger value works whether or not the save already has this run: a saved 120 with
    // a score of 150 shows 150, a saved 200 shows 200.
    const int best = save ? std::max(save->player_highScore, score) : score;
    if (finalBestText) finalBestText->SetText(BestText(best));
    // Reaching level 2 or higher during the Game step moves the tutorial on to Pinball. Restart is
    // disabled and the pointer set on the back button, which leaves the menu as the way on. As the
    // step is now Pinball and not Complete, the prompts below are skipped this time.
    if (save && save->tutorialStep == TutorialStep::Game && LevelManager::instance && LevelManager::instance->GetCurrentLevel() > 1) {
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
            ShowPrompt(leaderboardPromptGroup, leaderboardIcon, leaderboardMask, leaderboardAnimation, 2 * animationTime - 0.1f);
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
            // The leaderboard prompt counts as open if it takes touches: the pinball prompt then
            // sits at x 110, otherwise at 0.
            RectOf(pinballPromptGroup->gameObject()).SetAnchoredPosition({pair ? 110.0f : 0.0f, -40});
            ShowPrompt(pinballPromptGroup, pinballIcon, pinballMask, pinballAnimation, 2 * animationTime - 0.15f);
            co_await WaitForSeconds(0.1f);
        }
    }
    // Reset switched the buttons off, so they could not be pressed during the pause. They are
    // active again before the group holding them fades in.
    if (restartButton) restartButton->gameObject().SetActive(true);
    if (backButton) backButton->gameObject().SetActive(true);
    const bool offerReplay = save && save->tutorialStep == TutorialStep::Complete && ReplayOffered();
    // Beside the replay button the back button takes the left half of the row.
    if (backButton) (offerReplay ? backBesideReplay_ : backAlone_).ApplyTo(RectOf(backButton->gameObject()));
    if (watchReplayButton) watchReplayButton->gameObject().SetActive(offerReplay);
    FadeIn(baseGameOverGroup, 0.15f, animationTime);
    // Has to be a strict gain over the remembered best, so equalling it does not count. With 120
    // remembered, 150 celebrates and becomes the new mark; a following 140 or 150 on this same
    // screen does not.
    if (score > bestAtRunStart_ && score > 0) NewHighScore();
    bestAtRunStart_ = best;
}

// The list appears only when there are global scores to fill it. They are set up afresh on each
// call, so an empty result also hides a list that was showing earlier.
void GameOverScreen::ShowGlobalScores() {
    SocialManager* social = SocialManager::instance;
    if (!leaderboard || !social) return;
    social->SetupScores();
    const bool any = !social->globalScores.empty();
    leaderboard->SetShown(any);
    if (any) leaderboard->GlobalLeaderboard();
}

// Returns the final panel to its state before the reveal: buttons off, prompts and list hidden,
// rings and masks back at the start. The outer canvas is left alone, since ShowRoutine shows it
// just before calling this.
void GameOverScreen::Reset() {
    if (highScoreAnimation) highScoreAnimation->gameObject().SetActive(false);
    // The prompts' rings stop with their prompts, so none loops unseen through the next climb.
    if (pinballAnimation) pinballAnimation->Reset();
    if (leaderboardAnimation) leaderboardAnimation->Reset();
    if (highScoreText) highScoreText->SetActive(false);
    if (leaderboard) leaderboard->SetShown(false);
    // Also cancels a fade left waiting by an earlier showing, which would otherwise bring the
    // panel in too soon.
    HidePrompt(baseGameOverGroup);
    if (restartButton) restartButton->gameObject().SetActive(false);
    if (backButton) backButton->gameObject().SetActive(false);
    if (watchReplayButton) watchReplayButton->gameObject().SetActive(false);
    HidePrompt(pinballPromptGroup);
    HidePrompt(leaderboardPromptGroup);
    // ShowPrompt fills from the current amount, so without this return to 0 a second showing would
    // have no sweep to play.
    OnUpdatePinballMask(0.0f);
    OnUpdateLeaderboardMask(0.0f);
}

// Clears the screen for another climb: it drops the back button's registration, then hides the
// final panel, the list and both offers. After this state() is meant to read Hidden, so a new
// overlay would need hiding here too.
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
    // The rings sleep through the climb (sleeping resets them) and wake with their prompts.
    if (highScoreAnimation) highScoreAnimation->Reset();
    if (pinballAnimation) pinballAnimation->gameObject().SetActive(false);
    if (leaderboardAnimation) leaderboardAnimation->gameObject().SetActive(false);
    if (highScoreText) highScoreText->SetActive(false);
}

// Shows the panel again with its contents as they were left; unlike ShowGameOverScreen it neither
// resets nor replays the reveal.
void GameOverScreen::ShowCanvas() { Extensions::Show(gameOverCanvas); }

// The saved best and the current level are sent before the platform's board is opened. The
// callbacks are empty because nothing here waits for the answers. Without a save or social manager
// the click does nothing.
void GameOverScreen::ShowLeaderboard() {
    SocialManager* social = SocialManager::instance;
    const SaveData* save = Save();
    if (!social || !save) return;
    social->ReportScore(Leaderboards::Score, save->player_highScore, {});
    if (LevelManager::instance) social->ReportScore(Leaderboards::Level, LevelManager::instance->GetCurrentLevel(), {});
    social->ShowLeaderboard();
}

// True only if a last run is held and no replay is being watched or played at the moment.
bool GameOverScreen::ReplayOffered() {
    const RunReplay* replay = RunReplay::current();
    return replay && replay->HasLastRun() && !replay->watching() && !replay->playing();
}

void GameOverScreen::WatchReplay() {
    RunReplay* replay = RunReplay::current();
    // If the replay cannot start, its button is taken away so that it is not offered again on this
    // panel.
    if (replay && !replay->WatchLastRun() && watchReplayButton) watchReplayButton->gameObject().SetActive(false);
}

void GameOverScreen::BackToMain() {
    // Done before the scene change, because HudScore would otherwise go on returning the finished
    // run's score.
    if (PersistentUI::instance) PersistentUI::instance->ChangeScore(0);
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene("Main", true, false);
    else if (Engine* engine = Engine::current())
        engine->scenes().LoadScene("Main");
}

// Called after the panel's fade has been set up. The label's growth waits the same animationTime
// as that fade, so the two begin together; OutBack carries it slightly past full size before it
// settles.
void GameOverScreen::NewHighScore() {
    if (CameraMovement::instance) CameraMovement::instance->PlayConfetti();
    if (highScoreText) {
        highScoreText->SetActive(true);
        // Set at once, so the label already waits at 0.6 of its size during the delay.
        highScoreText->transform().SetLocalScale(Vec3(0.6f, 0.6f, 1));
        Tween::Scale(*highScoreText, Vec3(1), 0.3f).SetEase(Ease::OutBack).SetDelay(animationTime);
    }
    if (highScoreAnimation) {
        highScoreAnimation->gameObject().SetActive(true);
        highScoreAnimation->Show(0);
    }
}

// Sets the fill directly, without a tween; Reset uses it to empty the mask.
void GameOverScreen::OnUpdatePinballMask(float amount) {
    if (pinballMask) pinballMask->fillAmount = amount;
}

void GameOverScreen::OnUpdateLeaderboardMask(float amount) {
    if (leaderboardMask) leaderboardMask->fillAmount = amount;
}

}  // namespace zk
