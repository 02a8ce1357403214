/*
 * Plays one visit to the character screen from end to end, pressing the same buttons a player
 * would. The wallet is filled first, then a character and an accessory are bought through the
 * popup and its prize reveal, and the play button leads back to the menu. The steps build on one
 * another: each purchase needs the money left by the one before, and the final checks read the
 * choice from the manager, the save data and the hero's model before a run is started.
 */
#include "characterselect/CharacterSelect.h"
#include "characterselect/ItemTogglePrefab.h"
#include "characterselect/PurchasePopup.h"
#include "characterselect/SelectScenes.h"
#include "customisation/CharacterManager.h"
#include "customisation/CharacterPlatformHolder.h"
#include "customisation/CharacterRig.h"
#include "customisation/CurrentCharacterModel.h"
#include "economy/UnlocksManager.h"
#include "pinball/PrizeManager.h"
#include "shell/AnimatedUIMovement.h"
#include "tests/run/ScreenSupport.h"

namespace zk {
namespace {

class SelectVisit : public testing::ScreenTest {
protected:
    // Steps frame by frame until the predicate holds or maxFrames have passed, so a screen that
    // never arrives fails the test and does not hang it. The predicate is tested before each step,
    // so a condition already true costs no frame, and once more for the result, so it must be
    // repeatable.
    template <typename Predicate>
    bool StepUntil(Predicate done, int maxFrames = 120) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
        return done();
    }
    /// Lets the prize reveal finish showing the purchase and presses its continue button, as the player would.
    void CloseReveal() {
        StepSeconds(1.5f);
        ASSERT_TRUE(PrizeManager::instance && PrizeManager::instance->IsShowing()) << "the purchase is revealed";
        ASSERT_FALSE(PrizeManager::instance->buttons.empty());
        PrizeManager::instance->buttons[0]->Press();
        StepSeconds(0.5f);
    }
    // Finds the list entry by its unlock id and returns null if the screen has none, so callers
    // check the result before using it.
    ItemTogglePrefab* Entry(CharacterSelect& screen, const std::string& id) {
        for (ItemTogglePrefab* e : screen.ItemEntries())
            if (e->unlockId == id) return e;
        return nullptr;
    }
};

TEST_F(SelectVisit, FromTheMenuBuyACharacterAndAnAccessoryWearThemAndTheRunUsesThem) {
    Boot(AdFill::Never, 0);
    RegisterSelectScenes();
    // The cube (150, 80, 220) and the bow tie (100, 70, 40), paid partly in universal coins.
    CurrencyManager::instance->AddCurrency(Currency(250, 150, 200, 60), false, false);

    StartScreen::instance->customizeButton->Press();
    ASSERT_TRUE(StepUntil([] { return CharacterSelect::instance != nullptr; })) << "the customise tab opens the character screen";
    CharacterSelect& screen = *CharacterSelect::instance;
    // The arrows are pressed only after this wait, because the carousel must have finished its
    // entry before it can spin.
    StepSeconds(0.9f);
    ASSERT_TRUE(CharacterPlatformHolder::canSpin) << "the carousel's entry has ended";

    screen.platformArrows[3]->GetComponent<Button>()->Press();
    StepSeconds(0.3f);
    ASSERT_EQ(CharacterManager::instance->currentCharacter.charId, "C_000001");
    EXPECT_TRUE(screen.buyText->activeSelf());
    screen.playButtonButton->Press();
    ASSERT_TRUE(PurchasePopup::instance->IsOpen());
    PurchasePopup::instance->purchaseButton->Press();
    Step();
    // Checked before CloseReveal: the unlock must already count while the reveal is still showing.
    ASSERT_TRUE(UnlocksManager::instance->CheckUnlocked("C_000001", true)) << "bought through the prize reveal";
    EXPECT_TRUE(screen.playText->activeSelf());
    CloseReveal();

    screen.accessoriesTab->gameObject().GetComponent<Button>()->Press();
    ItemTogglePrefab* bowtie = Entry(screen, "A_000000");
    ASSERT_NE(bowtie, nullptr);
    ASSERT_TRUE(bowtie->isLocked);
    bowtie->buyButton->Press();
    ASSERT_TRUE(PurchasePopup::instance->IsOpen());
    PurchasePopup::instance->purchaseButton->Press();
    Step();
    // Equality with zero catches both an overcharge and a universal coin spent where an ordinary
    // one would do.
    EXPECT_EQ(CurrencyManager::instance->Currency, Currency(0, 0, 0, 0)) << "exactly the two prices";
    EXPECT_EQ(screen.selectedCharData.character_accessory, std::optional<std::string>("A_000000"));
    CloseReveal();
    screen.generalPopupCloseButton->Press();
    StepSeconds(0.4f);
    screen.playButtonButton->Press();

    // Both conditions are needed, since the old screen may be gone before the menu exists.
    ASSERT_TRUE(StepUntil([] { return CharacterSelect::instance == nullptr && StartScreen::instance != nullptr; }))
        << "play goes back to \"Main\"";
    Step(2);
    const Character& current = CharacterManager::instance->currentCharacter;
    EXPECT_EQ(current.charId, "C_000001");
    ASSERT_NE(current.accessory, nullptr);
    EXPECT_EQ(current.accessory->unlockId, "A_000000");
    EXPECT_EQ(SaveManager::instance->saveData->player_characterSelected, std::optional<std::string>("C_000001"));

    Player* hero = Player::instance;
    ASSERT_NE(hero, nullptr);
    auto* model = hero->playerCharacter->GetComponent<CurrentCharacterModel>();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->rig(), nullptr);
    ASSERT_NE(model->rig()->EquippedSkin(), nullptr);
    ASSERT_NE(model->rig()->EquippedSkin()->character, nullptr);
    EXPECT_EQ(model->rig()->EquippedSkin()->character->unlockId, "C_000001") << "the hero is the cube";
    ASSERT_NE(model->rig()->EquippedAccessory(), nullptr);
    EXPECT_EQ(model->rig()->EquippedAccessory()->unlockId, "A_000000") << "wearing the bow tie";
    player = hero;
    PlayFromMenu();
}

}  // namespace
}  // namespace zk
