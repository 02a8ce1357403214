#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zk {
namespace {

using json = nlohmann::json;

/// Records what the states it sits on heard.
struct StateProbe : StateBehaviour {
    static inline std::vector<std::string> heard;
    void OnStateEnter(Animator&, int layer) override { heard.push_back("enter " + std::to_string(layer)); }
    void OnStateExit(Animator&, int) override { heard.push_back("exit"); }
};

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
        StateBehaviour::Register("StateProbe", [] { return std::make_unique<StateProbe>(); });
        StateProbe::heard.clear();
        std::vector<std::string> errors;
        library.Read(json::parse(CONTENT), "test", errors);
        library.Build(errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        root = Create("Model");
        head = root->AddChild("Body")->AddChild("head");
        head->transform().SetLocalPosition(Vec3(0, 2, 0));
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
    animator->Evaluate(0.25f);
    EXPECT_NEAR(head->transform().localPosition().y, 2.5f, 1e-4f);
    animator->Evaluate(0.25f);
    EXPECT_NEAR(head->transform().localPosition().y, 3.0f, 1e-4f);
    animator->Evaluate(0.5f);
    EXPECT_NEAR(head->transform().localPosition().y, 2.0f, 1e-4f);
}

TEST_F(AnimatorTest, ATransitionWaitsForEveryConditionAndItsBehaviourHearsEnterAndExit) {
    animator->SetBool("Go", true);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    animator->SetInteger("Index", 2);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(0), "Nod");
    EXPECT_EQ(StateProbe::heard, std::vector<std::string>{"enter 0"});

    animator->SetBool("Go", false);
    animator->Evaluate(0.4f);
    EXPECT_EQ(animator->CurrentStateName(0), "Nod") << "exit time not reached";
    animator->Evaluate(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Evaluate(0.25f);
    // Half way through the blend: half of the nod's end pose is left.
    EXPECT_NEAR(head->transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(StateProbe::heard.size(), 1u);
    animator->Evaluate(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    EXPECT_EQ(StateProbe::heard, (std::vector<std::string>{"enter 0", "exit"}));
}

TEST_F(AnimatorTest, PlayLeavesTheStateAtOnceAndAnUnknownStateChangesNothing) {
    const uint64_t before = Animator::stateChanges();
    animator->Play("Nod");
    EXPECT_EQ(animator->CurrentStateName(0), "Nod");
    animator->Play("Idle");
    EXPECT_EQ(StateProbe::heard, (std::vector<std::string>{"enter 0", "exit"}));
    animator->Play("Nowhere");
    EXPECT_EQ(animator->CurrentStateName(0), "Idle");
    EXPECT_EQ(Animator::stateChanges() - before, 2u);
    EXPECT_TRUE(animator->HasState(0, "Hide"));
    EXPECT_FALSE(animator->HasState(0, "Nowhere"));
    EXPECT_FALSE(animator->HasState(1, "Idle"));
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionItLetsThroughAndVisibilityKeysHideThePart) {
    EXPECT_EQ(animator->GetInteger("Index"), -1);
    animator->SetTrigger("Poke");
    animator->Evaluate(0.05f);
    EXPECT_EQ(animator->CurrentStateName(0), "Hide");
    EXPECT_FALSE(animator->GetBool("Poke"));
    EXPECT_TRUE(head->GetComponent<MeshRenderer>()->enabled());
    animator->Evaluate(0.1f);
    EXPECT_FALSE(head->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(AnimatorTest, AnExtendingControllerKeepsTheGraphAndSwapsClips) {
    const AnimatorController* child = library.FindController("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->layers[0].states[static_cast<size_t>(child->layers[0].FindState("Idle"))].clip, library.FindClip("still"));
    EXPECT_EQ(child->layers[0].transitions.size(), 3u);
    animator->SetController(child);
    animator->Evaluate(0.5f);
    EXPECT_NEAR(head->transform().localPosition().y, 2.0f, 1e-4f);
}

TEST(AnimationLibrary, DamagedEntriesAreReportedAndLeftOut) {
    AnimationLibrary library;
    std::vector<std::string> errors;
    library.Read(json::parse(R"({
      "clips": {"good": {"parts": {}}, "backwards": {"parts": {"a": {"position": [[1, 0], [0, 1]]}}}, "noParts": {"length": 2},
                "badEase": {"parts": {"a": {"scale": [[0, 1, "Wobbly"]]}}}},
      "animators": {"missingClip": {"layers": [{"states": {"A": {"clip": "nope"}}}]},
                    "badCondition": {"parameters": {"X": "int"}, "layers": [{"states": {"A": {}}, "transitions": [{"from": "A", "to": "A", "when": ["Y > 1"]}]}]},
                    "loop1": {"extends": "loop2"}, "loop2": {"extends": "loop1"},
                    "fine": {"parameters": {"X": "bool"}, "layers": [{"states": {"A": {"clip": "good"}}}]}}
    })"), "file.json", errors);
    library.Build(errors);
    EXPECT_NE(library.FindClip("good"), nullptr);
    EXPECT_EQ(library.FindClip("backwards"), nullptr);
    EXPECT_EQ(library.FindClip("noParts"), nullptr);
    EXPECT_EQ(library.FindClip("badEase"), nullptr);
    EXPECT_EQ(library.FindController("missingClip"), nullptr);
    EXPECT_EQ(library.FindController("badCondition"), nullptr);
    EXPECT_EQ(library.FindController("loop1"), nullptr);
    EXPECT_NE(library.FindController("fine"), nullptr);
    EXPECT_GE(errors.size(), 6u);
    for (const std::string& e : errors) EXPECT_EQ(e.rfind("file.json: ", 0), 0u) << e;
}

}  // namespace
}  // namespace zk
