/*
 * Pins down when the engine calls component hooks and how objects behave as they are created,
 * switched off, moved in the hierarchy and destroyed. Most tests attach Probe components that
 * append "name:Hook" to a shared journal, advance whole frames with Step, and compare the journal
 * with the expected order. Destruction and Start are deferred, so a test has to step before their
 * effects can be seen.
 */
#include "tests/support/EngineTest.h"
#include "tests/support/Probe.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

namespace zk::testing {
namespace {

using ::testing::ElementsAre;

class Lifecycle : public EngineTest {
protected:
    // Probes get a pointer to this one list, so calls on different objects appear in the order in
    // which they really happened.
    std::vector<std::string> journal;
};

TEST_F(Lifecycle, HooksRunInOrderFromCreationToDestruction) {
    GameObject* obj = Create("A");
    Probe* probe = obj->AddComponent<Probe>(&journal, "a");
    // Update and LateUpdate are journalled only with this set, which keeps the journals of the
    // other tests short.
    probe->logUpdates = true;
    Step();
    // This only marks the object. It is still a root until the following Step, which removes it
    // without another Update.
    GameObject::Destroy(obj);
    EXPECT_EQ(obj->scene()->roots().size(), 1u) << "destruction waits for the end of the frame";
    Step();
    // An object marked for destruction is no longer updated on its last frame.
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    GameObject* obj = Create("A");
    // Switched off before the component is added, so even Awake is held back until the first
    // activation.
    obj->SetActive(false);
    obj->AddComponent<Probe>(&journal, "a");
    Step();
    EXPECT_TRUE(journal.empty());
    obj->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("a:Awake", "a:OnEnable", "a:Start"));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingEnablesThem) {
    GameObject* parent = Create("P");
    GameObject* child = parent->AddChild("C");
    child->AddComponent<Probe>(&journal, "c");
    Step();
    journal.clear();
    parent->SetActive(false);
    // The child's own flag stays true while the parent hides it. That is how reactivating the
    // parent knows to bring the child back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    Step();
    EXPECT_THAT(journal, ElementsAre("c:OnDisable", "c:OnEnable")) << "Start runs only once";
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdate) {
    Probe* probe = Create("A")->AddComponent<Probe>(&journal, "a");
    Step();
    probe->SetEnabled(false);
    Step(3);
    // The single update comes from the Step before the component was disabled; the three frames
    // after it add none.
    EXPECT_EQ(probe->updates, 1);
    probe->SetEnabled(true);
    Step();
    EXPECT_EQ(probe->updates, 2);
}

TEST_F(Lifecycle, TemplateComponentsAllExistBeforeAnyAwake) {
    struct NeedsSibling : Component {
        bool sawSibling = false;
        // The child is added after this component in the template, so it can be seen here only if
        // Awake waits until the whole template function has run.
        void Awake() override { sawSibling = gameObject().GetChild(0) && gameObject().GetChild(0)->GetComponent<Probe>(); }
    };
    NeedsSibling* first = nullptr;
    Prefab prefab = [&](GameObject& root) {
        first = root.AddComponent<NeedsSibling>();
        root.AddChild("child")->AddComponent<Probe>(&journal, "child");
    };
    GameObject* parent = Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* made = Instantiate(prefab, "Made", parent);
    EXPECT_TRUE(first->sawSibling);
    EXPECT_EQ(made->parent(), parent);
    // The template sets no position, so the new object sits at its parent's origin, x = 10.
    EXPECT_FLOAT_EQ(made->transform().position().x, 10.0f);
}

TEST_F(Lifecycle, InstantiateCanKeepWorldPlacement) {
    GameObject* parent = Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    // The last argument keeps the position set by the template as a world position. World x stays
    // 1, so under a parent at x = 10 the local x becomes 1 - 10 = -9.
    GameObject* made = Instantiate([](GameObject& root) { root.transform().SetLocalPosition({1, 2, 3}); }, "Made", parent, true);
    EXPECT_FLOAT_EQ(made->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(made->transform().localPosition().x, -9.0f);
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = Create("P");
    parent->AddComponent<Probe>(&journal, "p");
    parent->AddChild("C")->AddComponent<Probe>(&journal, "c");
    Ref<GameObject> childRef = parent->GetChild(0);
    Step();
    journal.clear();
    GameObject::Destroy(parent);
    Step();
    EXPECT_FALSE(childRef);
    // Disabling runs from the parent down, destroying from the children up, so a parent's
    // OnDestroy comes after those of its children.
    EXPECT_THAT(journal, ElementsAre("p:OnDisable", "c:OnDisable", "c:OnDestroy", "p:OnDestroy"));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    GameObject* obj = Create("A");
    Probe* probe = obj->AddComponent<Probe>(&journal, "a");
    Ref<Probe> ref = probe;
    Step();
    GameObject::Destroy(probe);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj->components().size(), 0u);
    EXPECT_EQ(engine().componentCount(), 0u);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override {
            // The flag keeps this to one new component; without it each frame would add another
            // and the journal would keep growing.
            if (!spawned) gameObject().AddComponent<Probe>(journal, "late");
            spawned = true;
        }
        bool spawned = false;
    };
    Spawner* spawner = Create("A")->AddComponent<Spawner>();
    spawner->journal = &journal;
    Step();
    EXPECT_THAT(journal, ElementsAre("late:Awake", "late:OnEnable"));
    Step();
    EXPECT_THAT(journal, ElementsAre("late:Awake", "late:OnEnable", "late:Start"));
}

