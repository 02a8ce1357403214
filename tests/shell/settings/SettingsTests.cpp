/*
 * Boots the shell into a menu scene that holds only the settings screen, then works its controls
 * and checks both what they change at once and what they store. Volumes, language and progress go
 * to the save file, while vibration, the colour-blind mode and the text size go to the
 * preferences; the reset tests depend on that split. SetUp writes a finished save before booting,
 * so that the boot passes the consent page and the tutorial and ends in "Main". Tests then open
 * the screen, act through the SettingsUI instance and compare the managers, the file on disk or a
 * reopened screen.
 */
#include "customisation/BatteryEmblem.h"
#include "economy/CurrencyManager.h"
#include "economy/Globals.h"
#include "economy/LevelManager.h"
#include "economy/SaveFile.h"
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "services/AnalyticsClient.h"
#include "services/AnalyticsManager.h"
#include "services/GameConfig.h"
#include "shell/AnimatedUIMovement.h"
#include "shell/AudioManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/LanguageController.h"
#include "shell/SettingsScreen.h"
#include "shell/SettingsUI.h"
#include "shell/ShellScenes.h"
#include "shell/TextSize.h"
#include "shell/Vibration.h"
#include "tests/shell/TutorialStandIn.h"
#include "tests/shell/popups/BackKeyFeed.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace zk {
namespace {

/// Boots the game as the executable does, into a "Main" that holds the settings screen alone.
class Settings : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        feed = testing::BackKeyFeed::Install(engine());
        RegisterShellScenes();
        // Takes the place of the full menu: the boot only needs a scene of this name, and here it
        // contributes the settings screen alone.
        SceneManager::RegisterScene("Main", [](Scene& scene) { BuildSettingsScreen(scene); });
        testing::RegisterTutorialStandIn();
        SceneManager::RegisterScene("Credits", [](Scene& scene) { scene.CreateGameObject("Credits Root"); });
        // Pins the language the system reports, so that the English captions compared below do not
        // depend on the machine running the tests.
        Application::SetSystemLanguageOverride("en_US");
        SaveData save;
        // Consent and a completed tutorial are what let the boot run through to "Main" unattended.
        // A save still at Intro leads to "Tutorial" instead.
        save.player_consent = true;
        save.tutorialStep = TutorialStep::Complete;
        save.sfxSetting = 1.0f;
        save.bgmSetting = 1.0f;
        // The file has to exist before the boot scene loads, since the boot takes its progress
        // from it.
        ASSERT_TRUE(WriteFileAtomic(GLOBALS::PATH_SAVE_DATA(), WriteSaveData(save)));
        engine().scenes().LoadScene(BOOT_SCENE);
        ASSERT_TRUE(Reach("Main", 8.0f));
        ui = SettingsUI::instance;
        ASSERT_NE(ui, nullptr);
        // Gives the new screen one frame to start before a test touches it.
        Step();
    }
    void TearDown() override {
        Application::SetSystemLanguageOverride("");
        LanguageController::language = Language::English;
        EngineTest::TearDown();
    }
    std::string Active() { return engine().scenes().activeSceneName(); }
    bool Reach(const std::string& scene, float seconds) {
        // Looks at the scene before each step, so nothing is stepped if it is already active. 8.0f
        // allows 480 frames of game time; the comparison after the loop settles the case where
        // they run out.
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && Active() != scene; --frames) Step();
        return Active() == scene;
    }
    void Open() {
        // No button is passed, so the menu has no rectangle to grow from. The steps that follow
        // cover the whole opening animation.
        ui->ShowSettings(nullptr);
        StepSeconds(0.3f);
    }
    void Close() {
        ui->HideSettings();
        StepSeconds(0.3f);
    }
    // Looked up on each call, so that it refers to the save in use even if the game has replaced
    // it. The save manager must exist and have loaded.
    SaveData& Save() { return *SaveManager::instance->saveData; }
    /// The save as the file on disk holds it.
    std::unique_ptr<SaveData> SavedFile() {
        // Flushed first, so that a change still waiting to be written is in the file when it is
        // read. The result is null if there is no file.
        SaveManager::instance->Flush();
        const auto bytes = ReadFile(GLOBALS::PATH_SAVE_DATA());
        if (!bytes) return nullptr;
        std::string error;
        return ReadSaveData(*bytes, error);
    }
    void WaitForAnalytics() {
        ASSERT_NE(AnalyticsManager::instance, nullptr);
        // Events reported before the client is ready are dropped, so a test that counts events has
        // to wait here first. The step lets the manager take up the finished check.
        AnalyticsManager::instance->client()->WaitForDependencyCheck();
        Step();
        ASSERT_TRUE(AnalyticsManager::instance->IsInitialized());
    }
    // Counts within the recent events only and needs the analytics manager to be there.
    size_t EventsNamed(const std::string& name) {
        size_t n = 0;
        for (const AnalyticsEvent& e : AnalyticsManager::instance->recentEvents) n += e.name == name ? 1 : 0;
        return n;
    }

    testing::BackKeyFeed* feed = nullptr;
    SettingsUI* ui = nullptr;
};

