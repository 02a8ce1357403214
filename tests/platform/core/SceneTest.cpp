/*
 * Exercises loading and unloading scenes by name: replacing, adding, loading in the background,
 * and what survives a change. The fixture registers small scenes whose builder functions create
 * named objects, so a test can tell by name which builders ran. Load requests take effect during
 * the next Step, not at the call. Two of the scenes each create a Manager, which tests that the
 * singleton stays single.
 */
#include "platform/core/Log.h"
#include "platform/core/Singleton.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace zk::testing {
namespace {

using ::testing::ElementsAre;

class Manager : public Singleton<Manager> {
public:
    void Awake() override {
        // A duplicate is turned away here, so the counter covers accepted instances only.
        if (!RegisterInstance()) return;
        ++created;
    }
    static inline int created = 0;
};

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is static and outlives a fixture, so counts from an earlier test would
        // otherwise carry over.
        Manager::created = 0;
        SceneManager::RegisterScene("First", [](Scene& s) {
            s.CreateGameObject("Manager")->AddComponent<Manager>();
            s.CreateGameObject("FirstThing");
        });
        SceneManager::RegisterScene("Second", [](Scene& s) {
            s.CreateGameObject("Manager")->AddComponent<Manager>();
            s.CreateGameObject("SecondThing");
        });
        SceneManager::RegisterScene("Overlay", [](Scene& s) { s.CreateGameObject("OverlayThing"); });
        // Three empty loading steps ahead of the builder give a background load some intermediate
        // progress to report.
        SceneManager::RegisterScene("Slow", SceneDefinition{{[] {}, [] {}, [] {}}, [](Scene& s) { s.CreateGameObject("SlowThing"); }});
    }
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (Scene* s : engine().scenes().loadedScenes()) names.push_back(s->name());
        return names;
    }
};

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsTheOneManager) {
    SceneManager& sm = engine().scenes();
    sm.LoadScene("First");
    Step();
    Manager* first = Manager::instance;
    ASSERT_NE(first, nullptr);
    sm.LoadScene("Second");
    // The second Manager is removed by deferred destruction, so the test lets an extra frame pass
    // before looking at the scene.
    Step(2);
    EXPECT_EQ(Manager::instance, first) << "the second copy destroyed itself at creation";
    EXPECT_EQ(Manager::created, 1);
    EXPECT_EQ(sm.activeSceneName(), "Second");
    EXPECT_EQ(sm.activeScene()->Find("FirstThing"), nullptr);
    EXPECT_EQ(sm.activeScene()->Find("Manager"), nullptr);
    // The first Manager lives in the persistent scene, which a single load does not replace; that
    // is why it outlasts "First".
    EXPECT_NE(sm.persistentScene().Find("Manager"), nullptr);
    EXPECT_THAT(LoadedNames(), ElementsAre("Second"));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveScene) {
    SceneManager& sm = engine().scenes();
    sm.LoadScene("First");
    Step();
    sm.LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(sm.activeSceneName(), "First");
    EXPECT_THAT(LoadedNames(), ElementsAre("First", "Overlay"));
    EXPECT_TRUE(sm.IsLoaded("Overlay"));
    sm.UnloadScene("Overlay");
    Step();
    EXPECT_THAT(LoadedNames(), ElementsAre("First"));
}

TEST_F(Scenes, LoadedNotificationNamesTheSceneAndMode) {
    std::vector<std::string> seen;
    engine().scenes().OnSceneLoaded.Add([&](Scene& s, LoadSceneMode mode) {
        seen.push_back(s.name() + (mode == LoadSceneMode::Additive ? "+" : ""));
        EXPECT_NE(s.Find(s.name() + "Thing"), nullptr) << "the scene's objects exist when it is announced";
    });
    engine().scenes().LoadScene("First");
    engine().scenes().LoadScene("Overlay", LoadSceneMode::Additive);
    // Both requests are carried out in this one frame, in the order they were made.
    Step();
    EXPECT_THAT(seen, ElementsAre("First", "Overlay+"));
}

TEST_F(Scenes, BackgroundLoadReportsProgressAndWaitsForActivation) {
    auto op = engine().scenes().LoadSceneAsync("Slow");
    ASSERT_TRUE(op);
    // With activation held back, progress climbs to 0.9 and stops there, and the operation stays
    // unfinished however many frames pass. Allowing activation lets the next Step build the scene
    // and report 1.0.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.front(), 0.9f);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Slow");
}

TEST_F(Scenes, UnknownSceneIsLoggedAndIgnored) {
    LogCapture capture;
    engine().scenes().LoadScene("Nowhere");
    // The background form also returns null, so callers have to check the operation before using
    // it.
    EXPECT_EQ(engine().scenes().LoadSceneAsync("Nowhere"), nullptr);
    Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(Scenes, RefsToObjectsOfAnUnloadedSceneReadNull) {
    engine().scenes().LoadScene("First");
    Step();
    Ref<GameObject> thing = engine().scenes().activeScene()->Find("FirstThing");
    ASSERT_TRUE(thing);
    engine().scenes().LoadScene("Overlay");
    Step();
    // The Ref notices by itself that its object went away with the scene; a raw pointer would
    // dangle here.
    EXPECT_FALSE(thing);
}

}  // namespace
}  // namespace zk::testing