TEST_F(Lifecycle, AStartThatMakesManyComponentsLetsTheOthersWaitingStartToo) {
    // Enough new components to make the engine take more room for its lists while the starts are under way.
    struct Part : Component {};
    struct Builder : Component {
        void Start() override {
            // Growing a list can move its storage, so code that walks the waiting components must
            // not keep an iterator or pointer into the list across a call to Start. Here that
            // would lose or corrupt some of the 64 waiting probes.
            for (int i = 0; i < 4096; ++i) gameObject().AddChild("Part")->AddComponent<Part>();
        }
    };
    Create("Builder")->AddComponent<Builder>();
    for (int i = 0; i < 64; ++i) Create("Waiting")->AddComponent<Probe>(&journal, "w");
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "w:Start"), 64);
}

TEST_F(Lifecycle, ChangesMadeDuringAnUpdatePassApplyToTheRestOfThatPass) {
    // One component toggles or destroys others; those after it in creation order see the change in the
    // same pass, those before it only from the next frame.
    struct Switcher : Component {
        std::function<void()> act;
        bool done = false;
        // The action runs at most once per arming. The first Step finds no action but still sets
        // done, so the test must clear done when it installs the action.
        void Update() override {
            if (!done && act) act();
            done = true;
        }
    };
    struct Case {
        const char* name;
        // Counts the three objects N0 to N2, of which the switcher is N1. The probes vector leaves
        // the switcher out, so index 2 maps to its second entry.
        int targetIndex;  // 0 before the switcher, 2 after it
        std::function<void(Probe*)> change;
        // Updates the target gets in the very frame in which the change is made.
        int updatesOnFirstFrame;
    };
    const Case cases[] = {
        {"re-enabled later in order", 2, [](Probe* p) { p->SetEnabled(true); }, 1},
        {"re-enabled earlier in order", 0, [](Probe* p) { p->SetEnabled(true); }, 0},
        {"disabled later in order", 2, [](Probe* p) { p->SetEnabled(false); }, 0},
        {"object deactivated later in order", 2, [](Probe* p) { p->gameObject().SetActive(false); }, 0},
        {"destroyed later in order", 2, [](Probe* p) { GameObject::Destroy(&p->gameObject()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Updates are counted in the journal: a destroyed probe cannot be asked afterwards.
        journal.clear();
        std::vector<Ref<GameObject>> objects;
        std::vector<Probe*> probes;
        Switcher* switcher = nullptr;
        for (int i = 0; i < 3; ++i) {
            GameObject* obj = Create("N" + std::to_string(i));
            objects.emplace_back(obj);
            if (i == 1) {
                switcher = obj->AddComponent<Switcher>();
            } else {
                probes.push_back(obj->AddComponent<Probe>(&journal, i == 0 ? "before" : "after"));
                probes.back()->logUpdates = true;
            }
        }
        Probe* target = probes[c.targetIndex == 0 ? 0 : 1];
        const std::string updated = std::string(c.targetIndex == 0 ? "before" : "after") + ":Update";
        auto updates = [&] { return static_cast<int>(std::count(journal.begin(), journal.end(), updated)); };
        // Decided by the row's name, so a row that switches its target on must have a name
        // starting with "re-enabled".
        const bool enabling = std::string(c.name).find("re-enabled") == 0;
        Step();
        // The target has to be off before the switcher can turn it on. No frame runs in between,
        // so the count taken next is still the one from the first Step.
        if (enabling) target->SetEnabled(false);
        const int before = updates();
        switcher->done = false;
        switcher->act = [&] { c.change(target); };
        Step();
        EXPECT_EQ(updates() - before, c.updatesOnFirstFrame);
        if (enabling) {
            Step();
            // For the probe before the switcher the counts run 1, 1, 2: nothing in the frame of
            // the change, since its turn had passed, and one update in the next.
            EXPECT_EQ(updates() - before, c.updatesOnFirstFrame + 1) << "and every frame after";
        }
        // Clears the scene for the next row. The Ref reads null for an object the row itself
        // destroyed, so that one is skipped, and the Step carries out the deferred destruction.
        for (auto& object : objects)
            if (GameObject* o = object.get()) GameObject::Destroy(o);
        Step();
    }
}

TEST_F(Lifecycle, PauseResumeAndQuitReachEveryComponent) {
    Create("A")->AddComponent<Probe>(&journal, "a");
    Step();
    journal.clear();
    engine().SetPaused(true);
    engine().SetPaused(false);
    // Shutdown disables and destroys the components itself, without a further Step.
    engine().Shutdown();
    EXPECT_THAT(journal, ElementsAre("a:Pause", "a:Resume", "a:Quit", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(Lifecycle, ReparentingKeepsWorldPoseAndMirrorsWithNegativeScale) {
    GameObject* a = Create("A");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetLocalScale({-1, 1, 1});
    GameObject* b = Create("B");
    b->transform().SetPosition({2, 0, 0});
    b->SetParent(a);
    // The parent is at x = 1 with x scale -1, so world x = 2 becomes (2 - 1) / -1 = -1 locally. In
    // the other direction below, local 1 gives 1 + (-1 * 1) = 0.
    EXPECT_NEAR(b->transform().localPosition().x, -1.0f, 1e-5f) << "mirrored parent flips the local x";
    EXPECT_NEAR(b->transform().position().x, 2.0f, 1e-5f);
    b->transform().SetLocalPosition({1, 0, 0});
    EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-5f);
}

TEST_F(Lifecycle, EulerAnglesRoundTripInDegrees) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {0, 0, 45}, {10, 20, 30}, {350, 10, 200}};
    for (const Vec3& e : cases) {
        Transform& t = Create("T")->transform();
        t.SetLocalEulerAngles(e);
        const Quat again = QuatFromEuler(t.localEulerAngles());
        // The rotations are compared rather than the angles, because different angles can describe
        // the same rotation. A quaternion and its negative also do, hence the absolute value of
        // the dot product.
        EXPECT_NEAR(std::fabs(glm::dot(again, t.localRotation())), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST_F(Lifecycle, FindsByPathAndRefusesCycles) {
    GameObject* root = Create("Root");
    GameObject* panel = root->AddChild("Panel");
    GameObject* title = panel->AddChild("Title");
    EXPECT_EQ(root->Find("Panel/Title"), title);
    // A search from the scene starts with the name of a root, while one from an object starts
    // below that object.
    EXPECT_EQ(scene().Find("Root/Panel/Title"), title);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    // Title is a descendant of Root, so this would close a loop. The call must leave Root where it
    // was, without a parent.
    root->SetParent(title);
    EXPECT_EQ(root->parent(), nullptr);
}

}  // namespace
}  // namespace zk::testing