TEST_F(Settings, OpeningShowsTheScreenAndGrowsTheMenuIntoPlaceAndClosingUndoesIt) {
    EXPECT_FLOAT_EQ(ui->settingsGroup->alpha, 0.0f);
    EXPECT_FALSE(ui->settingsGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(ui->settingsMenu->transform().localScale().x, 0.0f);

    // Stands in for the menu's settings button, placed away from the middle so that the movement
    // has a distance to cover.
    GameObject* button = Ui::CreateElement(ui->gameObject(), "Settings Button");
    RectOf(*button).Place({0.5f, 1}, {-194, -430}, {96, 96});
    ui->ShowSettings(&RectOf(*button));
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(ui->settingsGroup->alpha, 1.0f);
    EXPECT_TRUE(ui->settingsGroup->interactable);
    EXPECT_TRUE(ui->settingsGroup->blocksRaycasts);
    EXPECT_NEAR(ui->settingsMenu->transform().localScale().x, SettingsUI::MENU_SCALE, 1e-4f);
    // The button gives only the start of the movement: the menu has to end at its own resting
    // place, at MENU_SCALE.
    EXPECT_NEAR(ui->settingsMenu->anchoredPosition().x, ui->settingsStartPos.x, 1e-3f);
    EXPECT_NEAR(ui->settingsMenu->anchoredPosition().y, ui->settingsStartPos.y, 1e-3f);
    EXPECT_TRUE(ui->mainPanel->isShown());
    EXPECT_FALSE(ui->languagePanel->isShown());

    Close();
    EXPECT_FLOAT_EQ(ui->settingsGroup->alpha, 0.0f);
    EXPECT_FALSE(ui->settingsGroup->interactable);
    EXPECT_FALSE(ui->settingsGroup->blocksRaycasts);
    EXPECT_NEAR(ui->settingsMenu->transform().localScale().x, 0.0f, 1e-4f);
}

TEST_F(Settings, TheBackKeyClosesThemOnceAndASecondPressDoesNothing) {
    Open();
    // One stroke, although 0.3 s is 18 frames: the feed clears the flag in the first of them.
    feed->pending = true;
    StepSeconds(0.3f);
    EXPECT_FALSE(ui->isShown());
    EXPECT_FLOAT_EQ(ui->settingsGroup->alpha, 0.0f);
    EXPECT_EQ(BackButtonHandler::instance->currentBackButton(), nullptr);
    // With the target cleared, a further press must neither reopen the screen nor close anything
    // else.
    feed->pending = true;
    Step();
    EXPECT_FALSE(ui->isShown());
}

TEST_F(Settings, SlidersChangeTheVolumesAtOnceAndClosingKeepsThemInTheSave) {
    Open();
    ui->bgmSlider->SetValue(0.3f);
    ui->sfxSlider->SetValue(0.6f);
    // Read before closing, which shows that the sliders act directly and not through the save.
    EXPECT_FLOAT_EQ(AudioManager::instance->BGMVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioManager::instance->SFXVolume(), 0.6f);
    Close();
    const auto file = SavedFile();
    ASSERT_NE(file, nullptr);
    EXPECT_FLOAT_EQ(file->bgmSetting, 0.3f);
    EXPECT_FLOAT_EQ(file->sfxSetting, 0.6f);

    Open();
    EXPECT_FLOAT_EQ(ui->bgmSlider->value(), 0.3f) << "the sliders start from the saved volumes";
    EXPECT_FLOAT_EQ(ui->sfxSlider->value(), 0.6f);
}

TEST_F(Settings, VibrationIsStoredAndOnlyTheSwitchToOnIsFelt) {
    Open();
    ASSERT_TRUE(ui->vibrationToggle->gameObject().activeSelf());
    EXPECT_FALSE(ui->vibrationToggle->isOn()) << "no preference means off";
    // The counter is static and may already stand above zero, so the checks are relative to this
    // value.
    const int felt = Vibration::feltCount();
    ui->vibrationToggle->SetIsOn(true);
    EXPECT_EQ(Prefs::GetInt("Vibration"), 1);
    EXPECT_EQ(Vibration::feltCount(), felt + 1);
    // The new setting has to be stored before the confirming vibration is tried. That order makes
    // switching on felt and switching off not.
    ui->vibrationToggle->SetIsOn(false);
    EXPECT_EQ(Prefs::GetInt("Vibration"), 0);
    EXPECT_EQ(Vibration::feltCount(), felt + 1) << "the confirmation is not felt once switched off";
    Vibration::Vibrate(15);
    EXPECT_EQ(Vibration::feltCount(), felt + 1);

    // Written past the toggle, so the reopened screen can show it only by reading the preference
    // again.
    Prefs::SetInt("Vibration", 1);
    Close();
    Open();
    EXPECT_TRUE(ui->vibrationToggle->isOn());
}

TEST_F(Settings, TheColourBlindModeIsOffUntilSwitchedOnAndKeepsItsSwitchInThePreferences) {
    Open();
    EXPECT_FALSE(ui->colorBlindToggle->isOn()) << "no preference means off";
    EXPECT_FALSE(BatteryEmblem::IsOn());
    ui->colorBlindToggle->SetIsOn(true);
    EXPECT_EQ(Prefs::GetInt("ColorBlindMode"), 1);
    EXPECT_TRUE(BatteryEmblem::IsOn());
    Close();
    Open();
    EXPECT_TRUE(ui->colorBlindToggle->isOn()) << "opening again shows the stored switch";
    ui->colorBlindToggle->SetIsOn(false);
    // The default of -1 tells a stored 0 from a missing key, which a default of 0 would hide.
    EXPECT_EQ(Prefs::GetInt("ColorBlindMode", -1), 0);
    EXPECT_FALSE(BatteryEmblem::IsOn());
}

TEST_F(Settings, TheColourBlindCaptionAndHelpFitTheirRowInEveryLanguage) {
    Open();
    GameObject& row = ui->colorBlindToggle->gameObject();
    Text* caption = row.Find("Caption")->GetComponent<Text>();
    Text* help = row.Find("Help")->GetComponent<Text>();
    for (int language = 0; language < 7; ++language) {
        // Goes through all seven languages in one opened screen, so each text has to be laid out
        // anew in place.
        ui->SelectLanguage(language);
        Step();
        SCOPED_TRACE(help->text());
        EXPECT_FALSE(caption->text().empty());
        EXPECT_NE(caption->text(), "Color Blind Mode") << "the caption comes from the language table";
        EXPECT_FALSE(help->text().empty());
        for (Text* text : {caption, help}) {
            // Shrinking to fit is allowed down to the element's minimum size; below that the text
            // counts as too long. The half unit on the height absorbs rounding.
            EXPECT_GE(text->resolvedFontSize(), text->minSize);
            EXPECT_LE(text->preferredHeight(), RectOf(text->gameObject()).size().y + 0.5f);
        }
    }
}

TEST_F(Settings, TheTextSizeIsNormalUntilChosenAndTheChoiceOutlivesARestart) {
    // Returns every lit index and not just the first, so comparing with a single-element list also
    // proves that no other button is lit. It reads `ui` when called and so follows the screen
    // created after the restart.
    auto litSizes = [this] {
        std::vector<size_t> lit;
        for (size_t i = 0; i < ui->textSizeButtons.size(); ++i)
            if (ui->textSizeButtons[i]->gameObject().Find("Chosen")->activeSelf()) lit.push_back(i);
        return lit;
    };
    Open();
    EXPECT_FALSE(Prefs::HasKey(TextSize::PREF_KEY));
    EXPECT_FLOAT_EQ(UiSystem::current()->textScale(), 1.0f) << "no preference means the normal size";
    EXPECT_EQ(litSizes(), std::vector<size_t>{0});

    // Button 2 stands for 150 percent: the preference holds the whole number and the UI scale is a
    // hundredth of it, 1.5.
    ui->textSizeButtons[2]->Press();
    EXPECT_EQ(Prefs::GetInt(TextSize::PREF_KEY), 150);
    EXPECT_FLOAT_EQ(UiSystem::current()->textScale(), 1.5f) << "every text grows at once";
    EXPECT_EQ(litSizes(), std::vector<size_t>{2});
    Close();

    // A restart: the store is read again from its file and the boot gives every scene the stored size.
    Prefs::Save();
    Prefs::Close();
    Prefs::Open(dataDir() + "/prefs.json");
    // The UI system lives on through this restart, so its scale is put back by hand. The 1.5 seen
    // afterwards can then come only from the boot reading the preference.
    UiSystem::current()->SetTextScale(1.0f);
    engine().scenes().LoadScene(BOOT_SCENE);
    ASSERT_TRUE(Reach(BOOT_SCENE, 1.0f));
    EXPECT_FLOAT_EQ(UiSystem::current()->textScale(), 1.5f);
    // Goes straight to the menu, as only the stored size matters from here on.
    engine().scenes().LoadScene("Main");
    ASSERT_TRUE(Reach("Main", 1.0f));
    Step();
    // The screen from SetUp went with its scene, so the pointer has to be taken again.
    ui = SettingsUI::instance;
    ASSERT_NE(ui, nullptr);
    Open();
    EXPECT_EQ(litSizes(), std::vector<size_t>{2}) << "opening again shows the stored size";
    ui->textSizeButtons[1]->Press();
    EXPECT_EQ(Prefs::GetInt(TextSize::PREF_KEY), 125);
    EXPECT_FLOAT_EQ(UiSystem::current()->textScale(), 1.25f);
}

TEST_F(Settings, AStoredTextSizeTheSettingsDoNotOfferReadsAsNormalWithAWarning) {
    // The stored number is a percentage and has to match an offered size exactly: 125 gives 1.25,
    // while 175 is not rounded down to 150 but reads as 1.0. A stored 0 is warned about too,
    // unlike a key that was never written.
    const struct {
        int stored;
        float scale;
        bool warns;
    } cases[] = {{100, 1.0f, false}, {125, 1.25f, false}, {150, 1.5f, false}, {175, 1.0f, true}, {-3, 1.0f, true}, {0, 1.0f, true}};
    for (const auto& c : cases) {
        // A new capture for each case, so the warning of one cannot be counted for the next.
        LogCapture log;
        Prefs::SetInt(TextSize::PREF_KEY, c.stored);
        TextSize::Apply();
        EXPECT_FLOAT_EQ(UiSystem::current()->textScale(), c.scale) << c.stored;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "not one the settings offer"), c.warns) << c.stored;
    }
}

