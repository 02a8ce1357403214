/*
 * Runs the reward panel from a queued reward to paid coins. Show stores a call, gives the front
 * reward through `giver`, fills in its texts and model, then starts ShowRoutine, which plays the
 * entrance over time and brings up the buttons last. Hide drops that front reward and either feeds
 * the rest back into Show or pays the collected coins and closes. `currentRewards` ties these
 * together: its front is the reward on display, already given, and those behind it are still owed,
 * which is what GiveRemainingPrizes relies on at shutdown. `showing_` marks a running entrance,
 * while `open_` spans the whole visit across several rewards.
 */
#include "pinball/PrizeManager.h"

#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "economy/LevelManager.h"
#include "economy/RewardLabels.h"
#include "economy/SaveData.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeButtonOutline.h"
#include "pinball/PrizeModels.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/SharingPrize.h"
#include "services/SocialManager.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/LanguageController.h"
#include "shell/LoadingManager.h"

namespace zk {

namespace {

/// Reveals after this many (rentals excluded) earn the PyramidScheme achievement.
constexpr int32_t PYRAMID_SCHEME_REVEALS = 35;
constexpr Color GOLD{1.0f, 0.75f, 0.0f, 1.0f};

// Null both without a SaveManager and while it holds no data, so callers test the result before
// each use.
SaveData* Save() { return SaveManager::instance ? SaveManager::instance->saveData.get() : nullptr; }

void WriteSave() {
    if (SaveManager::instance) SaveManager::instance->Save();
}

const LanguageController* Labels() { return LanguageController::instance; }

std::string ActiveSceneName() {
    Engine* engine = Engine::current();
    return engine ? engine->scenes().activeSceneName() : std::string();
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Switches the whole object that carries the component, not just the component. A Text* or Button*
// reaches this overload only where its class is fully defined, so the headers of those types have
// to stay included.
void SetActive(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetTextColor(Text* text, Color color) {
    if (text) text->color = color;
}

}  // namespace

// The first instance registers itself. A second one still subscribes below, but its handler does
// nothing because `instance` is not it.
void PrizeManager::Awake() {
    if (!instance) RegisterInstance();
    LevelManager::OnLevelRewardsReady.Add(
        [this] {
            // The pending list is taken over and emptied before anything is shown, so the same
            // level rewards cannot be picked up again by a later event.
            if (instance != this || !LevelManager::instance || LevelManager::instance->pendingLevelRewards.empty()) return;
            std::vector<LevelReward> rewards = std::move(LevelManager::instance->pendingLevelRewards);
            LevelManager::instance->pendingLevelRewards.clear();
            ShowLevelRewards(rewards);
        },
        this);
}

void PrizeManager::Start() {
    // The panel may first show its buttons over a revived run: woken once now, what they wire up the first
    // time they wake (their click sound) is done as the scene starts, not mid-climb.
    auto wakeOnce = [](Button* button) {
        // A button that is already active is left alone; switching it off here would hide it.
        if (!button || button->gameObject().activeSelf()) return;
        button->gameObject().SetActive(true);
        button->gameObject().SetActive(false);
    };
    for (Button* button : buttons) wakeOnce(button);
    wakeOnce(shareButton);
    // The rarity particles take their room now, so the first rare prize of a session allocates nothing.
    if (characterParticleParent && !characterParticleParent->activeSelf()) {
        characterParticleParent->SetActive(true);
        characterParticleParent->SetActive(false);
    }
}

// Unsubscribes first, as the handler captures `this`. Prizes still queued are then given, and fog
// the panel had switched off is restored, because the panel may be destroyed without Hide having
// closed it.
void PrizeManager::OnDestroy() {
    LevelManager::OnLevelRewardsReady.RemoveOwner(this);
    GiveRemainingPrizes();
    ForgetBackButton();
    if (isFogEnabled) RenderSettings::SetFog(true);
    isFogEnabled = false;
}

void PrizeManager::OnApplicationQuit() { GiveRemainingPrizes(); }

// The returned pointer owns the coin object, so it lives as long as a queue or a local copy holds
// it, unlike the result of Borrow.
PrizeReward PrizeManager::Coins(BatteryState color, int32_t amount) {
    auto reward = std::make_shared<CoinRewardObject>();
    reward->color = color;
    reward->amount = amount;
    return reward;
}

// Shares the pointer with an empty owner: nothing is counted and nothing is deleted when the last
// copy goes, so the reward must outlive its time in the queue. A null `reward` gives a pointer
// equal to nullptr, which Show removes.
PrizeReward PrizeManager::Borrow(const RewardObject* reward) { return PrizeReward(std::shared_ptr<const RewardObject>(), reward); }

// Stays true between two rewards of one visit, since Hide clears `open_` only once the queue has
// run out. IsAnimating is the narrower test.
bool PrizeManager::IsShowing() const { return open_; }

void PrizeManager::ShowWithContinue(std::vector<PrizeReward> rewards, bool rental) {
    const std::string label = Labels() ? Labels()->continueLabel : std::string("Continue");
    Show({.buttons = {{[this] { Hide(); }, RewardLabels::CurrentOr(label, "Continue")}},
          .rewards = std::move(rewards),
          .rental = rental});
}

// Turns the level-ups into one Show call with a name for each coin reward, and reports each amount
// to analytics before anything is displayed.
void PrizeManager::ShowLevelRewards(const std::vector<LevelReward>& rewards) {
    std::vector<PrizeReward> coins;
    std::vector<std::string> names;
    for (const LevelReward& level : rewards) {
        // A level without a reward is skipped together with its name. Show strips null rewards but
        // not names, so a null passed on would shift the later names onto the wrong rewards.
        if (!level.reward) continue;
        coins.push_back(level.reward);
        names.push_back(level.name);
        if (AnalyticsManager* analytics = AnalyticsManager::instance) {
            analytics->EarnCurrency("Leveling", Currency().SetToState(level.reward->color, level.reward->amount));
        }
    }
    if (coins.empty()) return;
    // Has to come before Show, which looks at whether `levelPanel` is active to decide if it fills
    // in the level part and colours the name gold.
    SetActive(levelPanel, true);
    const std::string label = Labels() ? Labels()->continueLabel : std::string("Continue");
    Show({.buttons = {{[this] { Hide(); }, RewardLabels::CurrentOr(label, "Continue")}},
          .rewards = std::move(coins),
          .forcedNames = std::move(names)});
    // Show picks white when there is no `levelPanel`, so the gold is set once more here.
    SetTextColor(rewardName, GOLD);
}

// Either queues the rewards and returns, or starts a fresh reveal of the first one. In a fresh
// reveal everything is hidden and the clicks are wired first, then the reward is given, its texts
// and model are prepared, and the entrance starts.
void PrizeManager::Show(PrizeReveal reveal) {
    // From here on rewards are dereferenced without a check, so nulls must be gone before the list
    // is stored.
    std::erase(reveal.rewards, nullptr);
    if (reveal.rewards.empty()) {
        Log::Warning("The prize panel was asked to show no rewards.");
        return;
    }
    // The flag is set only when fog was really on and is not reset for later rewards, so by the
    // second reward, with fog already off, the panel still knows to restore it.
    if (RenderSettings::fog()) {
        isFogEnabled = true;
        RenderSettings::SetFog(false);
    }
    currentButtons = std::move(reveal.buttons);
    currentNoDuplicates = reveal.noDuplicate;
    // Rewards still queued behind the one on display would be lost if replaced, so new ones wait behind them.
    if (showing_ || currentRewards.size() > 1) {
        // The front stays as it is. With one reward animating and two arriving, the list holds
        // three and each Hide moves on by one.
        for (PrizeReward& r : reveal.rewards) currentRewards.push_back(std::move(r));
        return;
    }
    // At most one finished reward is replaced here. It was given when it appeared, so dropping it
    // costs the player nothing.
    currentRewards = std::move(reveal.rewards);
    currentForcedNames = std::move(reveal.forcedNames);
    open_ = true;
    SetActive(extraTextParent, false);
    SetActive(characterModelParent, false);
    SetActive(spriteParent, false);
    SetActive(coinModel, false);
    if (levelPanel && levelPanel->activeSelf()) SetLevelPart();
    for (AnimatedUIMovement* panel : {nameBar, leftBorder, rightBorder, duplicateText, coin, plusText})
        if (panel) panel->Hide(true);
    SetActive(rewardName, false);
    // Level-up names stay gold for every level of the call.
    SetTextColor(rewardName, levelPanel && levelPanel->activeSelf() ? GOLD : Color::White());
    // Wires the clicks while the buttons are about to be hidden; ShowRoutine reveals them at its
    // end through ShowButtons.
    SetupButtons(currentButtons);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SetActive(buttons[i], false);
        if (i < buttonAnimations.size() && buttonAnimations[i]) buttonAnimations[i]->SetShown(false);
    }
    SetActive(shareButton, false);

    // Shared: giving may end the reward's rental and re-dress the roster, which must not pull it from under us.
    const PrizeReward first = currentRewards.front();
    // A returned amount brings up the duplicate notice with the coins paid instead: 50 reads as "+
    // 50". Without one, those three parts stay hidden as set above.
    if (const std::optional<int32_t> paid = giver.Give(*first, reveal.rental, currentNoDuplicates)) {
        SetText(plusTextLabel, "+ " + std::to_string(*paid));
        for (AnimatedUIMovement* panel : {duplicateText, coin, plusText})
            if (panel) panel->Show(false);
    }
    PresentFirst(reveal.rental);

    // Rentals do not count. The test is "greater than", so with the limit at 35 the 36th counted
    // reveal is the first to report the achievement, and later ones report it again at 100.
    if (!reveal.rental) {
        if (SaveData* save = Save()) {
            ++save->friendsPassed;
            if (save->friendsPassed > PYRAMID_SCHEME_REVEALS && SocialManager::instance)
                SocialManager::instance->ReportAchievement(Achievements::PyramidScheme, 100.0f);
        }
    }
    // Ends an earlier entrance so that two cannot drive the same objects. `showing_` is then held
    // until ShowRoutine finishes or Hide interrupts it.
    StopCoroutine(ShowingRoutine);
    showing_ = true;
    ShowingRoutine = StartCoroutine(ShowRoutine());
}

// Needs a non-empty queue with a non-null front, which Show ensures. It writes only texts, model
// and particles; making the prize visible is left to ShowRoutine.
void PrizeManager::PresentFirst(bool rental) {
    const RewardObject& reward = *currentRewards.front();
    if (reward.rewardType() == RewardType::Currency) {
        PresentCoins(static_cast<const CoinRewardObject&>(reward));
    } else {
        PresentItem(reward);
        // Must follow PresentItem, which writes the rarity into `subText` and hides `flavorText`;
        // the rental wording replaces both. Coins have no rental wording.
        if (rental) {
            const LanguageController* labels = Labels();
            SetText(subText, RewardLabels::CurrentOr(labels ? labels->itemRentalLabel : "itemRental", "Rental"));
            SetTextColor(subText, Color::White());
            SetText(flavorText, RewardLabels::CurrentOr(labels ? labels->itemRentalDescription : "itemRentalDescription",
                                                        "Yours until you close the game"));
            SetActive(flavorText, true);
        }
    }
    // Names are used up in step with the rewards. With names A and B, the first reveal shows A and
    // leaves B, which Hide passes on with the remaining rewards. Once the list is empty, the
    // reward's own name stands.
    if (!currentForcedNames.empty()) {
        SetText(rewardName, currentForcedNames.front());
        currentForcedNames.erase(currentForcedNames.begin());
    }
}

// Picks look, name and description by battery colour. The starting values are those of the
// universal coin, index 3 in `coinMaterials`, so any colour without a case of its own keeps them.
void PrizeManager::PresentCoins(const CoinRewardObject& coins) {
    currentPrizeParent = coinModel ? &coinModel->gameObject() : nullptr;
    const LanguageController* labels = Labels();
    int material = 3;
    std::string name = "Universal", description = "Stand in for any colour";
    switch (coins.color) {
        case BatteryState::Green:
            material = 0;
            name = RewardLabels::CurrentOr(labels ? labels->greenLabel : "green", "Green");
            description = RewardLabels::CurrentOr(labels ? labels->greenCurrencyLabel : "coinRewardHigh",
                                                  "Collected with a full battery");
            break;
        case BatteryState::Yellow:
            material = 1;
            name = RewardLabels::CurrentOr(labels ? labels->yellowLabel : "yellow", "Yellow");
            description = RewardLabels::CurrentOr(labels ? labels->yellowCurrencyLabel : "coinRewardMed",
                                                  "Collected with a half battery");
            break;
        case BatteryState::Red:
            material = 2;
            name = RewardLabels::CurrentOr(labels ? labels->redLabel : "red", "Red");
            description = RewardLabels::CurrentOr(labels ? labels->redCurrencyLabel : "coinRewardLow", "Collected with a low battery");
            break;
        case BatteryState::Universal:
            name = RewardLabels::CurrentOr(labels ? labels->universalLabel : "universal", name);
            description = RewardLabels::CurrentOr(labels ? labels->universalCurrencyLabel : "coinRewardUni", description);
            break;
    }
    // With fewer materials than the index needs, the coin keeps the look it already has.
    if (coinModel && static_cast<size_t>(material) < coinMaterials.size())
        coinModel->SetSharedMaterial(coinMaterials[static_cast<size_t>(material)]);
    SetText(rewardName, name);
    SetText(flavorText, description);
    SetActive(flavorText, true);
    SetText(subText, "x" + std::to_string(coins.amount));
    SetTextColor(subText, Color::White());
    // Turns off the glow that a rare item shown earlier may have left running.
    SetParticles(false, Color::White());
}

// Sets up an item's texts and picks the object that ShowRoutine will reveal: `spriteParent` for a
// track, `characterModelParent` for the rest. The description is emptied and hidden, because a
// coin or rental may have filled it before.
void PrizeManager::PresentItem(const RewardObject& reward) {
    SetRarityLine(reward.tier);
    SetText(flavorText, "");
    SetActive(flavorText, false);
    SetText(rewardName, reward.RewardName());
    if (reward.rewardType() == RewardType::Track) {
        currentPrizeParent = spriteParent;
        if (spriteIcon) {
            spriteIcon->sprite = trackSprite;
            RectOf(spriteIcon->gameObject()).SetSizeDelta(Vec2(800, 800));
        }
        SetParticles(false, Color::White());
        return;
    }
    currentPrizeParent = characterModelParent;
    SetActive(characterModelParent, true);
    const Color rarity = ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(reward.tier)) : Color::White();
    // Particles appear for tiers above Common only, in the colour of the tier.
    SetParticles(reward.tier > RewardTier::Common, rarity);
    // Old models go first, since the new one is built under the same parent.
    ClearModels();
    if (GameObject* model = BuildModel(reward)) PrepareModel(*model);
}

// Finds a character to build and dresses it in the reward. A character reward is its own, a skin
// names its owner, and an accessory goes on the character selected in the save, or on "C_000000"
// without a selection. If no character comes out of this, a box in the rarity colour stands in.
// Everything is built under `characterModelParent`, which CopyShownModel relies on.
GameObject* PrizeManager::BuildModel(const RewardObject& reward) {
    if (!characterModelParent) return nullptr;
    CharacterManager* roster = CharacterManager::instance;
    const UnlocksManager* unlocks = UnlocksManager::instance;
    const CharacterRewardObject* character = nullptr;
    if (reward.rewardType() == RewardType::Character) character = static_cast<const CharacterRewardObject*>(&reward);
    if (reward.rewardType() == RewardType::Skin) character = static_cast<const SkinRewardObject&>(reward).character;
    if (reward.rewardType() == RewardType::Accessory && unlocks) {
        const SaveData* save = Save();
        const std::string selected = save && save->player_characterSelected ? *save->player_characterSelected : "C_000000";
        const RewardObject* found = unlocks->GetUnlockWithID(selected);
        // The type check makes the cast valid; an id that belongs to another kind of reward leaves
        // `character` null and leads to the box.
        if (found && found->rewardType() == RewardType::Character) character = static_cast<const CharacterRewardObject*>(found);
    }
    if (!roster || !character)
        return PrizeModels::BuildPrizeBox(
            *characterModelParent,
            ColorManager::instance ? ColorManager::instance->RarityColor(static_cast<int>(reward.tier)) : Color::White());
    CharacterRig* rig = nullptr;
    GameObject* model = roster->GenerateCharacterGameObject(*character, rig, characterModelParent);
    // Without a rig there is nothing to dress, so the bare model, or null, is returned.
    if (!model || !rig) return model;
    switch (reward.rewardType()) {
        case RewardType::Accessory:
            rig->SetAccessory(static_cast<const AccessoryRewardObject*>(&reward));
            rig->SetParticlesState(false);
            break;
        case RewardType::Character:
            if (character->defaultSkin) rig->SetSkin(*character->defaultSkin);
            rig->ShowUnlockedVisuals(true);
            break;
        case RewardType::Skin:
            rig->SetSkin(static_cast<const SkinRewardObject&>(reward));
            rig->ShowUnlockedVisuals(true);
            break;
        default: break;
    }
    return model;
}

// The tier's number doubles as the index into `rarityLabels`. When it lies outside that list, or
// there are no labels, the name from RewardTierName is shown.
void PrizeManager::SetRarityLine(RewardTier tier) {
    const int index = static_cast<int>(tier);
    const LanguageController* labels = Labels();
    std::string line(RewardTierName(tier));
    if (labels && index >= 0 && static_cast<size_t>(index) < labels->rarityLabels.size())
        line = RewardLabels::CurrentOr(labels->rarityLabels[static_cast<size_t>(index)], line);
    SetText(subText, line);
    SetTextColor(subText, ColorManager::instance ? ColorManager::instance->RarityColor(index) : Color::White());
}

// The parent is switched before the systems are touched, and the colour is set before Play so that
// the first particles already carry it.
void PrizeManager::SetParticles(bool on, Color color) {
    SetActive(characterParticleParent, on);
    for (ParticleSystem* p : {characterMainParticle, characterSmallParticle}) {
        if (!p) continue;
        p->startColor = color;
        if (on)
            p->Play();
        else
            p->Stop(true);
    }
}

void PrizeManager::SetLevelPart() {
    const LevelManager* levels = LevelManager::instance;
    const int level = levels ? levels->GetCurrentLevel() : 1;
    const int inLevel = levels ? levels->GetCurrentExpInLevel() : 0;
    const int needed = levels ? levels->GetExpNeededForCurrentLevel() : 50;
    const std::string label = Labels() ? Labels()->levelLabel : std::string("level");
    SetText(levelText, RewardLabels::CurrentOr(label, "Level") + " " + std::to_string(level));
    if (levelMeter) levelMeter->fillAmount = needed > 0 ? static_cast<float>(inLevel) / static_cast<float>(needed) : 0.0f;
    SetText(expPercentage, std::to_string(inLevel) + "/" + std::to_string(needed));
}

void PrizeManager::SetupButtons(const std::vector<PrizeButton>& _buttons) {
    // The smaller of the two counts wins: three buttons asked of a panel with two wire only the
    // first two and log a warning. ShowButtons and the back button both go by this number.
    usedButtons = static_cast<int32_t>(std::min(_buttons.size(), buttons.size()));
    if (_buttons.size() > buttons.size())
        Log::Warning("The prize panel has {} buttons; {} were asked for.", buttons.size(), _buttons.size());
    for (int32_t i = 0; i < usedButtons; ++i) {
        Button* button = buttons[static_cast<size_t>(i)];
        if (!button) continue;
        // Removes the panel's earlier handler first; otherwise a click would also run the action
        // of a previous reveal.
        button->OnClick.RemoveOwner(this);
        button->OnClick.Add(_buttons[static_cast<size_t>(i)].action, this);
        if (static_cast<size_t>(i) < buttonTexts.size())
            SetText(buttonTexts[static_cast<size_t>(i)], _buttons[static_cast<size_t>(i)].text);
    }
}

// The entrance, spread over frames by its waits: the panel fades in for 0.15 s, the prize spins in
// at about 0.275 s, the name starts blinking at about 0.525 s, and the buttons follow at about
// 1.425 s. Hide may stop it at any wait, so what it switches on must also be undone there.
Routine PrizeManager::ShowRoutine() {
    if (LoadingManager::instance) LoadingManager::instance->HideTitleAnimation();
    if (canvasGroup) Tween::Alpha(canvasGroup->gameObject(), 1.0f, 0.15f).SetEase(Ease::OutSine);
    // PresentItem may have left the holder active, so it is hidden again until its own moment
    // below.
    SetActive(currentPrizeParent, false);
    SetActive(extraTextParent, false);
    co_await WaitForSeconds(0.15f);

    // Input is accepted only after the fade time has passed; Hide takes it away again when it
    // fades the panel out.
    if (canvasGroup) {
        canvasGroup->interactable = true;
        canvasGroup->blocksRaycasts = true;
    }
    for (AnimatedUIMovement* panel : {nameBar, leftBorder, rightBorder})
        if (panel) panel->Show(false);
    co_await WaitForSeconds(0.125f);

    if (currentPrizeParent) {
        // An earlier spin leaves the holder turned, so it starts from no rotation again. 715
        // degrees ends 5 short of two full turns and 745 ends 25 past them, so the prize comes to
        // rest slightly to one side or the other.
        currentPrizeParent->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        currentPrizeParent->SetActive(true);
        const float turn = Random::Range(0, 10) > 5 ? 715.0f : 745.0f;
        Tween::RotateAround(*currentPrizeParent, Vec3(0, 1, 0), turn, 1.0f).SetEase(Ease::Spring);
    }
    if (playConfetti) playConfetti();
    if (confettiEffect) confettiEffect->Replay();
    if (AudioManager::instance) AudioManager::instance->PlayAudioClip(SFXType::pb_goodPrize, 0.75f);
    co_await WaitForSeconds(0.25f);

    // Three rounds of 0.125 s off and 0.125 s on take 0.75 s and end with the name visible.
    for (int blink = 0; blink < 3; ++blink) {
        SetActive(rewardName, false);
        co_await WaitForSeconds(0.125f);
        SetActive(rewardName, true);
        co_await WaitForSeconds(0.125f);
    }

    SetActive(extraTextParent, true);
    co_await WaitForSeconds(0.15f);

    ShowButtons();
    // Cleared last, so a Show call arriving during the entrance queues behind this reward instead
    // of replacing it.
    showing_ = false;
}

// Reveals only the wired buttons, each with its outline and, unless its number is -1, its
// animation. The back button is registered here as well, so it gets its target once the buttons
// can be seen.
void PrizeManager::ShowButtons() {
    for (int32_t i = 0; i < usedButtons && static_cast<size_t>(i) < buttons.size(); ++i) {
        const size_t slot = static_cast<size_t>(i);
        SetActive(buttons[slot], true);
        PrizeButtonOutline* outline = slot < buttonAnimations.size() ? buttonAnimations[slot] : nullptr;
        if (!outline) continue;
        outline->SetShown(true);
        if (slot < currentButtons.size() && currentButtons[slot].animation != -1) outline->Play(currentButtons[slot].animation);
    }
    SetActive(shareButton, sharing != nullptr);
    RegisterBackButton();
    const SaveData* save = Save();
    // In this tutorial step the pointer goes to the last used button: with two in use, index 1.
    // The checks keep that index inside `buttons`.
    if (save && save->tutorialStep == TutorialStep::CharacterSelectStart && pointTutorialAt && usedButtons > 0 &&
        static_cast<size_t>(usedButtons) <= buttons.size() && buttons[static_cast<size_t>(usedButtons - 1)])
        pointTutorialAt(RectOf(buttons[static_cast<size_t>(usedButtons - 1)]->gameObject()));
}

// Drops the earlier registration first, so the handler holds at most one button from this panel.
// Without a usable first button nothing is registered.
void PrizeManager::RegisterBackButton() {
    ForgetBackButton();
    if (usedButtons <= 0 || buttons.empty() || !buttons[0] || !BackButtonHandler::instance) return;
    // The first button advances the panel in every caller's layout.
    backTarget_ = buttons[0];
    BackButtonHandler::instance->SetButton(backTarget_);
}

// `backTarget_` remembers exactly what was registered, so that same button is removed even if
// `buttons` has changed since. Calling it with nothing registered does nothing.
void PrizeManager::ForgetBackButton() {
    if (backTarget_ && BackButtonHandler::instance) BackButtonHandler::instance->RemoveButton(backTarget_);
    backTarget_ = nullptr;
}

void PrizeManager::ShareButton() {
    // A capture still in progress blocks a second one, which would overwrite the texts set below.
    if (!sharing || currentRewards.empty() || sharing->isProcessing) return;
    sharing->rewardName = currentRewards.front()->GetEnglishRewardName();
    sharing->subText = subText ? subText->text() : std::string();
    sharing->subTextColor = subText ? subText->color : Color::White();
    sharing->shownName = rewardName ? rewardName->text() : std::string();
    StartCoroutine(ShareRoutine());
}

Routine PrizeManager::ShareRoutine() {
    sharing->CaptureScreenshot();
    // `sharing` is read again on each check because it may be cleared during the wait; the wait
    // then ends and the last line does nothing.
    co_await WaitWhile([this] { return sharing && sharing->isProcessing; });
    if (sharing) sharing->ShareButton();
}

GameObject* PrizeManager::CopyShownModel(GameObject& parent) {
    if (currentRewards.empty()) return nullptr;
    const RewardObject& reward = *currentRewards.front();
    if (reward.rewardType() == RewardType::Currency || reward.rewardType() == RewardType::Track) return nullptr;
    GameObject* holder = characterModelParent;
    // BuildModel builds under this member, so it is pointed at `parent` for the one call and put
    // back afterwards. The copy does not go through PrepareModel; position, layer and size are
    // left to the caller.
    characterModelParent = &parent;
    GameObject* copy = BuildModel(reward);
    characterModelParent = holder;
    return copy;
}

// Moves the panel on by one reward. Whatever is on display is cleared first, then the front is
// dropped, and the rest either returns to Show or, when nothing is left, the visit ends with
// payment and cleanup.
void PrizeManager::Hide(bool hideCanvasGroup) {
    // Hiding in mid-entrance stops the routine, which would otherwise go on switching on the prize
    // and buttons of a reward that is gone.
    if (showing_) {
        StopCoroutine(ShowingRoutine);
        showing_ = false;
    }
    ClearModels();
    SetActive(characterModelParent, false);
    SetActive(coinModel, false);
    SetActive(spriteParent, false);
    if (releaseRunInput) releaseRunInput();
    if (currentRewards.empty()) {
        currentNoDuplicates = false;
        SetParticles(false, Color::White());
        return;
    }
    // The front was given when it appeared, so only its display ends here.
    currentRewards.erase(currentRewards.begin());
    if (!currentRewards.empty()) {
        // The list is emptied before Show is called; with two or more rewards left in it, Show
        // would take them for a waiting queue and only append. Buttons and remaining names are
        // passed along unchanged.
        std::vector<PrizeReward> rest = std::move(currentRewards);
        currentRewards.clear();
        Show({currentButtons, std::move(rest), currentForcedNames, false, currentNoDuplicates});
        return;
    }
    // Bottom centre, just below the screen: viewport (0.5, -0.1) of the canvas.
    giver.PayCollected(
        Vec2(0.5f * static_cast<float>(Application::screenWidth()), -0.1f * static_cast<float>(Application::screenHeight())));
    ForgetBackButton();
    open_ = false;
    // With false, the panel stays visible, and the fog, the level part and the input settings stay
    // as they are; the coins are paid and the buttons hidden either way.
    if (hideCanvasGroup) {
        if (isFogEnabled) RenderSettings::SetFog(true);
        isFogEnabled = false;
        SetActive(levelPanel, false);
        if (canvasGroup) {
            canvasGroup->interactable = false;
            canvasGroup->blocksRaycasts = false;
            Tween::Alpha(canvasGroup->gameObject(), 0.0f, 0.15f).SetEase(Ease::OutSine);
        }
        if (ActiveSceneName() == "Main" && rebuildStartScreen) rebuildStartScreen();
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        SetActive(buttons[i], false);
        if (i < buttonAnimations.size() && buttonAnimations[i]) buttonAnimations[i]->SetShown(false);
    }
    SetActive(shareButton, false);
    SetParticles(false, Color::White());
}

void PrizeManager::ClearModels() {
    if (!characterModelParent) return;
    // Counts down, so the indices still to be visited stay valid even if a child leaves the list.
    for (size_t i = characterModelParent->childCount(); i-- > 0;) {
        GameObject* model = characterModelParent->GetChild(i);
        // Destruction waits for the end of the frame; the next model must not share the holder with it meanwhile.
        model->SetActive(false);
        GameObject::Destroy(model);
    }
}

// Puts the front reward to use, saves, then goes through Hide like any other button. A reward that
// cannot be equipped is logged, and the panel still moves on.
void PrizeManager::EquipButton() {
    if (currentRewards.empty()) {
        Hide(true);
        return;
    }
    // A copy of the pointer, because Hide erases the front and the reward is still needed until
    // then.
    const PrizeReward reward = currentRewards.front();
    CharacterManager* roster = CharacterManager::instance;
    const UnlocksManager* unlocks = UnlocksManager::instance;
    const std::string type(RewardTypeName(reward->rewardType()));
    // The current character, or the default one when the current is not owned.
    const auto ownedCharacterId = [&]() -> std::string {
        const std::string id = roster ? roster->currentCharacter.charId : std::string("C_000000");
        return unlocks && unlocks->CheckUnlocked(id, true) ? id : std::string("C_000000");
    };
    // Equipping the current character announces the change itself; another character is made current after, so
    // the character-changed listeners hear of it once.
    const auto wearOn = [&](const std::string& charId) {
        // Read before equipping, so the comparison uses the character that was current when the
        // button was pressed. `roster` is not checked here; the lambda is called only in the
        // branch where it exists.
        const bool current = charId == roster->currentCharacter.charId;
        roster->EquipRewardToCharacter(charId, *reward);
        if (!current) roster->SetCurrentCharacter(charId, true);
    };
    bool equipped = false;
    if (!roster) {
        Log::Error("No character manager: '{}' cannot be equipped.", reward->unlockId);
    } else {
        switch (reward->rewardType()) {
            case RewardType::Accessory:
                wearOn(ownedCharacterId());
                equipped = true;
                break;
            case RewardType::Skin:
                if (const CharacterRewardObject* owner = static_cast<const SkinRewardObject&>(*reward).character) {
                    wearOn(owner->unlockId);
                    equipped = true;
                } else {
                    Log::Error("Skin '{}' belongs to no character.", reward->unlockId);
                }
                break;
            case RewardType::Character:
                roster->SetCurrentCharacter(reward->unlockId, true);
                equipped = true;
                break;
            case RewardType::Track:
                wearOn(ownedCharacterId());
                if (playTrack) playTrack(static_cast<const TrackRewardObject&>(*reward));
                equipped = true;
                break;
            default: Log::Error("Tried to equip non-equippable item of type '{}'", type); break;
        }
    }
    if (equipped) {
        // An equipped item no longer counts as new. The save is written after this removal, so
        // both changes are stored together.
        if (SaveData* save = Save())
            if (save->player_newItems) save->player_newItems->Remove(reward->unlockId);
        WriteSave();
        if (AnalyticsManager::instance) AnalyticsManager::instance->Equip(reward->GetEnglishRewardName(), "Pinball");
    }
    Hide(true);
    if (ActiveSceneName() != "Main" && LoadingManager::instance) LoadingManager::instance->LoadScene("Main", true, false);
}

void PrizeManager::GiveRemainingPrizes() {
    // Coins already shown belong to the player too, so whatever was collected is paid, not only a queued coin reward.
    giver.GiveAll(std::span(currentRewards).subspan(std::min<size_t>(1, currentRewards.size())), currentNoDuplicates);
    // Quitting and destruction both come through here; with the queue emptied, the second call has
    // no rewards left to give.
    currentRewards.clear();
}

// FitModel comes last because it measures world bounds, which depend on the position, scale and
// rotation set before it.
void PrizeManager::PrepareModel(GameObject& model) {
    if (characterTemplate) {
        model.transform().SetLocalPosition(characterTemplate->transform().localPosition());
        model.transform().SetLocalScale(characterTemplate->transform().localScale());
    }
    model.transform().SetLocalEulerAngles(Vec3(0, 180, 0));
    SetLayerRecursively(model, PRIZE_LAYER);
    FitModel(model);
}

void PrizeManager::FitModel(GameObject& model) const {
    if (modelMaxHeight <= 0) return;
    Bounds bounds;
    bool any = false;
    for (const MeshRenderer* part : model.GetComponentsInChildren<MeshRenderer>(true)) {
        Bounds b;
        if (!part->GetWorldBounds(b)) continue;
        // The first box replaces the default one, so the result does not take in whatever a fresh
        // Bounds covers.
        if (!any) bounds = b;
        bounds.Encapsulate(b.min);
        bounds.Encapsulate(b.max);
        any = true;
    }
    const float height = bounds.size().y;
    // Models without measurable parts, or already within the limit, keep their size; nothing is
    // ever enlarged.
    if (!any || height <= modelMaxHeight) return;
    // A tall prize (the rocket) shrinks about its middle, so it stays clear of the name bar and the rarity line.
    const float shrink = modelMaxHeight / height;
    Transform& t = model.transform();
    const Vec3 pivot = t.position();
    t.SetLocalScale(t.localScale() * shrink);
    // Scaling acts about the model's origin, so the origin moves to hold the middle still. With a
    // limit of 2, a height of 4, the origin at 0 and the middle at 2, `shrink` is 0.5: the origin
    // moves to 1 and the middle, now 1 above it, stays at 2.
    t.SetPosition(pivot + (bounds.center() - pivot) * (1.0f - shrink));
}

// Goes through the whole tree, as each object has its own layer and a child left on another would
// not be drawn by the panel's camera.
void PrizeManager::SetLayerRecursively(GameObject& go, int layerNumber) {
    go.SetLayer(layerNumber);
    for (size_t i = 0; i < go.childCount(); ++i)
        if (GameObject* child = go.GetChild(i)) SetLayerRecursively(*child, layerNumber);
}

}  // namespace zk
