/*
 * Drives the splash scene frame by frame and checks when its logos and the consent page appear,
 * which of the two consent pages a geolocation answer selects, and whether the page is complete in
 * each language. A test writes the settings file before it loads the scene, because the splash
 * asks the address found there. Results are read through the static QuillorySplash::instance, so
 * one step follows each load before anything is looked at. The language and the configuration are
 * static as well, and teardown puts them back.
 */
#include "economy/SaveManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "services/GameConfig.h"
#include "shell/BootInstances.h"
#include "shell/DataManager.h"
#include "shell/LanguageController.h"
#include "shell/LanguageText.h"
#include "shell/LoadingManager.h"
#include "shell/QuillorySplash.h"
#include "shell/ShellScenes.h"
#include "tests/services/LocalHttpServer.h"
#include "tests/shell/TutorialStandIn.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

/// The splash scene with the managers of the first two scenes, and the settings file of the data directory.
class Splash : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        RegisterShellScenes();
        SceneManager::RegisterScene("Main", [](Scene& scene) { scene.CreateGameObject("Main Root"); });
        testing::RegisterTutorialStandIn();
    }
    void TearDown() override {
        LanguageController::language = Language::English;
        EngineTest::TearDown();
        GameConfig::Reload();
    }
    // Must run before the splash is loaded. The one-second timeout keeps a silent service well
    // inside the six seconds that the tests allow ConsentShown. A failed write ends only this
    // helper, so the configuration is then not reloaded.
    void WriteConfig(const std::string& endpoint) {
        GameConfig config;
        config.geolocationEndpoint = endpoint;
        config.geolocationTimeoutSec = 1.0f;
        ASSERT_TRUE(WriteFileAtomic(JoinPath(dataDir(), GameConfig::FILE_NAME), config.ToJson()));
        GameConfig::Reload();
    }
    void StartSplash() {
        Create("SaveManager")->AddComponent<SaveManager>();
        BootInstances::EnsureLanguages(scene());
        BuildLoadingCanvas(scene());
        engine().scenes().LoadScene("QuillorySplash");
        Step();
    }
    /// Steps until the consent page is up, for at most `seconds` of game time. The geolocation answer comes
    /// from a real socket, so the frames also give it real time.
    bool ConsentShown(float seconds) {
        // Sixty frames make a second: 6.0f allows 360 steps, and the 209 of them after frame 150
        // sleep 20 ms each, which gives the socket about 4.2 s of real time.
        const int total = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < total; ++frame) {
            if (QuillorySplash::instance && QuillorySplash::instance->firstTimePopup->activeSelf()) return true;
            Step();
            // The splash asks the service after two and a half seconds.
            if (frame > 150) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The loop looks before it steps, so the state left by the last step still has to be read.
        return QuillorySplash::instance && QuillorySplash::instance->firstTimePopup->activeSelf();
    }
};

TEST_F(Splash, WithoutAPublisherTheLogoShowsAtOnceAndTheConsentPageAfterTwoAndAHalfSeconds) {
    WriteConfig("");
    StartSplash();
    QuillorySplash* splash = QuillorySplash::instance;
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->quillorySplash->activeSelf());
    // 2.4 s and then 2.6 s in total bracket the moment at which the page is due.
    StepSeconds(2.4f);
    EXPECT_FALSE(splash->firstTimePopup->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(splash->firstTimePopup->activeSelf());
    EXPECT_TRUE(splash->euGPDRConsent->activeSelf());
}

TEST_F(Splash, APublisherLogoFadesInAndOutBeforeTheMakersLogo) {
    WriteConfig("");
    SceneManager::RegisterScene("Publisher Splash", [](Scene& s) {
        // The group is attached while the scene is being built, so the splash already has its
        // publisher logo when it first runs.
        QuillorySplash* splash = BuildSplash(s);
        GameObject* publisher = s.CreateGameObject("Publisher");
        splash->publisherSplash = publisher->AddComponent<CanvasGroup>();
    });
    Create("SaveManager")->AddComponent<SaveManager>();
    engine().scenes().LoadScene("Publisher Splash");
    Step();
    QuillorySplash* splash = QuillorySplash::instance;
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->quillorySplash->activeSelf());
    // The checks fall at 1.0, 2.3, 2.8 and 5.1 s: publisher logo fully in, maker's logo on,
    // publisher logo fully out, consent page up.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(splash->publisherSplash->alpha, 1.0f);
    EXPECT_FALSE(splash->quillorySplash->activeSelf());
    StepSeconds(1.3f);
    EXPECT_TRUE(splash->quillorySplash->activeSelf());
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(splash->publisherSplash->alpha, 0.0f);
    EXPECT_FALSE(splash->firstTimePopup->activeSelf());
    StepSeconds(2.3f);
    EXPECT_TRUE(splash->firstTimePopup->activeSelf());
}

