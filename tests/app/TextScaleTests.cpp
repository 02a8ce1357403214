// At each text size the player can choose and at each phone shape, every screen of the game keeps each control
// touchable over at least 48 dp each way and each text inside its rectangle; the settings do so in every language.
#include "characterselect/CharacterSelect.h"
#include "characterselect/PurchasePopup.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Density.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/LanguageController.h"
#include "shell/PopupManager.h"
#include "shell/SettingsUI.h"
#include "shell/TextSize.h"
#include "tests/app/WholeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace zk {
namespace {

// One text size: choice is what the test hands to TextSize::Choose, scale is the factor the UI
// must report afterwards.
struct SizeCase {
    const char* name;
    int choice;
    float scale;
};

// The two numbers in a row belong together. Choice 1 has to make UiSystem report 1.25, and a row
// where they disagree fails on the first assertion of ExpectEverythingFits.
const SizeCase SIZES[] = {{"Normal", 0, 1.0f}, {"Larger", 1, 1.25f}, {"Largest", 2, 1.5f}};

// A screen in pixels. The name becomes part of the test's name, so it may hold only letters and
// digits.
struct ScreenCase {
    const char* name;
    int width;
    int height;
};

const ScreenCase SCREENS[] = {{"Phone", 540, 960}, {"TallPhone", 1080, 2340}, {"Tablet", 768, 1024}};

// Walks up to the root and puts each parent in front, so a Label under Row under Page reads
// Page/Row/Label. It serves the failure messages.
std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// An object counts as within itself, because the walk starts at the object and not at its parent.
bool Within(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

// The fixture already has a test base class through WholeGameTest, so it adds only the parameter
// interface. TestWithParam would bring in a second one.
class TextSizes : public testing::WholeGameTest, public ::testing::WithParamInterface<std::tuple<SizeCase, ScreenCase>> {
protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        const ScreenCase& screen = std::get<1>(GetParam());
        Application::SetScreenSize(screen.width, screen.height);
        // The safe area is the full screen, so these runs have no notch, unlike the Tall entry of
        // PHONE_SHAPES.
        Application::SetSafeArea({0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)});
        BootGame();
        TextSize::Choose(size().choice);
    }
    static const SizeCase& size() { return std::get<0>(GetParam()); }
    // Loads a scene and lets a second of game time pass, so that the checks look at a screen that
    // has been running and not at its first frame.
    void Show(const std::string& name) {
        engine().scenes().LoadScene(name);
        StepSeconds(1.0f);
    }
    /// What a finger at this screen point presses: the control its hit belongs to, or null.
    static Component* PressedAt(Vec2 screenPos) {
        Graphic* hit = UiSystem::current()->Raycast(screenPos);
        Component* owner = nullptr;
        if (hit) FindPressHandler(&hit->gameObject(), &owner);
        return owner;
    }
    /// Every control that shows whole (a touch at its centre reaches it, and no list has it half scrolled out of
    /// view) takes touches over a cross of 48 dp through its centre, and every text that shows fits its rectangle.
    void ExpectEverythingFits(const std::string& where, const GameObject* only = nullptr) {
        // Call this once the screen has come to rest. If the fatal check on the scale fails, it
        // leaves only this helper, and the calling test goes on to its next screen.
        UiSystem& ui = *UiSystem::current();
        ASSERT_FLOAT_EQ(ui.textScale(), size().scale) << where << ": the size reaches every scene";
        // Texts lay out as they draw, at their canvas' scale.
        ui.BuildDrawList();
        const Rect screen{0, 0, static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
        size_t controls = 0;
        for (const UiSystem::TouchTarget& target : ui.TouchTargets()) {
            Component* control = nullptr;
            FindPressHandler(&target.graphic->gameObject(), &control);
            const Rect& r = target.screenRect;
            const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            // Passes over graphics with no press handler, those cut by a mask, those centred off
            // the screen and those whose centre is taken by something else. The last condition
            // leaves out controls covered by a popup.
            if (!control || target.cutByMask || !screen.Contains(centre) || PressedAt(centre) != control) continue;
            if (only && !Within(target.graphic->gameObject(), *only)) continue;
            ++controls;
            // Half of the least touch size in screen pixels, less one pixel so that the probe
            // lands inside the edge and not on it. With a minimum of 100 canvas units and a scale
            // factor of 0.5 the size is 50 pixels and the reach 24.
            const float reach = (Density::MinTouchCanvas() * target.scaleFactor) * 0.5f - 1.0f;
            // A control against the screen's edge takes every touch up to that edge.
            for (const Vec2 offset : {Vec2{-reach, 0}, Vec2{reach, 0}, Vec2{0, -reach}, Vec2{0, reach}})
                EXPECT_EQ(PressedAt(glm::clamp(centre + offset, Vec2{0, 0}, Vec2{screen.width - 1, screen.height - 1})), control)
                    << where << ": " << PathOf(target.graphic->gameObject()) << " misses a touch "
                    << Density::CanvasToDp(glm::length(offset) / target.scaleFactor) << " dp from its centre ("
                    << (PressedAt(centre + offset) ? PathOf(PressedAt(centre + offset)->gameObject()) : "nothing") << " takes it)";
        }
        // Without this a screen that failed to open, or one where the filter dropped every target,
        // would pass with nothing checked.
        EXPECT_GT(controls, 0u) << where;
        for (Canvas* canvas : Canvas::All()) {
            // With only given, a canvas counts when it sits on that object or below it.
            if (!canvas->isActiveAndEnabled() || (only && !Within(canvas->gameObject(), *only))) continue;
            for (Text* text : canvas->gameObject().GetComponentsInChildren<Text>(false)) {
                // Texts that are empty or faded out by their canvas group draw nothing, so their
                // rectangles do not matter.
                if (!text->isActiveAndEnabled() || text->text().empty() || CanvasGroup::For(text->gameObject()).alpha <= 0.0f)
                    continue;
                EXPECT_TRUE(text->fits()) << where << ": " << PathOf(text->gameObject()) << " \"" << text->text() << "\" at "
                                          << text->resolvedFontSize() << " in " << RectOf(text->gameObject()).size().x << " x "
                                          << RectOf(text->gameObject()).size().y << ", " << text->lineCount() << " lines";
            }
        }
    }
};

// Goes through the screens in one boot. Each page or popup is closed and given time to go before
// the next opens, since one left open would cover the controls to be checked.
TEST_P(TextSizes, EveryControlTakesTouchesOver48DpAndEveryTextFitsOnEveryScreen) {
    Show("Main");
    ExpectEverythingFits("the start screen");
    ASSERT_NE(SettingsUI::instance, nullptr);
    SettingsUI::instance->ShowSettings(nullptr);
    StepSeconds(0.5f);
    ExpectEverythingFits("the settings");
    SettingsUI::instance->Language();
    StepSeconds(0.5f);
    ExpectEverythingFits("the language page");
    SettingsUI::instance->HideSettings();
    StepSeconds(0.5f);
    ASSERT_NE(PopupManager::instance, nullptr);
    PopupManager::instance->TriggerPopupOn(PopupEventTypes::RateUs, false);
    StepSeconds(1.0f);
    // Makes sure that the popup is up. Otherwise the check would measure the start screen behind
    // it and pass under the wrong name.
    ASSERT_TRUE(PopupManager::instance->isPopupOn);
    ExpectEverythingFits("the rate-us popup");
    PopupManager::instance->TriggerPopupOff();
    StepSeconds(1.0f);
    ASSERT_NE(UnlocksManager::instance, nullptr);
    // The rental is set before its popup is triggered and cleared once that is turned off, so the
    // later screens run without one.
    UnlocksManager::instance->currentRental = UnlocksManager::instance->GetUnlockWithID("S_000006");
    PopupManager::instance->TriggerPopupOn(PopupEventTypes::Rental, false);
    StepSeconds(1.0f);
    ASSERT_TRUE(PopupManager::instance->isPopupOn);
    ExpectEverythingFits("the rental popup");
    PopupManager::instance->TriggerPopupOff();
    UnlocksManager::instance->currentRental = nullptr;
    StepSeconds(1.0f);

    Show("CharacterSelect");
    ExpectEverythingFits("the character select");
    ASSERT_NE(CharacterSelect::instance, nullptr);
    // The lists open over the same screen, so each is closed again before the next tab is
    // selected.
    for (const CustomSelectState state : {CustomSelectState::Skins, CustomSelectState::Accessory, CustomSelectState::Track}) {
        CharacterSelect::instance->OnTabSelected(state);
        StepSeconds(0.5f);
        ExpectEverythingFits("an item list of the character select");
        CharacterSelect::instance->OnClosePopup();
        StepSeconds(0.5f);
    }

    ASSERT_NE(PurchasePopup::instance, nullptr);
    PurchasePopup::instance->Setup("C_000001", true);
    StepSeconds(1.0f);
    ASSERT_TRUE(PurchasePopup::instance->IsOpen());
    ExpectEverythingFits("the purchase popup");
    PurchasePopup::instance->Hide();
    StepSeconds(1.0f);

    Show("Pinball");
    ExpectEverythingFits("the pinball");
    Show("Credits");
    ExpectEverythingFits("the credits");
}

// Uses one loaded scene for all languages, so the pages have to take up a new language without a
// reload.
TEST_P(TextSizes, TheSettingsFitInEverySevenLanguages) {
    Show("Main");
    ASSERT_NE(SettingsUI::instance, nullptr);
    SettingsUI& settings = *SettingsUI::instance;
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        // The language changes while the settings are hidden, and they are then opened in it. The
        // cast relies on the languages being numbered from 0 without gaps.
        LanguageController::instance->ChangeLanguage(static_cast<Language>(language));
        settings.ShowSettings(nullptr);
        StepSeconds(0.5f);
        // Read after the change, so the name in a failure message comes from the table of the
        // language under test.
        const std::string name = LanguageController::instance->GetStringByLabel("languageLabel");
        // Limiting the check to the settings object leaves out the start screen behind it, which
        // this test does not cover.
        ExpectEverythingFits("the settings in " + name, &settings.gameObject());
        settings.Language();
        StepSeconds(0.5f);
        ExpectEverythingFits("the language page in " + name, &settings.gameObject());
        settings.HideSettings();
        StepSeconds(0.5f);
    }
}

// Three sizes by three screens give nine runs of each test.
INSTANTIATE_TEST_SUITE_P(SizesAndScreens, TextSizes, ::testing::Combine(::testing::ValuesIn(SIZES), ::testing::ValuesIn(SCREENS)),
                         [](const ::testing::TestParamInfo<std::tuple<SizeCase, ScreenCase>>& param) {
                             // Joins the two names without a separator, as in LargerTallPhone. The
                             // names must be unique within the suite, so no two pairs may join to
                             // the same word.
                             return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace zk
