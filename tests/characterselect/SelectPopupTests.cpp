/*
 * Checks the two popups that sell items on the character select screen. Each test boots the whole
 * screen through SelectTest with a chosen wallet, opens a popup, compares its boxes, labels and
 * colours with the item's price, and then buys or closes. Results are read back from the wallet,
 * the unlocks, the rig and the save, because a purchase has to reach them together. Wallets are
 * written in the order green, yellow, red, universal, and the popups' per-colour arrays use the
 * first three of these as indices 0 to 2. One test renders offscreen and counts pixels.
 */
#include "characterselect/PurchasePopup.h"
#include "characterselect/RentalPopup.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/BackButtonHandler.h"
#include "shell/PopupManager.h"
#include "tests/characterselect/SelectTestSupport.h"
#include "tests/support/Offscreen.h"

#include <cstdlib>

namespace zk {
namespace {

using testing::SelectTest;

class PurchasePopupTest : public SelectTest {
protected:
    // Looked up on each call and not kept, because the price test rebuilds the engine for every
    // case and a stored reference would point at the previous popup. Call it only after Boot.
    PurchasePopup& popup() { return *PurchasePopup::instance; }
    bool Shown(GameObject* object) { return object->activeSelf(); }
};

// One wallet tried against the 30 green price, with what the popup must show before the purchase
// and what must be left after it. With 10 green coins the shortfall is 30 - 10 = 20, which is the
// tag text; 25 universal coins cover it and leave 25 - 20 = 5.
struct PriceCase {
    const char* name;
    Currency wallet;
    const char* greenText;
    bool tagShown;
    const char* tagText;
    // Red when the universal coins cannot cover the shortfall, white when they can. It is read
    // only if tagShown is true.
    bool tagRed;
    int buttonLabel;  // 0: cannot afford, 1: can
    int infoText;     // -1: none, 0: universal coins make up the rest, 1: not enough
    bool bought;
    Currency walletAfter;
};

TEST_F(PurchasePopupTest, PricesShortfallAndPurchaseFollowTheWallet) {
    // The bow tie costs 30 green coins and nothing else.
    const PriceCase cases[] = {
        {"enough green", {40, 0, 0, 0}, "<color=#FFFFFFFF>30</color>", false, "", false, 1, -1, true, {10, 0, 0, 0}},
        {"too few coins", {10, 0, 0, 0}, "<color=#FF8080FF>30</color>", true, "20", true, 0, 1, false, {10, 0, 0, 0}},
        {"universal makes up the rest", {10, 0, 0, 25}, "<color=#FF8080FF>30</color>", true, "20", false, 1, 0, true, {0, 0, 0, 5}},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test runner has already called SetUp once, so a case first ends the current engine
        // and then starts a fresh one. Without this pair the next case would boot over a scene, a
        // wallet and perhaps a bow tie that is already owned. The runner's own final TearDown
        // closes the last case.
        TearDown();
        SetUp();
        Boot(TutorialStep::Complete, c.wallet);
        screen->OnTabSelected(CustomSelectState::Accessory);
        popup().Setup("A_000000", true);
        ASSERT_TRUE(popup().IsOpen());
        EXPECT_TRUE(Shown(popup().costBoxes[0]));
        EXPECT_FALSE(Shown(popup().costBoxes[1])) << "no yellow price, no yellow box";
        EXPECT_FALSE(Shown(popup().costBoxes[2]));
        // The number stays at the full price of 30. Only the colour markup around it changes:
        // white when green coins alone cover the price, light red when they do not, even if
        // universal coins will make up the rest.
        EXPECT_EQ(popup().colorCurrencyText[0]->text(), c.greenText);
        EXPECT_EQ(Shown(&popup().purchaseUniversalTag->gameObject()), c.tagShown);
        EXPECT_EQ(Shown(&popup().purchaseShopIcon->gameObject()), c.tagShown);
        if (c.tagShown) {
            EXPECT_EQ(popup().universalTagText->text(), c.tagText);
            const Color expected = c.tagRed ? ColorManager::instance->GetBatteryColorForState(BatteryState::Red) : Color::White();
            EXPECT_EQ(popup().universalTagText->color.r, expected.r);
            EXPECT_EQ(popup().universalTagText->color.g, expected.g);
        }
        // The texts are alternatives, so comparing the index with the expected one checks that the
        // right text shows and that the other is hidden. An infoText of -1 matches neither index
        // and so demands that both are hidden.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Shown(&popup().purchaseButtonText[i]->gameObject()), i == c.buttonLabel) << "button label " << i;
            EXPECT_EQ(Shown(&popup().purchaseInfoText[i]->gameObject()), i == c.infoText) << "info text " << i;
        }
        ASSERT_EQ(screen->CurrentRig()->EquippedAccessory()->unlockId, "A_000000") << "the item is tried on while offered";

        popup().Purchase(nullptr);
        Step();
        EXPECT_EQ(Wallet(), c.walletAfter);
        // Passing true asks for ownership and leaves rentals out; the rental tests below rely on a
        // rented item counting with false but not with true.
        EXPECT_EQ(unlocks().CheckUnlocked("A_000000", true), c.bought);
        EXPECT_EQ(popup().IsOpen(), !c.bought) << "an unaffordable purchase leaves the popup open";
        const auto* worn = save().player_characters->Find("C_000000");
        ASSERT_TRUE(worn && *worn);
        if (c.bought) {
            EXPECT_EQ((*worn)->character_accessory, std::optional<std::string>("A_000000")) << "bought and put on";
            EXPECT_EQ(screen->selectedCharData.character_accessory, std::optional<std::string>("A_000000"));
            // Boot put the starting wallet in the save, and walletAfter differs from it in both
            // cases that buy, so a match needs the purchase to have written the save.
            EXPECT_EQ(save().player_currency, c.walletAfter) << "the spend is saved";
        } else {
            // The item was on the rig a moment ago, so this shows that trying it on did not touch
            // the saved outfit.
            EXPECT_NE((*worn)->character_accessory, std::optional<std::string>("A_000000"));
        }
    }
}

TEST_F(PurchasePopupTest, ClosingWithoutBuyingPutsTheWornItemBack) {
    // The empty wallet shows that trying an item on does not depend on being able to pay for it.
    Boot(TutorialStep::Complete, {0, 0, 0, 0});
    screen->OnTabSelected(CustomSelectState::Skins);
    popup().Setup("S_000001", true);
    ASSERT_EQ(screen->CurrentRig()->EquippedSkin()->unlockId, "S_000001");
    popup().Hide();
    Step();
    EXPECT_FALSE(popup().IsOpen());
    EXPECT_EQ(screen->CurrentRig()->EquippedSkin()->unlockId, "S_000000");
    EXPECT_EQ(screen->selectedCharData.character_skin, std::optional<std::string>("S_000000")) << "a tried item is never recorded";
    EXPECT_EQ(BackButtonHandler::instance->currentBackButton(), screen->generalPopupCloseButton)
        << "the back key closes the item popup under it";
}

TEST_F(PurchasePopupTest, BuyingTheLockedCharacterOnShowTurnsTheBuyButtonIntoPlay) {
    // The character costs exactly these 30 green coins, so this covers the boundary where the
    // wallet equals the price and ends at zero. The carousel is not turned after the purchase, so
    // the popup's purchase itself has to make the screen swap its button text.
    Boot(TutorialStep::Complete, {30, 0, 0, 0});
    ShowCharacter("C_000001");
    ASSERT_TRUE(screen->buyText->activeSelf());
    screen->OnPlayButton();
    ASSERT_TRUE(popup().IsOpen());
    EXPECT_EQ(popup().targetReward->unlockId, "C_000001");
    popup().Purchase(nullptr);
    Step();
    EXPECT_TRUE(unlocks().CheckUnlocked("C_000001", true));
    EXPECT_TRUE(screen->playText->activeSelf());
    EXPECT_FALSE(screen->buyText->activeSelf());
    EXPECT_EQ(Wallet(), Currency(0, 0, 0, 0));
}

TEST_F(PurchasePopupTest, TheOpenPopupCoversTheScreensBuyButtonAndTakesItsTouchesUntilItCloses) {
    Boot(TutorialStep::Complete, {10, 0, 0, 0});
    ShowCharacter("C_000001");
    StepSeconds(0.5f);
    GameObject& screenBuy = screen->playButtonButton->gameObject();
    // The wait above lets the button's slide finish before its place is measured. Corners 0 and 2
    // are opposite, so their mean is the centre. The point is computed once and probed three
    // times, because the question is who owns that spot, wherever the button goes meanwhile.
    const auto corners = RectOf(screenBuy).GetWorldCorners();
    const Vec2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    // Casts afresh on each call and returns null when nothing is hit. The graphic found may be a
    // child such as a label, so the checks search upwards from it with GetComponentInParent.
    auto hitOwner = [&] {
        Graphic* hit = UiSystem::current()->Raycast(centre);
        return hit ? &hit->gameObject() : nullptr;
    };
    ASSERT_NE(hitOwner(), nullptr);
    EXPECT_EQ(hitOwner()->GetComponentInParent<Button>(), screen->playButtonButton) << "closed: the screen's button is reached";

    screen->OnPlayButton();
    StepSeconds(0.5f);
    ASSERT_TRUE(popup().IsOpen());
    ASSERT_NE(hitOwner(), nullptr);
    EXPECT_EQ(hitOwner()->GetComponentInParent<PurchasePopup>(), &popup()) << "open: the popup takes the touch";
    EXPECT_TRUE(popup().backdrop->gameObject().activeInHierarchy());

    popup().closeButton->Press();
    StepSeconds(0.5f);
    EXPECT_FALSE(popup().backdrop->gameObject().activeInHierarchy());
    ASSERT_NE(hitOwner(), nullptr);
    EXPECT_EQ(hitOwner()->GetComponentInParent<Button>(), screen->playButtonButton) << "closed again";
}

TEST_F(PurchasePopupTest, ThePopupIsDrawnWithOneBuyButtonAndItsPricesSideBySideAsOneSum) {
    // The last argument turns on offscreen drawing, without which there would be no picture to
    // count pixels in.
    Boot(TutorialStep::Complete, {10, 0, 0, 5}, AdFill::Never, true);
    RenderSystem* render = engine().GetSystem<RenderSystem>();
    ASSERT_TRUE(render && render->drawing()) << testing::NEEDS_OFFSCREEN_GL;
    // Steps once before capturing so that the picture shows the current state. The PNG is written
    // only when the environment variable names a directory; the checks use the returned picture
    // either way.
    auto shot = [&](const char* name) {
        Step();
        auto picture = render->CaptureScreenshot();
        if (const char* dir = std::getenv("ZAPKIN_SHOTS")) picture->SavePng(std::string(dir) + "/" + name + ".png");
        return picture;
    };
    // Counts the pixels inside the element's rectangle that are close to the battery green. The
    // corners serve directly as pixel coordinates and are clamped to the picture, so an element
    // that has slid fully out of it gives an empty range and a count of 0.
    auto greenPixels = [](const Texture& picture, GameObject& element) {
        const auto c = RectOf(element).GetWorldCorners();
        int n = 0;
        for (int y = std::max(0, int(c[0].y)); y < std::min(picture.height(), int(c[2].y)); ++y)
            for (int x = std::max(0, int(c[0].x)); x < std::min(picture.width(), int(c[2].x)); ++x) {
                const Color p = picture.GetPixel(x, y);
                const Color g = ColorManager::highBatteryColor;
                // The differences of the three channels are summed: 0.04 off in each gives 0.12
                // and counts, 0.06 off in each gives 0.18 and does not. The comparison yields 0 or
                // 1, which is added to n.
                n += std::abs(p.r - g.r) + std::abs(p.g - g.g) + std::abs(p.b - g.b) < 0.15f;
            }
        return n;
    };

    // A locked character: the popup's buy button, and the screen's own one out of sight below.
    ShowCharacter("C_000001");
    GameObject& screenBuy = screen->playButtonButton->gameObject();
    EXPECT_GT(greenPixels(*shot("select_before_popup"), screenBuy), 5000) << "the screen's buy button before the popup";
    screen->OnPlayButton();
    StepSeconds(0.6f);
    ASSERT_TRUE(popup().IsOpen());
    auto character = shot("purchase_popup");
    // The wallet cannot pay here, with 10 green and 5 universal against 30, and the popup's button
    // must still be drawn in green.
    EXPECT_GT(greenPixels(*character, popup().purchaseButton->gameObject()), 5000) << "the popup's buy button";
    // The rectangle is measured again at this call, so it follows the screen's button to wherever
    // it is now. The limit of 200 tolerates a few matching pixels, far below the 5000 of a button
    // in sight.
    EXPECT_LT(greenPixels(*character, screenBuy), 200) << "only one buy button is in sight";
    EXPECT_FALSE(popup().plusSigns[0]->gameObject().activeSelf()) << "a single price has nothing to add";
    popup().Hide();
    StepSeconds(0.6f);
    EXPECT_GT(greenPixels(*shot("select_after_popup"), screenBuy), 5000) << "the screen's buy button comes back";

    // A skin priced in green and red: both boxes, centred, with a plus between them.
    screen->OnTabSelected(CustomSelectState::Skins);
    // This skin costs 20 green and 10 red, so the yellow box between them in index order stays
    // hidden and a single plus joins the other two.
    popup().Setup("S_000002", true);
    StepSeconds(0.6f);
    shot("purchase_popup_two_colours");
    auto centreX = [](GameObject& o) {
        const auto c = RectOf(o).GetWorldCorners();
        return (c[0].x + c[2].x) * 0.5f;
    };
    ASSERT_TRUE(popup().costBoxes[0]->activeSelf());
    ASSERT_TRUE(popup().costBoxes[2]->activeSelf());
    EXPECT_FALSE(popup().costBoxes[1]->activeSelf());
    GameObject& plus = popup().plusSigns[0]->gameObject();
    EXPECT_TRUE(plus.activeSelf());
    EXPECT_FALSE(popup().plusSigns[1]->gameObject().activeSelf());
    EXPECT_LT(centreX(*popup().costBoxes[0]), centreX(plus));
    EXPECT_LT(centreX(plus), centreX(*popup().costBoxes[2]));
    // With two boxes the plus is the middle of the row, so its centre lying within one unit of the
    // parent's centre means the row is not packed to one side.
    EXPECT_NEAR(centreX(plus), centreX(*popup().virtualParent), 1.0f) << "the sum is centred";
}

class RentalPopupTest : public SelectTest {
protected:
    // Finds the popup by its type among the popup manager's children and takes the first match, so
    // it works only once Boot has built the scene.
    RentalPopup& popup() {
        for (PopupEventObject* child : PopupManager::instance->popupChildren)
            if (auto* rental = dynamic_cast<RentalPopup*>(child)) return *rental;
        ADD_FAILURE() << "no rental popup in the popup window";
        return *static_cast<RentalPopup*>(nullptr);
    }
    // Makes the item the current rental directly, without spinning the wheel. Setup comes last
    // because the boxes, colours and labels depend on both the rental and the wallet set before
    // it.
    void Rent(const std::string& id, Currency wallet) {
        unlocks().currentRental = unlocks().GetUnlockWithID(id);
        CurrencyManager::instance->Currency = wallet;
        popup().Setup();
    }
};

TEST_F(RentalPopupTest, EachColourShowsOwnedAgainstPriceAndTheUniversalCoinsItTakes) {
    Boot(TutorialStep::Complete, {});
    const Color notEnough = popup().notEnoughColor;
    const Color enough = popup().enoughColor;
    // What one colour's box must show. The universal figure is the smaller of the colour's
    // shortfall and the universal coins still left: 4 of 10 red with 5 universal gives min(6, 5) =
    // 5, and since 4 + 5 = 9 the colour still counts as not enough.
    struct Box {
        int color;
        bool shown;
        const char* owned;
        const char* cost;
        bool universalShown;
        const char* universal;
        Color ownedColor;
    };
    struct Case {
        const char* name;
        const char* id;
        Currency wallet;
        // Only the boxes listed here are checked, so a box that must be hidden has to be listed
        // with shown set to false.
        std::vector<Box> boxes;
        bool affordable;
    };
    // In the last case red takes 10 of the 15 universal coins and leaves 5 for yellow, which needs
    // 10. Red is therefore enough and yellow is not, and one short colour is sufficient to make
    // the whole price unaffordable.
    const Case cases[] = {
        // 10 red and 20 green: red short by 6 with only 5 universal coins.
        {"red short, green exact",
         "S_000002",
         {20, 0, 4, 5},
         {{2, true, "4", " / 10", true, "5", notEnough},
          {1, false, "", "", false, "", enough},
          {0, true, "20", " / 20", false, "", enough}},
         false},
        {"universal coins exactly cover red", "T_000001", {0, 0, 5, 5}, {{2, true, "5", " / 10", true, "5", enough}}, true},
        // Red takes its universal coins first.
        {"red first, yellow gets the rest",
         "S_000006",
         {0, 0, 0, 15},
         {{2, true, "0", " / 10", true, "10", enough}, {1, true, "0", " / 10", true, "5", notEnough}},
         false},
    };
    // The cases share one boot, so every Rent also has to overwrite what the case before it left,
    // such as the yellow box that the first case hides and the last one shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rent(c.id, c.wallet);
        for (const Box& b : c.boxes) {
            const auto i = static_cast<size_t>(b.color);
            ASSERT_EQ(popup().costBoxes[i]->activeSelf(), b.shown) << "box " << b.color;
            if (!b.shown) continue;
            EXPECT_EQ(popup().ownedColorText[i]->text(), b.owned);
            EXPECT_EQ(popup().costColorText[i]->text(), b.cost);
            EXPECT_EQ(popup().ownedUniversalText[i]->gameObject().activeSelf(), b.universalShown);
            if (b.universalShown) {
                EXPECT_EQ(popup().ownedUniversalText[i]->text(), b.universal);
                // Only the green channel is compared, so the two popup colours must differ in it
                // for this check to tell them apart.
                EXPECT_EQ(popup().ownedUniversalText[i]->color.g, b.ownedColor.g);
            }
            EXPECT_EQ(popup().ownedColorText[i]->color.g, b.ownedColor.g);
        }
        EXPECT_EQ(popup().purchaseButtonText[1]->gameObject().activeSelf(), c.affordable);
        EXPECT_EQ(popup().purchaseButtonText[0]->gameObject().activeSelf(), !c.affordable);
        EXPECT_EQ(popup().purchaseShopIcon->gameObject().activeSelf(), !c.affordable);
    }
}

