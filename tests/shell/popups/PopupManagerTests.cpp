/*
 * Exercises the popup manager from asking for a popup to the end of its closing fade: which kinds
 * it shows, when it refuses, what it logs and reports, and what it remembers across a relaunch.
 * The fixture registers a builder for a rental popup and a check for a started run before it
 * creates the manager, which gathers the children of its window. Tests then call the manager and
 * read the window's alpha, the active child, the log and the recent analytics events. The builders
 * and the check are static, so teardown has to remove them.
 */
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "services/AnalyticsClient.h"
#include "services/AnalyticsManager.h"
#include "shell/BackButtonHandler.h"
#include "shell/PopupEventObject.h"
#include "shell/PopupManager.h"
#include "tests/shell/popups/BackKeyFeed.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

/// Stands in for the rental offer the select screens add: counts how often it was filled.
class CountingRentalPopup : public PopupEventObject {
public:
    // Shared by all instances, so the count goes on when a new manager builds a new window; SetUp
    // sets it back to zero.
    static inline int setups = 0;
    void Setup() override { ++setups; }
};

class Popups : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UiSystem::Install(engine());
        feed = testing::BackKeyFeed::Install(engine());
        CountingRentalPopup::setups = 0;
        // Reads the fixture's flag at the moment of the call, so a test can start and end a run by
        // setting runStarted.
        PopupManager::gameStartedCheck = [this] { return runStarted; };
        // Has to be registered before the manager is created, because the builder is what puts the
        // rental child into the window. The close button goes through the static instance and so
        // reaches the current manager after a relaunch as well.
        PopupManager::AddPopupBuilder([](GameObject& window) {
            GameObject* child = Ui::CreateElement(window, "Rental");
            auto* popup = child->AddComponent<CountingRentalPopup>();
            popup->eventType = PopupEventTypes::Rental;
            popup->closeButton = Ui::CreateButton(*child, "Close", "X", {80, 80}, Color::White());
            popup->closeButton->OnClick.Add([] { PopupManager::instance->TriggerPopupOff(); });
        });
        analytics = Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        Create("BackButtonHandler")->AddComponent<BackButtonHandler>();
        manager = Create("PopupManager")->AddComponent<PopupManager>();
        // Reports made before the analytics client is ready are dropped.
        ASSERT_NE(analytics->client(), nullptr);
        analytics->client()->WaitForDependencyCheck();
        // The finished dependency check is picked up in a frame, so the wait alone does not make
        // the manager initialised.
        Step();
        ASSERT_TRUE(analytics->IsInitialized());
    }
    void TearDown() override {
        // Builders add up: without this, the next SetUp would give the window a second rental
        // child. The check below captures the fixture and must not outlive it.
        PopupManager::ClearPopupBuilders();
        PopupManager::gameStartedCheck = nullptr;
        EngineTest::TearDown();
    }
    PopupEventObject* Child(PopupEventTypes type) {
        // The first child of the kind wins; null means that the window has none.
        for (PopupEventObject* child : manager->popupChildren)
            if (child->eventType == type) return child;
        return nullptr;
    }
    bool Shows(PopupEventTypes type) {
        PopupEventObject* child = Child(type);
        // Reads the child's own switch and not the window's alpha, so it stays true during the
        // closing fade. It is false for a missing child too.
        return child && child->gameObject().activeSelf();
    }
    /// The app closes and opens again: the preferences come back from their file, the manager is new.
    void Relaunch() {
        // Saving comes before closing, so that the reopened store has the values to read. The old
        // manager needs a step to be gone, because a manager that finds another one in place
        // destroys itself.
        Prefs::Save();
        Prefs::Close();
        Prefs::Open(dataDir() + "/prefs.json");
        GameObject::Destroy(&manager->gameObject());
        Step();
        manager = Create("PopupManager 2")->AddComponent<PopupManager>();
        Step();
    }
    size_t PresentEvents() {
        size_t n = 0;
        for (const AnalyticsEvent& e : analytics->recentEvents) n += e.name == "popup_present" ? 1 : 0;
        return n;
    }

    testing::BackKeyFeed* feed = nullptr;
    AnalyticsManager* analytics = nullptr;
    PopupManager* manager = nullptr;
    bool runStarted = false;
};

