/*
 * Checks the authored character looks and animations against the code that reads them and the
 * catalogue that names them. The fixture tests load the shipped folders and follow each name from
 * catalogue item to look, and from look to anchor, effect or trail; two of them also generate the
 * characters or compare their shapes and palettes. The plain tests at the end need no roster: they
 * feed small hand-written JSON to a fresh CharacterLooks to pin down what is kept, what is logged
 * and how materials are shared.
 */
#include "customisation/CharacterLooks.h"
#include "customisation/CharacterRig.h"
#include "customisation/PlayerAnimation.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "tests/customisation/characters/CharacterSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace zk::testing {
namespace {

// Every item a player can own is drawn from authored looks, never from a stand-in.
TEST_F(CharacterTest, EveryCatalogueItemHasALook) {
    CharacterLooks looks;
    ASSERT_TRUE(looks.LoadDirectory(JoinPath(SourceAssetsDir(), "characters")));
    for (const CharacterRewardObject* c : unlocks->characters)
        EXPECT_TRUE(looks.models.count(c->characterPrefab)) << c->characterPrefab;
    for (const SkinRewardObject* s : unlocks->skins) {
        EXPECT_TRUE(looks.skins.count(s->skinMat)) << s->skinMat;
        // The dead look has no entry of its own; GetMaterial derives it from the skin's name with
        // this suffix, so a catalogue name that differs would not lead to it.
        EXPECT_EQ(s->deathMat, s->skinMat + "_death") << s->unlockId;
    }
    for (const AccessoryRewardObject* a : unlocks->accessories)
        for (const std::string& part : a->parts) EXPECT_TRUE(looks.parts.count(part)) << part;
}

TEST_F(CharacterTest, EveryAuthoredReferenceResolves) {
    CharacterLooks looks;
    ASSERT_TRUE(looks.LoadDirectory(JoinPath(SourceAssetsDir(), "characters")));
    // Anchors are pooled over all models, so a part passes as soon as one model offers its anchor.
    std::set<std::string> anchors;
    for (const auto& [name, model] : looks.models)
        for (const auto& [anchor, pose] : model.anchors) anchors.insert(anchor);
    for (const auto& [name, part] : looks.parts) EXPECT_TRUE(anchors.count(part.anchor)) << name << " hangs on " << part.anchor;
    for (const auto& [name, skin] : looks.skins) {
        for (const CharacterParticle& p : skin.particles) EXPECT_TRUE(looks.particles.count(p.effect)) << name << ": " << p.effect;
        for (const std::string& t : skin.trails) EXPECT_TRUE(looks.trails.count(t)) << name << ": " << t;
        // These two effects are optional and may be left empty, unlike the entries in the lists
        // above, which must all resolve.
        for (const std::string* effect : {&skin.loseParticles, &skin.screenParticles})
            EXPECT_TRUE(effect->empty() || looks.particles.count(*effect)) << name << ": " << *effect;
    }
}

TEST_F(CharacterTest, TheShippedLooksAndEffectsReadWithoutAProblem) {
    // The capture has to start before the load. LoadDirectory still returns true when single
    // entries are dropped, so only the log reveals them.
    LogCapture capture;
    CharacterLooks looks;
    ASSERT_TRUE(looks.LoadDirectory(JoinPath(SourceAssetsDir(), "characters")));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "")) << "a look left out falls back to a plain one";
}

// Each character moves in its own way: its own animator, whose clips all find their parts on its model.
TEST_F(CharacterTest, EveryCharacterHasItsOwnAnimatorWithItsIdlesADeathAndADash) {
    MakeManager();
    {
        LogCapture loadLog;
        AnimationLibrary animations;
        ASSERT_TRUE(animations.LoadDirectory(JoinPath(SourceAssetsDir(), "animation")));
        // The message is streamed only when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(loadLog.lines().empty()) << loadLog.lines().front().text;
    }
    std::set<const AnimationClip*> idleClips;
    for (const CharacterRewardObject* c : unlocks->characters) {
        // A new log for each character ties a warning during generation to the model that caused
        // it.
        LogCapture log;
        CharacterRig* rig = nullptr;
        GameObject* model = manager->GenerateCharacterGameObject(*c, rig);
        ASSERT_NE(rig->animator, nullptr) << c->characterPrefab;
        ASSERT_NE(rig->playerAnimation, nullptr) << c->characterPrefab;
        EXPECT_TRUE(log.lines().empty()) << c->characterPrefab << ": " << log.lines().front().text;
        const AnimatorController* controller = rig->animator->controller();
        EXPECT_GE(rig->playerAnimation->numIdleAnims, 3) << c->characterPrefab;
        for (const char* state : {"Death", "Dash"})
            EXPECT_TRUE(rig->animator->HasState(0, state)) << c->characterPrefab << " " << state;
        for (int i = 0; i < rig->playerAnimation->numIdleAnims; ++i) {
            // Idle states are numbered from 0, so three idles are "Idle 0" to "Idle 2", with no
            // gaps.
            const int state = controller->layers[0].FindState("Idle " + std::to_string(i));
            // This must stop the test before the cast below, which would turn a negative index
            // into a huge one.
            ASSERT_GE(state, 0) << c->characterPrefab << " idle " << i;
            const AnimationClip* clip = controller->layers[0].states[static_cast<size_t>(state)].clip;
            ASSERT_NE(clip, nullptr);
            // The set spans all characters and compares clip pointers, so a clip used twice is
            // caught within one character as well as between two.
            EXPECT_TRUE(idleClips.insert(clip).second) << clip->name << " is another character's idle too";
        }
        GameObject::Destroy(model);
    }
}