TEST_F(Settings, TheTextSizeCaptionAndHelpFitTheirRowInEveryLanguageAtEverySize) {
    Open();
    // The caption and the help text are siblings of the size buttons, so the row is reached
    // through the parent of the first one.
    GameObject& row = *ui->textSizeButtons[0]->gameObject().parent();
    Text* caption = row.Find("Caption")->GetComponent<Text>();
    Text* help = row.Find("Help")->GetComponent<Text>();
    for (int size = 0; size < static_cast<int>(TextSize::SCALES.size()); ++size) {
        // Each size is combined with each language, because a long translation may fit at the
        // normal size and overflow at the largest.
        ui->SelectTextSize(size);
        for (int language = 0; language < 7; ++language) {
            ui->SelectLanguage(language);
            // The texts get a frame to lay themselves out with the new language before their fit
            // is read.
            Step();
            SCOPED_TRACE(caption->text() + " / " + help->text());
            EXPECT_FALSE(caption->text().empty());
            EXPECT_FALSE(help->text().empty());
            for (Text* text : {caption, help}) {
                EXPECT_TRUE(text->fits()) << TextSize::SCALES[static_cast<size_t>(size)];
                EXPECT_GE(text->resolvedFontSize(), text->minSize);
            }
        }
    }
}

TEST_F(Settings, TheLanguagePageSwitchesTheLanguageAndGoesBack) {
    Open();
    ui->Language();
    StepSeconds(0.4f);
    EXPECT_TRUE(ui->languagePanel->isShown());
    EXPECT_FALSE(ui->mainPanel->isShown());
    // The panel slides to a marker object that gives its shown position, so the test compares with
    // the marker and not with fixed coordinates.
    Vec3 shownAt = ui->languagePanel->shown->transform().position();
    EXPECT_NEAR(ui->languagePanel->transform().position().x, shownAt.x, 1e-2f);

    // The language buttons are named in their own language, so the lookup does not depend on the
    // language in use.
    GameObject* french = ui->languagePanel->gameObject().Find("Français");
    ASSERT_NE(french, nullptr);
    french->GetComponent<Button>()->Press();
    EXPECT_EQ(LanguageController::language, Language::French);
    EXPECT_EQ(Save().languageSetting, Language::French);
    // Choosing a language also leads back to the main page, with no separate press; 0.4 s covers
    // the slide.
    StepSeconds(0.4f);
    EXPECT_TRUE(ui->mainPanel->isShown());
    shownAt = ui->mainPanel->shown->transform().position();
    EXPECT_NEAR(ui->mainPanel->transform().position().x, shownAt.x, 1e-2f);
}

