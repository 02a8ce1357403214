/*
 * Checks what CharacterRig builds and changes when it gets a model, a skin, an accessory or a
 * screen effect. The looks come from a small JSON text, so the expected counts, widths and colours
 * can be read from that text. The fixture parses it and installs it as the shared CharacterLooks;
 * a test then instantiates a model, puts skins or accessories on its rig and reads the rig's
 * public fields back. Where old effects or parts must disappear, a Step runs before the children
 * are counted. The shared looks and the screenParticlesParent hook outlive a single rig, so
 * teardown resets both.
 */
#include "customisation/AccessoryPositioner.h"
#include "customisation/CharacterLooks.h"
#include "customisation/CharacterRig.h"
#include "customisation/PlayerAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

namespace zk::testing {
namespace {

// A model with two trails and anchors for a hat and a nose; skins with three effects, none, one trail style.
const char* TEST_LOOKS = R"({
  "models": {"Test/body": {"shapes": [{"mesh": "box", "size": 0.5}],
                           "anchors": {"head": {"at": [0, 0.5, 0], "scale": 2}, "face": {"at": [0, 0, -0.3]}},
                           "trails": [{"at": [-0.3, 0, 0]}, {"at": [0.3, 0, 0]}]}},
  "skins": {
    "Test/three": {"body": "#ff0000", "particles": [{"effect": "Test/puff", "animation": ["OnDash"], "emitStrength": 5},
                                                    {"effect": "Test/puff"}, {"effect": "Test/puff", "animation": ["Half"]}]},
    "Test/none": {"body": "#00ff00"},
    "Test/oneTrail": {"body": "#0000ff", "trails": ["Test/red"]},
    "Test/ribbon": {"body": "#0000ff", "trails": ["Test/ribbon"]}
  },
  "parts": {
    "Test/hat": {"anchor": "head", "shapes": [{"mesh": "cone", "radius": 0.2, "height": 0.3}]},
    "Test/nose": {"anchor": "face", "shapes": [{"mesh": "sphere", "radius": 0.05}]},
    "Test/stray": {"anchor": "tail", "shapes": [{"mesh": "sphere", "radius": 0.05}]}
  },
  "particles": {"Test/puff": {"color": "#ffffff", "rate": 3}},
  "trails": {"Test/red": {"startColor": "#ff0000ff", "endColor": "#ff000000", "startWidth": 0.5, "endWidth": 0.1, "time": 1.5},
             "Test/ribbon": {"startColor": "#00ff00ff", "endColor": "#0000ff80", "startWidth": 0.4, "endWidth": 0.2,
                             "widthMultiplier": 0.5, "time": 0.8, "minVertexDistance": 0.02, "capVertices": 4,
                             "cornerVertices": 2, "additive": false}}
})";

// One look string serves as unlock id and as skin material, and the death material is the same
// string with "_death" added. An empty shader means that the skin names none of its own.
SkinRewardObject MakeSkin(const std::string& look, std::string shader = {}) {
    SkinRewardObject skin;
    skin.unlockId = look;
    skin.skinMat = look;
    skin.deathMat = look + "_death";
    skin.shader = std::move(shader);
    return skin;
}

// The label has an effect of its own: an accessory labelled "None" is expected to spawn nothing
// even when it lists parts. The order of the parts is also the order of spawnedAccessories.
AccessoryRewardObject MakeAccessory(std::string label, std::vector<std::string> parts) {
    AccessoryRewardObject accessory;
    accessory.rewardLabel = std::move(label);
    accessory.parts = std::move(parts);
    return accessory;
}

class CharacterRigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto looks = std::make_unique<CharacterLooks>();
        std::vector<std::string> errors;
        looks->Read(nlohmann::json::parse(TEST_LOOKS), "test", errors);
        // A failed ASSERT leaves SetUp before the looks are installed, and the test body is then
        // skipped. errors.front() is evaluated only on failure, when the list holds at least one
        // entry.
        ASSERT_TRUE(errors.empty()) << errors.front();
        CharacterLooks::SetShared(std::move(looks));
    }
    void TearDown() override {
        // One test stores a lambda here that captures a local variable by reference. Left in
        // place, it would let a rig of the next test call into a stack frame that is gone.
        CharacterRig::screenParticlesParent = nullptr;
        CharacterLooks::SetShared(nullptr);
        EngineTest::TearDown();
    }

    // Each call builds a separate model from the shared looks, so two rigs made in one test can
    // show which things they share and which are their own. The model itself is reached through
    // rig->gameObject().
    CharacterRig* MakeRig() {
        GameObject* model = Instantiate(CharacterLooks::Shared().ModelPrefab("Test/body"), "Model Under Test");
        return model->GetComponent<CharacterRig>();
    }

    // These are members, not temporaries, because EquippedSkin() is compared by address and the
    // skin must live as long as the rig is asked about it.
    SkinRewardObject three = MakeSkin("Test/three");
    SkinRewardObject none = MakeSkin("Test/none");
    SkinRewardObject oneTrail = MakeSkin("Test/oneTrail");
    SkinRewardObject ribbon = MakeSkin("Test/ribbon");
};

