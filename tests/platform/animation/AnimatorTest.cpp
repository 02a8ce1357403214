/*
 * Tests the animation library, which turns JSON into clips and controllers, and the animator that
 * plays them on a tree of objects. Read or ReadText takes in a document, Build follows once the
 * reading is done, and FindClip and FindController hand out the results, or null for an entry that
 * was rejected. The animator tests share one small content document and advance time by hand
 * through Evaluate, so poses can be worked out exactly. The library tests feed in damaged
 * documents and check that errors name the place at fault while sound entries survive.
 */
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace zk {
namespace {

using json = nlohmann::json;

/// Records what the states it sits on heard.
struct StateProbe : StateBehaviour {
    // Static because the library creates the probes through a factory and the tests hold no
    // pointer to them. SetUp clears it, as it would otherwise carry entries from one test to the
    // next.
    static inline std::vector<std::string> heard;
    void OnStateEnter(Animator&, int layer) override { heard.push_back("enter " + std::to_string(layer)); }
    void OnStateExit(Animator&, int) override { heard.push_back("exit"); }
};

// The figures here are what the tests compute with. "bob" lifts the head by 1 at 0.5 s and brings
// it back at 1 s; "nod" doubles its scale over 0.5 s; "hide" turns it invisible at 0.1 s; "still"
// moves nothing. Idle goes to Nod when both conditions hold, Nod returns at the end of its clip
// over a 0.5 s blend, and the Poke trigger leads to Hide from any state.
const char* CONTENT = R"({
  "clips": {
    "bob": {"length": 1.0, "loop": true, "parts": {"head": {"position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 0, 0]]]}}},
    "nod": {"length": 0.5, "parts": {"head": {"rotation": [[0, 0], [0.5, [90, 0, 0], "OutQuad"]], "scale": [[0, 1], [0.5, 2]]}}},
    "hide": {"length": 0.2, "parts": {"head": {"visible": [[0, true], [0.1, false]]}}},
    "still": {"length": 1.0, "parts": {}}
  },
  "animators": {
    "base": {
      "parameters": {"Go": "bool", "Index": {"type": "int", "default": -1}, "Poke": "trigger"},
      "layers": [{"name": "Base", "default": "Idle", "states": {
          "Idle": {"clip": "bob"}, "Nod": {"clip": "nod", "behaviours": ["StateProbe"]}, "Hide": {"clip": "hide"}},
        "transitions": [
          {"from": "Idle", "to": "Nod", "when": ["Go", "Index == 2"], "blend": 0},
          {"from": "Nod", "to": "Idle", "exitTime": 1, "blend": 0.5},
          {"from": "Any", "to": "Hide", "when": ["Poke"], "blend": 0}]}]
    },
    "child": {"extends": "base", "clips": {"Idle": "still"}}
  }
})";

class AnimatorTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The content refers to the behaviour by this string, so the factory is registered under
        // the same name before the content is read.
        StateBehaviour::Register("StateProbe", [] { return std::make_unique<StateProbe>(); });
        StateProbe::heard.clear();
        std::vector<std::string> errors;
        library.Read(json::parse(CONTENT), "test", errors);
        library.Build(errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        root = Create("Model");
        // The clips address the part as "head" although it sits one level deeper, under "Body", so
        // the lookup has to reach past direct children.
        head = root->AddChild("Body")->AddChild("head");
        // A rest height other than zero shows whether clip positions are added to the rest pose or
        // replace it.
        head->transform().SetLocalPosition(Vec3(0, 2, 0));
        // The "visible" keys act on this renderer's enabled flag.
        head->AddComponent<MeshRenderer>();
        animator = root->AddComponent<Animator>();
        animator->SetController(library.FindController("base"));
    }

    AnimationLibrary library;
    GameObject* root = nullptr;
    GameObject* head = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ClipsMoveThePartFromItsRestPose) {
    // Evaluate takes elapsed time, not an absolute position. After 0.25 s the clip is half way to
    // its peak, giving 2 + 0.5; after 0.5 s it gives 2 + 1; after a whole second the offset is
    // back to 0.
    animator->Evaluate(0.25f);
    EXPECT_NEAR(head->transform().localPosition().y, 2.5f, 1e-4f);
    animator->Evaluate(0.25f);
    EXPECT_NEAR(head->transform().localPosition().y, 3.0f, 1e-4f);
    animator->Evaluate(0.5f);
    EXPECT_NEAR(head->transform().localPosition().y, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, ATransitionWaitsForEveryConditionAndItsBehaviourHearsEnterAndExit) {
    animator->SetBool("Go", true);
    // Go is set but Index still has its default of -1, so only one of the two conditions holds and
    // Idle stays.
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    animator->SetInteger("Index", 2);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(0), "Nod");
    // The transition has a blend of 0, so the new state is current, and its behaviour told, within
    // the same Evaluate.
    EXPECT_EQ(StateProbe::heard, std::vector<std::string>{"enter 0"});

    // Index is still 2, so if Go stayed on, the way from Idle to Nod would be open again after the
    // return.
    animator->SetBool("Go", false);
    // The clip lasts 0.5 s and exitTime 1 means its full length. At 0.4 s it has played 0.8 of it,
    // and the next 0.1 s reaches the end and starts the blend.
    animator->Evaluate(0.4f);
    EXPECT_EQ(animator->CurrentStateName(0), "Nod") << "exit time not reached";
    animator->Evaluate(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Evaluate(0.25f);
    // Half way through the blend: half of the nod's end pose is left.
    EXPECT_NEAR(head->transform().localScale().x, 1.5f, 1e-3f);
    // Nod has not been told of its exit yet: that comes when the blend is complete, not when it
    // starts.
    EXPECT_EQ(StateProbe::heard.size(), 1u);
    animator->Evaluate(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(StateProbe::heard, (std::vector<std::string>{"enter 0", "exit"}));
}

TEST_F(AnimatorTest, PlayLeavesTheStateAtOnceAndAnUnknownStateChangesNothing) {
    // The counter is static and may already have counted other changes, so the test compares the
    // difference.
    const uint64_t before = Animator::stateChanges();
    animator->Play("Nod");
    EXPECT_EQ(animator->CurrentStateName(0), "Nod");
    animator->Play("Idle");
    // Both calls took effect without an Evaluate in between, and Nod heard its enter and its exit.
    EXPECT_EQ(StateProbe::heard, (std::vector<std::string>{"enter 0", "exit"}));
    animator->Play("Nowhere");
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    // Two changes, to Nod and back to Idle. The unknown name is not counted.
    EXPECT_EQ(Animator::stateChanges() - before, 2u);
    EXPECT_TRUE(animator->HasState(0, "Hide"));
    EXPECT_FALSE(animator->HasState(0, "Nowhere"));
    // The controller has a single layer, so asking about layer 1 answers false even for a state
    // name that exists.
    EXPECT_FALSE(animator->HasState(1, "Idle"));
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionItLetsThroughAndVisibilityKeysHideThePart) {
    EXPECT_EQ(animator->GetInteger("Index"), -1);
    animator->SetTrigger("Poke");
    animator->Evaluate(0.05f);
    EXPECT_EQ(animator->CurrentStateName(0), "Hide");
    // A trigger is read like a bool. It is off again because the transition to Hide consumed it,
    // so it cannot fire a second time.
    EXPECT_FALSE(animator->GetBool("Poke"));
    // Hide has not reached its key at 0.1 s yet, so the part still shows. The next 0.1 s carries
    // it past that key.
    EXPECT_TRUE(head->GetComponent<MeshRenderer>()->enabled());
    animator->Evaluate(0.1f);
    EXPECT_FALSE(head->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(AnimatorTest, AnExtendingControllerKeepsTheGraphAndSwapsClips) {
    const AnimatorController* child = library.FindController("child");
    ASSERT_NE(child, nullptr);
    // Compares clip pointers: the child's Idle state must refer to the library's own "still" clip.
    EXPECT_EQ(child->layers[0].states[static_cast<size_t>(child->layers[0].FindState("Idle"))].clip, library.FindClip("still"));
    // The child lists no transitions itself; these three come from the base.
    EXPECT_EQ(child->layers[0].transitions.size(), 3u);
    animator->SetController(child);
    animator->Evaluate(0.5f);
    // With "bob" the head would stand at 3 after half a second. Staying at the rest height of 2
    // proves that the swapped clip is playing.
    EXPECT_NEAR(head->transform().localPosition().y, 2.0f, 1e-4f);
}

TEST(AnimationLibrary, DamagedEntriesAreReportedAndLeftOut) {
    AnimationLibrary library;
    std::vector<std::string> errors;
    // The damaged clips have key times running backwards, no parts, and an unknown ease. The
    // damaged animators name a clip that does not exist, test a parameter that was not declared,
    // and extend each other in a circle. "good" and "fine" must come through.
    library.Read(json::parse(R"({
      "clips": {"good": {"parts": {}}, "backwards": {"parts": {"a": {"position": [[1, 0], [0, 1]]}}}, "noParts": {"length": 2},
                "badEase": {"parts": {"a": {"scale": [[0, 1, "Wobbly"]]}}}},
      "animators": {"missingClip": {"layers": [{"states": {"A": {"clip": "nope"}}}]},
                    "badCondition": {"parameters": {"X": "int"}, "layers": [{"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": ["Y > 1"]}]}]},
                    "loop1": {"extends": "loop2"}, "loop2": {"extends": "loop1"},
                    "fine": {"parameters": {"X": "bool"}, "layers": [{"states": {"A": {"clip": "good"}}}]}}
    })"),
                 "file.json", errors);
    library.Build(errors);
    EXPECT_NE(library.FindClip("good"), nullptr);
    EXPECT_EQ(library.FindClip("backwards"), nullptr);
    EXPECT_EQ(library.FindClip("noParts"), nullptr);
    EXPECT_EQ(library.FindClip("badEase"), nullptr);
    EXPECT_EQ(library.FindController("missingClip"), nullptr);
    EXPECT_EQ(library.FindController("badCondition"), nullptr);
    EXPECT_EQ(library.FindController("loop1"), nullptr);
    EXPECT_NE(library.FindController("fine"), nullptr);
    // Three clips, the missing clip, the bad condition and the circle make six. The circle may be
    // reported for one or both of its members, so this is a lower bound.
    EXPECT_GE(errors.size(), 6u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    for (const std::string& e : errors) EXPECT_EQ(e.rfind("file.json: ", 0), 0u) << e;
}

// Each case adds one damaged entry named "bad" beside a good clip and a good animator: the damaged entry alone
// is left out, and a line names the file and the entry at fault.
TEST(AnimationLibrary, NumbersOutOfRangeAndEntriesOfTheWrongKindAreReportedWithTheirEntryAndLeftOut) {
    // Wraps the given JSON text as the single layer of an animator named "bad" that has an int
    // parameter X. The text goes in as it is, so a case can also pass something that is no object,
    // such as 3.
    const auto animator = [](const std::string& layer) {
        return R"({"animators": {"bad": {"parameters": {"X": "int"}, "layers": [)" + layer + "]}}}";
    };
    std::string manyKeys = "[0, 1]";
    // With the first key this makes 10001 keys, a track the library must refuse as a whole, hence
    // an entry path without a key index.
    for (int i = 0; i < 10000; ++i) manyKeys += ", [1, 1]";
    // A patch to the sound document and the path that the error must name.
    const struct {
        std::string text;
        std::string entry;
    } cases[] = {
        {R"({"clips": {"bad": {"length": 1e308, "parts": {}}}})", "clips.bad.length"},
        {R"({"clips": {"bad": {"length": 0, "parts": {}}}})", "clips.bad.length"},
        {R"({"clips": {"bad": {"loop": "yes", "parts": {}}}})", "clips.bad.loop"},
        {R"({"clips": {"bad": {"ease": 3, "parts": {}}}})", "clips.bad.ease"},
        {R"({"clips": {"bad": "bob"}})", "clips.bad"},
        {R"({"clips": {"bad": {"parts": [1]}}})", "clips.bad.parts"},
        {R"({"clips": {"bad": {"parts": {"a": 4}}}})", "clips.bad.parts.a"},
        {R"({"clips": {"bad": {"parts": {"a": {"position": [[0, [0, 20000, 0]]]}}}}})", "clips.bad.parts.a.position[0][1]"},
        {R"({"clips": {"bad": {"parts": {"a": {"scale": [[0, 1], [4000, 2]]}}}}})", "clips.bad.parts.a.scale[1][0]"},
        {R"({"clips": {"bad": {"parts": {"a": {"rotation": [[0, [1, 2]]]}}}}})", "clips.bad.parts.a.rotation[0][1]"},
        {R"({"clips": {"bad": {"parts": {"a": {"rotation": [5]}}}}})", "clips.bad.parts.a.rotation[0]"},
        {R"({"clips": {"bad": {"parts": {"a": {"position": {"x": 1}}}}}})", "clips.bad.parts.a.position"},
        {R"({"clips": {"bad": {"parts": {"a": {"visible": [[0, "no"]]}}}}})", "clips.bad.parts.a.visible[0][1]"},
        {R"({"clips": {"bad": {"parts": {"a": {"material": [[0, 3]]}}}}})", "clips.bad.parts.a.material[0][1]"},
        {R"({"clips": {"bad": {"parts": {"a": {"scale": [)" + manyKeys + "]}}}}}", "clips.bad.parts.a.scale"},
        {R"({"animators": {"bad": 7}})", "animators.bad"},
        {R"({"animators": {"bad": {"extends": 7, "layers": [{"states": {"A": {}}}]}}})", "animators.bad.extends"},
        {R"({"animators": {"bad": {"layers": {"states": {"A": {}}}}}})", "animators.bad.layers"},
        {R"({"animators": {"bad": {"parameters": {"X": 5}, "layers": [{"states": {"A": {}}}]}}})", "animators.bad.parameters.X"},
        {R"({"animators": {"bad": {"parameters": {"X": {"type": "int", "default": 1e12}}, "layers": [{"states": {"A": {}}}]}}})",
         "animators.bad.parameters.X.default"},
        {R"({"animators": {"bad": {"layers": [{"states": {"A": {}}}], "clips": {"A": "nope"}}}})", "animators.bad.clips.A"},
        {animator(R"({"weight": 2, "states": {"A": {}}})"), "animators.bad.layers[0].weight"},
        {animator(R"({"name": 1, "states": {"A": {}}})"), "animators.bad.layers[0].name"},
        {animator(R"({})"), "animators.bad.layers[0].states"},
        {animator(R"(3)"), "animators.bad.layers[0]"},
        {animator(R"({"states": {"A": {"speed": "fast"}}})"), "animators.bad.layers[0].states.A.speed"},
        {animator(R"({"states": {"A": {"behaviours": [1]}}})"), "animators.bad.layers[0].states.A.behaviours[0]"},
        {animator(R"({"states": {"A": {"clip": ["good"]}}})"), "animators.bad.layers[0].states.A.clip"},
        {animator(R"({"states": {"A": {}}, "default": "B"})"), "animators.bad.layers[0].default"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "blend": -1}]})"),
         "animators.bad.layers[0].transitions[0].blend"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "exitTime": "end"}]})"),
         "animators.bad.layers[0].transitions[0].exitTime"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "B", "to": "A"}]})"),
         "animators.bad.layers[0].transitions[0].from"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "A"}]})"), "animators.bad.layers[0].transitions[0].to"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": ["X == 99999999999"]}]})"),
         "animators.bad.layers[0].transitions[0].when[0]"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": ["X >= 1"]}]})"),
         "animators.bad.layers[0].transitions[0].when[0]"},
        {animator(R"({"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": [true]}]})"),
         "animators.bad.layers[0].transitions[0].when[0]"},
    };
    for (const auto& c : cases) {
        json doc = json::parse(R"({"clips": {"good": {"parts": {"a": {"scale": [[0, 1], [1, 2]]}}}},
                                   "animators": {"fine": {"layers": [{"states": {"A": {"clip": "good"}}}]}}})");
        // A merge patch joins objects member by member, so "bad" is added beside "good" or "fine"
        // instead of replacing the whole section.
        doc.merge_patch(json::parse(c.text));
        AnimationLibrary library;
        std::vector<std::string> errors;
        library.Read(doc, "file.json", errors);
        library.Build(errors);
        // Both kinds are looked up whichever one the case damages; the other lookup is null
        // because no such entry exists.
        EXPECT_EQ(library.FindClip("bad"), nullptr) << c.entry;
        EXPECT_EQ(library.FindController("bad"), nullptr) << c.entry;
        EXPECT_NE(library.FindClip("good"), nullptr) << c.entry;
        EXPECT_NE(library.FindController("fine"), nullptr) << c.entry;
        // The closing colon demands the exact path: an error for "clips.bad.length" does not
        // satisfy a case that expects "clips.bad".
        const std::string where = "file.json: " + c.entry + ": ";
        // Some line has to match, not necessarily the first, so further errors caused by the same
        // damage are allowed.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.rfind(where, 0) == 0; }))
            << c.entry << (errors.empty() ? std::string(": nothing recorded") : ": " + errors.front());
    }
}

TEST(AnimationLibrary, ATextThatIsNoJsonObjectIsReportedWithItsFile) {
    // An empty text, an object cut short, valid JSON that is a list, and an incomplete word. The
    // list shows that parsing alone is not enough: the top level must be an object.
    for (const char* text : {"", "{\"clips\": ", "[1, 2]", "nul"}) {
        AnimationLibrary library;
        std::vector<std::string> errors;
        EXPECT_FALSE(library.ReadText(text, "file.json", errors)) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0].rfind("file.json: expected ", 0), 0u) << errors[0];
    }
    AnimationLibrary library;
    std::vector<std::string> errors;
    EXPECT_TRUE(library.ReadText(R"({"clips": {"still": {"parts": {}}}})", "file.json", errors));
    EXPECT_TRUE(errors.empty());
    // Build was not called here, so a clip can be found as soon as it has been read.
    EXPECT_NE(library.FindClip("still"), nullptr);
}

}  // namespace
}  // namespace zk