TEST_F(Settings, ResetCaptionsCountDown) {
    // The number shown is four minus the taps so far: one tap leaves 3, three taps leave 1, which
    // also switches to the singular "time". The fourth tap performs the reset.
    const std::pair<int, const char*> captions[] = {
        {0, "Reset Save"},
        {1, "Reset Save\n <color=#C7E2FDFF>Click</color> <color=yellow>3</color> <color=#C7E2FDFF>times</color>"},
        {2, "Reset Save\n <color=#C7E2FDFF>Click</color> <color=yellow>2</color> <color=#C7E2FDFF>times</color>"},
        {3, "Reset Save\n <color=#C7E2FDFF>Click</color> <color=yellow>1</color> <color=#C7E2FDFF>time</color>"},
        {4, "Reset Successful"},
    };
    for (const auto& [taps, caption] : captions) EXPECT_EQ(SettingsUI::ResetCaption(taps), caption) << taps;
}

TEST_F(Settings, ThreeTapsAndClosingResetNothingAndTheCountdownStartsAgain) {
    // Gives the save something to lose, so that an early reset would show in the green count.
    CurrencyManager::instance->AddCurrency(Currency(5, 0, 0, 2), false, false);
    Open();
    // One tap short of the reset.
    for (int i = 0; i < 3; ++i) ui->ResetSavePress();
    EXPECT_EQ(ui->resetSaveText->text(), SettingsUI::ResetCaption(3));
    Close();
    Open();
    // Reopening starts the count at zero, so taps from two visits never add up to a reset.
    EXPECT_EQ(ui->resetPressedCount, 0);
    EXPECT_EQ(ui->resetSaveText->text(), "Reset Save");
    ui->ResetSavePress();
    EXPECT_EQ(ui->resetSaveText->text(), SettingsUI::ResetCaption(1));
    EXPECT_EQ(CurrencyManager::instance->Currency.green(), 5);
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Complete);
}