// The expected counts follow from TEST_LOOKS: the anchors "head" and "face" give two positioners,
// and the two trail entries give two trails. The particles parent must hang directly under the
// model's root.
TEST_F(CharacterRigTest, ARigMakesItsParticlesParentAndPositionersFromTheTemplate) {
    CharacterRig* rig = MakeRig();
    ASSERT_NE(rig->particlesParent, nullptr);
    EXPECT_EQ(rig->particlesParent->name(), "Particles Parent");
    EXPECT_EQ(rig->particlesParent->parent(), &rig->gameObject());
    ASSERT_EQ(rig->accessoryPositioners.size(), 2u);
    EXPECT_EQ(rig->trail.size(), 2u);
}

TEST_F(CharacterRigTest, SwitchingToASkinWithoutEffectsLeavesNone) {
    CharacterRig* rig = MakeRig();
    rig->SetSkin(three);
    // Children are counted after a Step, so effects that a skin change removes have to be gone by
    // the next frame, not within the call itself.
    Step();
    ASSERT_EQ(rig->particles.size(), 3u);
    EXPECT_EQ(rig->particlesParent->childCount(), 3u);
    // The particles keep the order of the skin's list: the first entry is the one with strength 5
    // and the OnDash tag.
    EXPECT_EQ(rig->particles[0].emitStrength, 5);
    ASSERT_NE(rig->particles[0].system.get(), nullptr);
    EXPECT_EQ(rig->particles[0].system->gameObject().parent(), rig->particlesParent);
    ASSERT_EQ(rig->particles[0].animation->size(), 1u);
    EXPECT_EQ(rig->particles[0].animation->front(), ParticleAnimation::OnDash);
    // The tag list is the template's own, not a copy.
    EXPECT_EQ(rig->particles[0].animation, CharacterLooks::Shared().skins.at("Test/three").particles[0].animation);

    // Wearing the same skin twice must not pile effects up: the count stays at 3 instead of
    // growing to 6.
    rig->SetSkin(three);
    Step();
    EXPECT_EQ(rig->particlesParent->childCount(), 3u);

    rig->SetSkin(none);
    Step();
    EXPECT_TRUE(rig->particles.empty());
    EXPECT_EQ(rig->particlesParent->childCount(), 0u);
    EXPECT_EQ(rig->EquippedSkin(), &none);
}

TEST_F(CharacterRigTest, ATrailTakesEveryPropertyOfItsStyle) {
    CharacterRig* rig = MakeRig();
    // The red style goes on first so that the ribbon style has to overwrite real values, such as a
    // time of 1.5 that must become 0.8. A property that the rig forgot to copy would still show
    // the red one.
    rig->SetSkin(oneTrail);
    rig->SetSkin(ribbon);
    const TrailRenderer& t = *rig->trail[0];
    const CharacterTrailLook& style = CharacterLooks::Shared().trails.at("Test/ribbon");
    EXPECT_EQ(t.colorGradient.Evaluate(0.0f), Color(0, 1, 0, 1));
    EXPECT_NEAR(t.endColor().b, 1.0f, 1e-6f);
    // The end colour "#0000ff80" has the alpha byte 0x80, which is 128 of 255, or about 0.502.
    EXPECT_NEAR(t.endColor().a, 128.0f / 255.0f, 1e-6f);
    // The style's widths are 0.4 and 0.2 and its multiplier is 0.5, so the trail reports 0.2 at
    // the start and 0.1 at the end.
    EXPECT_FLOAT_EQ(t.startWidth(), 0.2f) << "the width curve times the multiplier";
    EXPECT_FLOAT_EQ(t.endWidth(), 0.1f);
    EXPECT_FLOAT_EQ(t.widthMultiplier, 0.5f);
    // The curve holds the widths before the multiplier: halfway between 0.4 and 0.2 lies 0.3, not
    // 0.15.
    EXPECT_FLOAT_EQ(t.widthCurve.Evaluate(0.5f), 0.3f);
    EXPECT_EQ(t.sharedMaterial(), style.material);
    ASSERT_NE(t.sharedMaterial(), nullptr);
    // The ribbon style sets "additive" to false, and such a style must get a material that blends
    // as Transparent.
    EXPECT_EQ(t.sharedMaterial()->blendMode, BlendMode::Transparent);
    EXPECT_FLOAT_EQ(t.minVertexDistance, 0.02f);
    EXPECT_EQ(t.numCapVertices, 4);
    EXPECT_EQ(t.numCornerVertices, 2);
    EXPECT_FLOAT_EQ(t.timeSec, 0.8f);
}