TEST_F(Splash, TheGeolocationAnswerChoosesTheConsentPage) {
    struct Case {
        std::string response;
        bool european;
        const char* logged;
    };
    const std::vector<Case> cases{
        {testing::Http(200, R"({"country":"FR"})"), true, "Player is in Europe"},
        {testing::Http(200, R"({"country":"BR"})"), false, "Country code is: BR"},
        {testing::Http(503, "busy", "Service Unavailable"), false, "Error While Sending: "},
        {testing::Http(200, "<html>"), false, "not used"},
    };
    for (const Case& c : cases) {
        testing::LocalServer server(c.response);
        WriteConfig(server.url());
        StartSplash();
        // Capturing can start after the scene is up because the request goes out only two and a
        // half seconds later.
        LogCapture log;
        ASSERT_TRUE(ConsentShown(6.0f)) << c.logged;
        // The page appears with the answer; let the frame that raised it finish.
        Step();
        EXPECT_EQ(QuillorySplash::instance->euGPDRConsent->activeSelf(), c.european) << c.logged;
        EXPECT_EQ(QuillorySplash::instance->globalConsent->activeSelf(), !c.european) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        // One request also for the 503 and the unreadable body: a failed answer is not asked for
        // again.
        EXPECT_EQ(server.requests(), 1);
        // The static instance and the managers of this case have to go before the next one starts,
        // or ConsentShown could find the page that is already up.
        engine().scenes().UnloadEverything();
        Step();
    }
}

TEST_F(Splash, NoGeolocationServerFallsBackToThePageForEveryoneElse) {
    WriteConfig(testing::ClosedPortUrl());
    StartSplash();
    ASSERT_TRUE(ConsentShown(6.0f));
    Step();
    EXPECT_TRUE(QuillorySplash::instance->globalConsent->activeSelf());
    EXPECT_FALSE(QuillorySplash::instance->euGPDRConsent->activeSelf());
}

TEST_F(Splash, AnUnattendedRunGivesConsentByItselfAndMovesOn) {
    WriteConfig("");
    QuillorySplash::autoConsent = true;
    StartSplash();
    StepSeconds(3.0f);
    // The flag is static, so it is cleared before the checks and cannot reach another test.
    QuillorySplash::autoConsent = false;
    EXPECT_TRUE(SaveManager::instance->saveData->player_consent);
    // Three seconds may end during the load or after it, so both states count as having moved on.
    EXPECT_TRUE(LoadingManager::instance->isLoading || engine().scenes().activeSceneName() == "Tutorial");
}

TEST_F(Splash, ThePolicyButtonOpensTheConfiguredAddress) {
    WriteConfig("");
    StartSplash();
    QuillorySplash::instance->OnReadPolicy();
    EXPECT_EQ(Application::lastOpenedUrl(), GameConfig::Current().privacyPolicyUrl);
    EXPECT_FALSE(Application::lastOpenedUrl().empty());
}

/// Every text element of the consent page, with the text it shows and the font it draws with.
std::vector<Text*> PageTexts() {
    // Collects by LanguageText, so a text without a language label is not covered, and a label
    // without a text element is skipped. The list is empty when there is no splash.
    std::vector<Text*> texts;
    if (QuillorySplash::instance)
        for (LanguageText* t : QuillorySplash::instance->gameObject().GetComponentsInChildren<LanguageText>(true))
            if (t->text) texts.push_back(t->text.get());
    return texts;
}

TEST_F(Splash, TheConsentPageIsFullyLocalisedInEveryLanguageWithNoMissingGlyph) {
    WriteConfig("");
    StartSplash();
    ASSERT_TRUE(ConsentShown(4.0f));
    UiSystem::current()->SetBuildWithoutSink(true);
    // The pointers are kept for the whole loop, since a language change rewrites the same
    // elements. The first one has to be the text labelled privacyPolicy.
    const std::vector<Text*> texts = PageTexts();
    ASSERT_GE(texts.size(), 5u);
    for (int i = 0; i < 7; ++i) {
        const auto lang = static_cast<Language>(i);
        LanguageController::instance->ChangeLanguage(lang);
        // Refreshed in the frame of the change, before anything is drawn.
        EXPECT_EQ(texts[0]->text(), LanguageController::instance->GetStringByLabel("privacyPolicy"));
        Step();
        EXPECT_GT(UiSystem::current()->drawList().vertices().size(), 0u);
        for (Text* text : texts) {
            EXPECT_FALSE(text->text().empty()) << LanguageCode(lang) << " " << text->gameObject().name();
            Font* font = text->font;
            ASSERT_NE(font, nullptr);
            // The visible text is checked, one code point at a time, against the font the element
            // has after the change.
            for (const uint32_t c : DecodeUtf8(text->VisibleText()))
                EXPECT_TRUE(font->HasGlyph(c)) << LanguageCode(lang) << " " << text->gameObject().name() << " U+" << std::hex << c;
        }
    }
    // The loop ends on language 6, which has to leave the font of "es" in place.
    EXPECT_EQ(texts[0]->font, FontLibrary::ForLanguage("es"));
}

}  // namespace
}  // namespace zk