TEST_F(Settings, TheFourthTapStartsOverKeepsThePreferencesAndTheGameStillBoots) {
    // Puts progress into the save and choices into the preferences, because the reset has to clear
    // the first and leave the second.
    CurrencyManager::instance->AddCurrency(Currency(7, 3, 1, 4), false, false);
    LevelManager::instance->currentExp = 900;
    Prefs::SetInt("Vibration", 1);
    Prefs::SetInt("RateUs", 1);
    Open();
    for (int i = 0; i < 4; ++i) ui->ResetSavePress();
    // The fourth tap resets the counter as well, so a further tap would start a new countdown.
    EXPECT_EQ(ui->resetPressedCount, 0);
    EXPECT_EQ(LevelManager::instance->currentExp, 0);
    EXPECT_EQ(CurrencyManager::instance->Currency.GetTotal(), 0);
    EXPECT_EQ(Save().tutorialStep, TutorialStep::Intro);
    EXPECT_EQ(Prefs::GetInt("Vibration"), 1);
    EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
    // Returns on the frame in which "Tutorial" becomes active, which matters for the file check
    // that follows.
    EXPECT_TRUE(Reach("Tutorial", 3.0f)) << "a fresh save starts with the tutorial";

    const auto file = SavedFile();
    ASSERT_NE(file, nullptr) << "the fresh save is on disk and reads back";
    EXPECT_EQ(file->tutorialStep, TutorialStep::Intro);
    EXPECT_EQ(file->player_currency.GetTotal(), 0);
    // No copy was set aside as damaged, so the game accepted the fresh save as a valid file.
    EXPECT_FALSE(ReadFile(SaveManager::DamagedPath()).has_value());
    // The stand-in tutorial finishes and the game comes back to its menu.
    EXPECT_TRUE(Reach("Main", 12.0f));
}