TEST_F(CharacterRigTest, ASkinWithOneTrailStyleRestylesOnlyTheFirstTrail) {
    CharacterRig* rig = MakeRig();
    // The second trail's values are read before the skin goes on, because the skin names one style
    // for two trails and the trail without a style must keep what the model gave it.
    const float untouchedWidth = rig->trail[1]->startWidth();
    const float untouchedTime = rig->trail[1]->timeSec;
    rig->SetSkin(oneTrail);
    EXPECT_FLOAT_EQ(rig->trail[0]->startWidth(), 0.5f);
    EXPECT_FLOAT_EQ(rig->trail[0]->endWidth(), 0.1f);
    EXPECT_FLOAT_EQ(rig->trail[0]->timeSec, 1.5f);
    EXPECT_FLOAT_EQ(rig->trail[0]->startColor().r, 1.0f);
    EXPECT_FLOAT_EQ(rig->trail[0]->startColor().g, 0.0f);
    EXPECT_FLOAT_EQ(rig->trail[1]->startWidth(), untouchedWidth);
    EXPECT_FLOAT_EQ(rig->trail[1]->timeSec, untouchedTime);
}

// Both rigs wear one skin and must hold the same material object. Dying therefore has to swap the
// renderer's material rather than edit it, or the second model would look dead as well.
TEST_F(CharacterRigTest, SkinsShareTheirMaterialsAndSwitchBetweenAliveAndDead) {
    CharacterRig* first = MakeRig();
    CharacterRig* second = MakeRig();
    first->SetSkin(none);
    second->SetSkin(none);
    EXPECT_EQ(first->baseMat, second->baseMat);
    EXPECT_NE(first->baseMat, first->deathMat);
    first->SetMatAsDead();
    EXPECT_EQ(first->meshRenderer[0]->sharedMaterial(), first->deathMat);
    EXPECT_EQ(second->meshRenderer[0]->sharedMaterial(), second->baseMat);
    first->SetMatAsBase();
    EXPECT_EQ(first->meshRenderer[0]->sharedMaterial(), first->baseMat);
}

TEST_F(CharacterRigTest, UnlockedVisualsRestoreTheSkinsOwnShaderOrThePlainOne) {
    struct Case {
        const char* skinShader;
        const char* unlocked;
    };
    // A skin without a shader returns to the plain mobile one after unlocking, while a skin that
    // names "Standard" returns to that. A fixed shader for all skins would fail the second case.
    const Case cases[] = {{"", "Mobile/Unlit (Supports Lightmap)"}, {"Standard", "Standard"}};
    for (const Case& c : cases) {
        SkinRewardObject skin = MakeSkin("Test/none", c.skinShader);
        CharacterRig* rig = MakeRig();
        CharacterRig* sameSkin = MakeRig();
        rig->SetSkin(skin);
        sameSkin->SetSkin(skin);
        rig->ShowUnlockedVisuals(false);
        EXPECT_EQ(rig->baseMat->shaderName(), "Unlit/GreyScale");
        EXPECT_EQ(rig->deathMat->shaderName(), "Unlit/GreyScale");
        // The shared material greys every model wearing the skin.
        EXPECT_EQ(sameSkin->baseMat->shaderName(), "Unlit/GreyScale");
        rig->ShowUnlockedVisuals(true);
        EXPECT_EQ(rig->baseMat->shaderName(), c.unlocked);
        EXPECT_EQ(rig->deathMat->shaderName(), c.unlocked);
    }
}