TEST_F(CharacterTest, EveryCharacterIsDistinctInItsShapesOrColours) {
    MakeManager();
    std::set<std::vector<float>> signatures;
    CharacterLooks looks;
    ASSERT_TRUE(looks.LoadDirectory(JoinPath(SourceAssetsDir(), "characters")));
    for (const CharacterRewardObject* c : unlocks->characters) {
        std::vector<float> signature;
        // Four numbers per shape are joined into one list, so three shapes give twelve. Depth and
        // colour are left out: characters that differ only in those would count as the same.
        for (const CharacterLookShape& s : looks.models.at(c->characterPrefab).shapes)
            signature.insert(signature.end(), {s.at.x, s.at.y, s.radius, s.size.x});
        EXPECT_TRUE(signatures.insert(signature).second) << c->characterPrefab;
    }
    for (const CharacterRewardObject* c : unlocks->characters) {
        // The set is made anew for each character, so two characters may share a palette but two
        // skins of one may not. Alpha is not compared.
        std::set<std::vector<float>> palettes;
        for (const SkinRewardObject* s : unlocks->skins) {
            if (s->character != c) continue;
            std::vector<float> colours;
            for (const Color& col : looks.skins.at(s->skinMat).colors) colours.insert(colours.end(), {col.r, col.g, col.b});
            EXPECT_TRUE(palettes.insert(colours).second) << s->skinMat << " looks like another skin of " << c->characterPrefab;
        }
    }
}

TEST(CharacterLooks, ABrokenFileOrEntryIsLoggedAndTheRestIsKept) {
    TempDir dir;
    WriteFileAtomic(dir.File("good.json"), R"({
      "models": {"Good": {"shapes": [{"mesh": "sphere"}]},
                 "BadMesh": {"shapes": [{"mesh": "teapot"}]},
                 "BadSlot": {"shapes": [{"color": "chartreuse"}]}},
      "skins": {"Materials/good": {"body": "#112233"}, "Materials/bad": {"body": "blue"}},
      "particles": {"Sparks": {"rate": 4}, "Loops": {"loop": "yes"}, "Outline": {"at": [0, 1]},
                    "Stars": {"shape": "star"}, "Wide": {"angle": 120}, "Seeded": {"seed": -1}}
    })");
    // The text breaks off in the middle, so this file fails as a whole while good.json beside it
    // must still be read.
    WriteFileAtomic(dir.File("broken.json"), "{ \"models\": ");
    LogCapture capture;
    CharacterLooks looks;
    // Problems do not make the load fail as long as something usable was found. Of the three
    // models only Good stays, and of the six particle entries only Sparks.
    EXPECT_TRUE(looks.LoadDirectory(dir.path()));
    EXPECT_EQ(looks.models.size(), 1u);
    EXPECT_TRUE(looks.models.count("Good"));
    EXPECT_EQ(looks.skins.size(), 1u);
    EXPECT_EQ(looks.particles.size(), 1u) << "an entry of the wrong kind is left out whole";
    // Apart from the colour slot message, the expected texts name the file, and those for single
    // entries also give the path to the field, so an author can find the mistake.
    for (const char* problem :
         {"broken.json: expected JSON, found a damaged text", "good.json: models.BadMesh.shapes[0].mesh: expected a mesh kind",
          "unknown colour slot 'chartreuse'", "good.json: skins.Materials/bad.body: expected a colour",
          "good.json: particles.Loops.loop: expected true or false", "good.json: particles.Outline.at: expected [x, y, z]",
          "good.json: particles.Stars.shape: expected an emitter shape", "good.json: particles.Wide.angle",
          "good.json: particles.Seeded.seed"})
        EXPECT_TRUE(capture.Contains(LogLevel::Error, problem)) << problem;
}

TEST(CharacterLooks, AnEmptyFolderIsReported) {
    TempDir dir;
    LogCapture capture;
    CharacterLooks looks;
    // With nothing at all to read the load does fail, in contrast to a folder that holds some
    // broken entries.
    EXPECT_FALSE(looks.LoadDirectory(dir.path()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "No character looks"));
}

TEST(CharacterLooks, TheDeadLookOfASkinIsItsOwnSharedMaterial) {
    CharacterLooks looks;
    std::vector<std::string> errors;
    looks.Read(nlohmann::json::parse(R"({"skins": {"Materials/a": {"body": "#ff0000"}}})"), "test", errors);
    auto alive = looks.GetMaterial("Materials/a");
    // Only Materials/a is defined above, so this material can come from nothing but the suffix.
    auto dead = looks.GetMaterial("Materials/a_death");
    EXPECT_NE(alive, dead);
    // Asking again returns the same object, so a change made to it shows on every model that wears
    // the skin.
    EXPECT_EQ(alive, looks.GetMaterial("Materials/a"));
    EXPECT_EQ(dead, looks.GetMaterial("Materials/a_death"));
    ASSERT_NE(alive->mainTexture(), nullptr);
    // The lit row of the body column is the skin's red; the dead look is darker.
    const Color lit = alive->mainTexture()->GetPixel(0, 12);
    const Color litDead = dead->mainTexture()->GetPixel(0, 12);
    EXPECT_GT(lit.r, 0.8f);
    EXPECT_LT(lit.g, 0.2f);
    // The sum of the three channels serves as brightness, taken at the same pixel in both
    // textures.
    EXPECT_LT(litDead.r + litDead.g + litDead.b, lit.r + lit.g + lit.b);
}

}  // namespace
}  // namespace zk::testing