TEST_F(RentalPopupTest, BuyingARentedSkinOfAnotherCharacterKeepsItAndDressesThatCharacter) {
    Boot(TutorialStep::Complete, {});
    // The skin belongs to this character, which starts out locked. Buying the skin is then
    // expected to make its wearer the current and saved character too.
    unlocks().Unlock(*unlocks().GetUnlockWithID("C_000001"));
    Rent("S_000006", {0, 20, 20, 0});
    ASSERT_TRUE(unlocks().CheckUnlocked("S_000006", false));
    popup().Purchase(nullptr);
    Step();
    EXPECT_TRUE(unlocks().CheckUnlocked("S_000006", true)) << "the rental is owned for good";
    EXPECT_EQ(Wallet(), Currency(0, 10, 10, 0));
    EXPECT_EQ(CharacterManager::instance->currentCharacter.charId, "C_000001");
    EXPECT_EQ(save().player_characterSelected, std::optional<std::string>("C_000001"));
    const auto* worn = save().player_characters->Find("C_000001");
    ASSERT_TRUE(worn && *worn);
    EXPECT_EQ((*worn)->character_skin, std::optional<std::string>("S_000006"));
}

TEST_F(RentalPopupTest, BuyingARentedSkinOfTheCurrentCharacterAnnouncesTheCharacterOnce) {
    Boot(TutorialStep::Complete, {});
    // Selected before the listener is added, so that this call is not counted among the
    // announcements.
    CharacterManager::instance->SetCurrentCharacter("C_000000", true);
    Rent("S_000001", {30, 0, 0, 0});
    std::vector<std::string> announced;
    // The listener holds a reference to the local list while the event is static, so RemoveOwner
    // has to run before the test ends. A repeated announcement would show up as a second entry.
    CharacterManager::OnCharacterSelected.Add([&](const CharacterRewardObject& chosen) { announced.push_back(chosen.unlockId); },
                                              this);
    popup().Purchase(nullptr);
    Step();
    CharacterManager::OnCharacterSelected.RemoveOwner(this);
    EXPECT_EQ(Wallet(), Currency()) << "bought";
    EXPECT_EQ(announced, std::vector<std::string>{"C_000000"});
    const auto* worn = save().player_characters->Find("C_000000");
    ASSERT_TRUE(worn && *worn);
    EXPECT_EQ((*worn)->character_skin, std::optional<std::string>("S_000001"));
}

TEST_F(RentalPopupTest, AnUnaffordableOrMissingRentalBuysNothing) {
    Boot(TutorialStep::Complete, {});
    // The track costs 10 red, so 9 red without universal coins misses the price by one.
    Rent("T_000001", {0, 0, 9, 0});
    popup().Purchase(nullptr);
    EXPECT_FALSE(unlocks().CheckUnlocked("T_000001", true));
    EXPECT_EQ(Wallet(), Currency(0, 0, 9, 0));
    unlocks().currentRental = nullptr;
    // A full wallet rules out the price as the reason, so the unchanged coins show that a null
    // rental alone stops the purchase. Setup and Purchase both have to accept it.
    CurrencyManager::instance->Currency = Currency(100, 100, 100, 100);
    popup().Setup();
    popup().Purchase(nullptr);
    EXPECT_EQ(Wallet(), Currency(100, 100, 100, 100));
}

}  // namespace
}  // namespace zk