TEST_F(CharacterRigTest, UnlockedVisualsTurnParticlesAndTheAnimationBackOn) {
    CharacterRig* rig = MakeRig();
    // The test adds the animation and sets the rig's field by hand, so that there is a component
    // whose enabled state can be checked.
    rig->playerAnimation = rig->gameObject().AddComponent<PlayerAnimation>();
    rig->SetSkin(none);
    rig->SetParticlesState(false);
    rig->playerAnimation->SetEnabled(false);
    // The argument is false, the locked look, and still both must come back on. A locked character
    // is thus shown greyed but moving.
    rig->ShowUnlockedVisuals(false);
    EXPECT_TRUE(rig->particlesParent->activeSelf());
    EXPECT_TRUE(rig->playerAnimation->enabled());
}

TEST_F(CharacterRigTest, AccessoryPartsHangOnTheirAnchorsAtZeroOffset) {
    CharacterRig* rig = MakeRig();
    const AccessoryRewardObject both = MakeAccessory("both", {"Test/hat", "Test/nose"});
    rig->SetAccessory(&both);
    ASSERT_EQ(rig->spawnedAccessories.size(), 2u);
    // The names are in the order of the accessory's parts: the hat asks for the anchor "head" and
    // the nose for "face". An anchor object is named "Anchor " followed by its key.
    const char* anchors[] = {"Anchor head", "Anchor face"};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* part = rig->spawnedAccessories[i].get();
        EXPECT_EQ(part->parent()->name(), anchors[i]);
        EXPECT_EQ(part->transform().localPosition(), Vec3(0));
        EXPECT_EQ(part->transform().localScale(), Vec3(1));
        EXPECT_NEAR(glm::length(part->transform().localEulerAngles()), 0.0f, 1e-4f);
    }
    // The head anchor's scale reaches the hat; the part keeps unit scale of its own.
    EXPECT_NEAR(rig->spawnedAccessories[0]->transform().lossyScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(rig->EquippedAccessory(), &both);
}

// The stray part asks for the anchor "tail", which the model does not have. The lookup then falls
// back to the rig's own transform, so the part is still spawned and hangs on the root.
TEST_F(CharacterRigTest, APartNoAnchorNamesHangsOnTheRoot) {
    CharacterRig* rig = MakeRig();
    const AccessoryRewardObject stray = MakeAccessory("stray", {"Test/stray"});
    EXPECT_EQ(&rig->GetAccessoryTargetTransform(AccessoryPart{"Test/stray"}), &rig->transform());
    rig->SetAccessory(&stray);
    ASSERT_EQ(rig->spawnedAccessories.size(), 1u);
    EXPECT_EQ(rig->spawnedAccessories[0]->parent(), &rig->gameObject());
}

TEST_F(CharacterRigTest, TheLastMatchingPositionerWins) {
    CharacterRig* rig = MakeRig();
    GameObject* extra = rig->model->AddChild("Second Hat Anchor");
    auto* positioner = extra->AddComponent<AccessoryPositioner>();
    // A positioner is matched by the part key in its accessory.visual. The head anchor already
    // answers to "Test/hat", so two entries of the list now match.
    positioner->accessory.visual = "Test/hat";
    // The new positioner goes to the end of the list, and it must win. The search may therefore
    // not stop at the first match, and the order of accessoryPositioners matters.
    rig->accessoryPositioners.push_back(positioner);
    EXPECT_EQ(&rig->GetAccessoryTargetTransform(AccessoryPart{"Test/hat"}), &extra->transform());
}

TEST_F(CharacterRigTest, ChangingOrRemovingTheAccessoryLeavesNoPartBehind) {
    CharacterRig* rig = MakeRig();
    const AccessoryRewardObject hat = MakeAccessory("hat", {"Test/hat"});
    const AccessoryRewardObject both = MakeAccessory("both", {"Test/hat", "Test/nose"});
    // It lists a part, yet its label "None" must make the rig treat it as no accessory.
    const AccessoryRewardObject named = MakeAccessory("None", {"Test/hat"});
    // Counts what really hangs on the model, not what the rig's list claims. The root is included
    // because parts without an anchor land there; its two fixed children are subtracted, so a
    // clean model gives 0.
    auto partsOnModel = [&] {
        size_t n = 0;
        for (AccessoryPositioner* p : rig->accessoryPositioners) n += p->gameObject().childCount();
        return n + (rig->gameObject().childCount() - 2);  // the body and the particles parent
    };
    // The underscore keeps the name apart from the fixture's Step(), which the loop below calls; a
    // local type named Step would hide it.
    struct Step_ {
        const AccessoryRewardObject* accessory;
        size_t parts;
    };
    // The order covers the changes that could leave a part behind: fewer parts, more parts, the
    // label "None" after two parts, and a null accessory after one. The label case expects 0
    // although that accessory lists a hat.
    const Step_ steps[] = {{&both, 2}, {&hat, 1}, {&both, 2}, {&named, 0}, {&hat, 1}, {nullptr, 0}};
    for (const Step_& s : steps) {
        rig->SetAccessory(s.accessory);
        Step();
        EXPECT_EQ(rig->spawnedAccessories.size(), s.parts);
        EXPECT_EQ(partsOnModel(), s.parts);
    }
    EXPECT_EQ(rig->EquippedAccessory(), nullptr);
}