TEST_F(Popups, TheWindowStartsHiddenWithEveryKindCollected) {
    ASSERT_NE(manager->popupWindow, nullptr);
    EXPECT_FLOAT_EQ(manager->popupWindow->alpha, 0.0f);
    EXPECT_FALSE(manager->popupWindow->interactable);
    EXPECT_FALSE(manager->popupWindow->blocksRaycasts);
    ASSERT_NE(Child(PopupEventTypes::RateUs), nullptr);
    ASSERT_NE(Child(PopupEventTypes::Rental), nullptr);
    EXPECT_FALSE(Shows(PopupEventTypes::RateUs));
    EXPECT_FALSE(Shows(PopupEventTypes::Rental));
    EXPECT_FALSE(manager->isPopupOn);
}

TEST_F(Popups, ShowingFadesInAndClosingFadesOutThenSwitchesTheChildOff) {
    LogCapture log;
    manager->TriggerPopupOn(PopupEventTypes::Rental, false);
    EXPECT_TRUE(log.Contains("SHOW: Rental"));
    EXPECT_TRUE(manager->isPopupOn);
    EXPECT_TRUE(Shows(PopupEventTypes::Rental));
    EXPECT_FALSE(Shows(PopupEventTypes::RateUs));
    EXPECT_EQ(CountingRentalPopup::setups, 1) << "the rental offer is filled before it shows";
    EXPECT_EQ(PresentEvents(), 1u);
    // Relies on popup_present being the last event reported by the call.
    const AnalyticsValue* type = analytics->recentEvents.back().Find("popup_type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(std::get<std::string>(*type), "Rental");
    // Input opens within two frames, long before the fade-in is over.
    Step(2);
    EXPECT_TRUE(manager->popupWindow->interactable);
    EXPECT_TRUE(manager->popupWindow->blocksRaycasts);
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(manager->popupWindow->alpha, 1.0f);

    manager->TriggerPopupOff();
    EXPECT_FALSE(manager->isPopupOn) << "cleared at once";
    // The checks at 0.2 s and 0.4 s lie on either side of the end of the closing fade.
    StepSeconds(0.2f);
    EXPECT_TRUE(Shows(PopupEventTypes::Rental)) << "the child stays up while the window fades";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(manager->popupWindow->alpha, 0.0f);
    EXPECT_FALSE(manager->popupWindow->interactable);
    EXPECT_FALSE(manager->popupWindow->blocksRaycasts);
    EXPECT_FALSE(Shows(PopupEventTypes::Rental));
}

TEST_F(Popups, OnlyOnePopupAtATimeAndARefusedBehaviourDoesNotTryAgain) {
    manager->RateUsPopupBehavior();
    ASSERT_TRUE(Shows(PopupEventTypes::RateUs));
    {
        LogCapture log;
        manager->RentalPopupBehavior();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "A popup is currently on."));
    }
    EXPECT_FALSE(Shows(PopupEventTypes::Rental));
    // The attempt is marked as used even though it was refused, which is why the second call below
    // stays silent.
    EXPECT_TRUE(manager->showedRentalPopup);

    manager->TriggerPopupOff();
    // Lets the first popup go completely, so that the next refusal cannot come from a popup still
    // being on.
    StepSeconds(0.5f);
    LogCapture log;
    manager->RentalPopupBehavior();
    EXPECT_FALSE(log.Contains("SHOW: Rental")) << "once per app run, even after a refusal";
    EXPECT_FALSE(Shows(PopupEventTypes::Rental));
}

TEST_F(Popups, RateUsShowsOncePerInstallUntilThePopupDataIsReset) {
    // The second argument asks for a showing once per install, which is recorded in the
    // preferences under the name of the kind.
    manager->TriggerPopupOn(PopupEventTypes::RateUs, true);
    EXPECT_TRUE(Shows(PopupEventTypes::RateUs));
    EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
    manager->TriggerPopupOff();
    StepSeconds(0.5f);

    // The new manager has no memory of the first showing, so its refusal can come only from the
    // stored preference.
    Relaunch();
    {
        LogCapture log;
        manager->RateUsPopupBehavior();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "The Popup is set to show once only."));
        EXPECT_FALSE(Shows(PopupEventTypes::RateUs));
        EXPECT_FALSE(manager->isPopupOn);
    }
    manager->ResetPopupData();
    EXPECT_FALSE(Prefs::HasKey("RateUs"));
    manager->TriggerPopupOn(PopupEventTypes::RateUs, true);
    EXPECT_TRUE(Shows(PopupEventTypes::RateUs));
}