TEST_F(Settings, LinksOpenTheirPagesAndReportTheRightEvent) {
    // Has to come before the first link is opened, or the events would be dropped and the counts
    // below would not rise.
    WaitForAnalytics();
    struct Case {
        const char* url;
        const char* event;  // null: nothing reported
    };
    const Case cases[] = {
        {"https://www.facebook.com/twitter-fans", "social_facebook"},
        {"https://twitter.com/quillory", "social_twitter"},
        {"https://www.youtube.com/@quillory", "social_youtube"},
        {"https://www.quillory.com/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Taken anew for each link: a social page must add exactly one event, the plain home page
        // none.
        const size_t before = AnalyticsManager::instance->recentEvents.size();
        ui->OpenURL(c.url);
        EXPECT_EQ(Application::lastOpenedUrl(), c.url);
        const auto& events = AnalyticsManager::instance->recentEvents;
        if (c.event) {
            ASSERT_EQ(events.size(), before + 1);
            EXPECT_EQ(events.back().name, c.event);
        } else {
            EXPECT_EQ(events.size(), before);
        }
    }

    ui->MoreGamesURL(true);
    // Compared with the screen's own field, so the test holds whatever address is set there.
    EXPECT_EQ(Application::lastOpenedUrl(), ui->moreGamesUrl);
    ASSERT_EQ(EventsNamed("more_games_open"), 1u);
    // Looks at the last event, which the count above has shown to be there. It has to name the
    // place the link was opened from.
    const AnalyticsValue* source = AnalyticsManager::instance->recentEvents.back().Find("navigation_source");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(std::get<std::string>(*source), "Settings Menu");
    ui->TermsOfService();
    // The terms button opens the privacy policy address from the configuration, not one of its
    // own.
    EXPECT_EQ(Application::lastOpenedUrl(), GameConfig::Current().privacyPolicyUrl);
}

TEST_F(Settings, TheCreditsButtonLoadsTheCredits) {
    Open();
    // Searched below the main panel, so the button has to be on the first page of the settings.
    // Pressing it has to start the scene change by itself.
    GameObject* credits = ui->mainPanel->gameObject().Find("Credits");
    ASSERT_NE(credits, nullptr);
    credits->GetComponent<Button>()->Press();
    EXPECT_TRUE(Reach("Credits", 3.0f));
}

}  // namespace
}  // namespace zk