TEST_F(CharacterRigTest, ANewMarkerIsAddedOnlyForNewCharacters) {
    CharacterRig* rig = MakeRig();
    // The prefab moves its own root to (5, 5, 5), so the zero position checked below shows that
    // the rig places the marker after the prefab has run.
    const Prefab marker = [](GameObject& root) { root.transform().SetLocalPosition(Vec3(5, 5, 5)); };
    const size_t before = rig->gameObject().childCount();
    rig->ShowNewIndicator(false, marker);
    EXPECT_EQ(rig->gameObject().childCount(), before);
    rig->ShowNewIndicator(true, marker);
    ASSERT_EQ(rig->gameObject().childCount(), before + 1);
    // With `before` children counted from index 0, the added marker sits at index `before`.
    EXPECT_EQ(rig->gameObject().GetChild(before)->transform().localPosition(), Vec3(0));
}

TEST_F(CharacterRigTest, ScreenEffectsChangeOnlyInTheRunScene) {
    GameObject* screenParent = nullptr;
    // The lambda reads the variable by reference at each call. It can therefore be pointed at
    // another object later, which the scene builder below does.
    CharacterRig::screenParticlesParent = [&] { return screenParent; };
    SkinRewardObject withScreen = MakeSkin("Test/none");
    // The look "Test/none" has no effects of its own, so the puff can only come from
    // screenParticles.
    withScreen.screenParticles = "Test/puff";

    screenParent = Create("Persistent Particles");
    screenParent->AddChild("Old Effect");
    CharacterRig* rig = MakeRig();
    // The scene here is not "Main", so the old effect must stay and the puff must not be added.
    rig->SetSkin(withScreen);
    Step();
    ASSERT_EQ(screenParent->childCount(), 1u);
    EXPECT_EQ(screenParent->GetChild(0)->name(), "Old Effect");

    // The builder runs when the scene is loaded and sets screenParent to that scene's own object.
    // It adds an old effect again so that the test can tell a replacement from an addition.
    SceneManager::RegisterScene("Main", [&](Scene& s) {
        screenParent = s.CreateGameObject("Persistent Particles");
        screenParent->AddChild("Old Effect");
    });
    engine().scenes().LoadScene("Main");
    Step();
    ASSERT_EQ(engine().scenes().activeSceneName(), "Main");
    // The earlier rig was made before the scene change, so a new one is made in the loaded scene
    // and takes over the pointer.
    rig = MakeRig();
    rig->SetSkin(withScreen);
    Step();
    ASSERT_EQ(screenParent->childCount(), 1u);
    EXPECT_EQ(screenParent->GetChild(0)->name(), "Test/puff");
    EXPECT_EQ(screenParent->GetChild(0)->transform().localScale(), Vec3(1));
    // This skin names no screen effect, so the puff must go without a successor and the parent
    // ends empty.
    rig->SetSkin(none);
    Step();
    EXPECT_EQ(screenParent->childCount(), 0u);
}

TEST_F(CharacterRigTest, UnknownLooksAreLoggedAndStillBuild) {
    // The capture has to exist before the first lookup, because the warning for the missing model
    // is already expected right after Instantiate.
    LogCapture capture;
    GameObject* model = Instantiate(CharacterLooks::Shared().ModelPrefab("Test/missing"), "Missing");
    CharacterRig* rig = model->GetComponent<CharacterRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Test/missing"));
    rig->SetSkin(MakeSkin("Test/unknownSkin"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Test/unknownSkin"));
    ASSERT_NE(rig->baseMat, nullptr);
    const AccessoryRewardObject ghost = MakeAccessory("ghost", {"Test/ghostPart"});
    rig->SetAccessory(&ghost);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Test/ghostPart"));
    // An unknown part is still spawned as an object, so the list keeps one entry for each part
    // asked for.
    EXPECT_EQ(rig->spawnedAccessories.size(), 1u);
}

}  // namespace
}  // namespace zk::testing