TEST_F(Popups, RefusalsLeaveTheWindowHidden) {
    struct Case {
        const char* name;
        bool noPopups;
        bool runStarted;
        PopupEventTypes type;
        const char* warning;  // null: nothing logged at all
    };
    const Case cases[] = {
        {"switched off", true, false, PopupEventTypes::RateUs, nullptr},
        {"during a run", false, true, PopupEventTypes::Rental, "Can't display any pop ups because the game has started."},
        {"no child of that kind", false, false, PopupEventTypes::Christmas,
         "No object is inserted to the children in the Popup Window hierarachy."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set for every case, so no case is refused for the reason of the one
        // before.
        manager->noPopups = c.noPopups;
        runStarted = c.runStarted;
        const size_t before = analytics->recentEvents.size();
        LogCapture log;
        manager->TriggerPopupOn(c.type, false);
        Step();
        EXPECT_FALSE(manager->isPopupOn);
        EXPECT_FLOAT_EQ(manager->popupWindow->alpha, 0.0f);
        EXPECT_FALSE(manager->popupWindow->blocksRaycasts);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        } else {
            EXPECT_TRUE(log.lines().empty());
            // Being switched off is the silent refusal: neither a log line nor an analytics event.
            EXPECT_EQ(analytics->recentEvents.size(), before);
        }
    }
}

TEST_F(Popups, ANewPopupRightAfterClosingIsNotSwitchedOffByTheOldFade) {
    manager->TriggerPopupOn(PopupEventTypes::Rental, false);
    manager->TriggerPopupOff();
    // Three frames leave the closing fade still running. The second that follows outlasts it, so a
    // fade that had not been stopped would have switched the new popup off and hidden the window
    // by then.
    Step(3);
    manager->TriggerPopupOn(PopupEventTypes::RateUs, false);
    StepSeconds(1.0f);
    EXPECT_TRUE(Shows(PopupEventTypes::RateUs));
    EXPECT_FLOAT_EQ(manager->popupWindow->alpha, 1.0f);
    EXPECT_TRUE(manager->popupWindow->interactable);
}

TEST_F(Popups, TheBackKeyClosesTheShownPopup) {
    manager->TriggerPopupOn(PopupEventTypes::Rental, false);
    // The window takes input only after its first frames, so the key is pressed once the popup can
    // react to it.
    Step(2);
    feed->pending = true;
    Step();
    EXPECT_FALSE(manager->isPopupOn);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shows(PopupEventTypes::Rental));
    EXPECT_EQ(BackButtonHandler::instance->currentBackButton(), nullptr);
}

TEST_F(Popups, ARentalThatEndsStopsTheMenuAskingForPopups) {
    Application::SetAssetsPath(testing::SourceAssetsDir());
    Create("SaveManager")->AddComponent<SaveManager>();
    auto* unlocks = Create("UnlocksManager")->AddComponent<UnlocksManager>();
    // The manager from SetUp was created before the save and the unlocks existed. A new one is
    // made now that they do, so that it can follow the end of a rental.
    GameObject::Destroy(&manager->gameObject());
    Step();
    manager = Create("PopupManager 2")->AddComponent<PopupManager>();
    Step();
    // Without this, the last check would also pass for a manager that had never set the flag.
    ASSERT_TRUE(manager->playedGame);
    unlocks->ClearRental();
    EXPECT_FALSE(manager->playedGame);
}

TEST_F(Popups, ASecondManagerDestroysItself) {
    auto* second = Create("PopupManager copy")->AddComponent<PopupManager>();
    (void)second;
    // The copy is gone after this step, so only the static instance is looked at, never the
    // pointer to the copy.
    Step();
    EXPECT_EQ(PopupManager::instance, manager);
}

}  // namespace
}  // namespace zk
