/*
 * Checks the beat clock and the scenery that moves or glows in time with it. Each test builds one
 * component on a bare object, steps the engine for a worked-out time or distance and compares the
 * result with numbers derived from the tempo, the tile size or the climb. Components whose fields
 * are filled in after AddComponent are switched off and on again, or stepped once, before they are
 * measured.
 */
#include "customisation/BackgroundGrid.h"
#include "customisation/OffsetScrollOnBeat.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/BackgroundTiling.h"
#include "run/ColorOnBeat.h"
#include "run/RhythmManager.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace zk {
namespace {

using ::testing::ElementsAre;

class BeatVisualTest : public testing::EngineTest {};

TEST_F(BeatVisualTest, TheBeatClockTicksQuarterHalfQuarterFullEveryThirtyOverTempoSeconds) {
    std::vector<BeatType> beats;
    std::vector<int> counters;
    // Subscribed before the clock exists, so that the tick with counter 0 is not missed.
    RhythmManager::OnBeatTick.Add(
        [&](const BeatEventArgs& e) {
            beats.push_back(e.beatType);
            counters.push_back(e.beatCounter);
        },
        this);
    RhythmManager* rhythm = Create("Rhythm")->AddComponent<RhythmManager>();
    // 30 / 96 gives 0.3125, so the default tempo is 96. At 60 frames a second a beat lasts 18.75
    // frames and ends on the 19th, so eight beats need 152 frames. The run below covers 158.5,
    // short of the 171 that a ninth would need.
    EXPECT_FLOAT_EQ(rhythm->timePerBeat, 0.3125f);
    // Eight beats take a little over 8 × 0.3125 s: the time past each beat is dropped.
    StepSeconds(8 * 0.3125f + 8.5f / 60.0f);
    // The handler refers to the two local vectors, and the event outlives this test, so it has to
    // be removed before they go.
    RhythmManager::OnBeatTick.RemoveOwner(this);
    using B = BeatType;
    EXPECT_THAT(beats, ElementsAre(B::Quarter, B::Half, B::Quarter, B::Full, B::Quarter, B::Half, B::Quarter, B::Full));
    EXPECT_THAT(counters, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(rhythm->currentBeat, BeatType::Full);
}

TEST_F(BeatVisualTest, AskingForTheMusicAlreadyPlayingLeavesTheBeatClockRunning) {
    RhythmManager* rhythm = Create("Rhythm")->AddComponent<RhythmManager>();
    const TrackRewardObject track = RhythmManager::DefaultTrack();
    rhythm->ChangeSong(track, false, false);
    // Shorter than one beat of 0.3125 s, so the timer stands in mid-beat. The check that it is
    // above 0.1 keeps the later comparison from passing on a clock that sits at zero.
    StepSeconds(0.2f);
    const float timer = rhythm->timer;
    ASSERT_GT(timer, 0.1f);
    rhythm->ChangeSong(track, false, true);
    EXPECT_FLOAT_EQ(rhythm->timer, timer);
    // Same track, but the second argument now selects its shield music, which counts as a change.
    rhythm->ChangeSong(track, true, true);
    EXPECT_EQ(static_cast<int32_t>(rhythm->currentBGMType), track.shieldBgmType);
    EXPECT_FLOAT_EQ(rhythm->timer, 0.0f) << "another version restarts the clock";
}

TEST_F(BeatVisualTest, AGridOfFourByFourTilesSpansMinusTwoToOneTileSizes) {
    auto* grid = Create("Grid")->AddComponent<BackgroundGrid>();
    grid->numTilesX = 4;
    grid->numTilesY = 4;
    grid->startPos = Vec3(0, 0, 5);
    grid->gridTile = [](GameObject& tile) { tile.transform().SetLocalScale(Vec3(2, 3, 1)); };
    // The fields were set after the component was added, so the object is switched off and on to
    // build the grid from them.
    grid->gameObject().SetActive(false);
    grid->gameObject().SetActive(true);
    Step();
    std::vector<float> xs, ys;
    for (size_t i = 0; i < grid->transform().childCount(); ++i) {
        const Vec3 p = grid->transform().GetChild(i)->localPosition();
        xs.push_back(p.x);
        ys.push_back(p.y);
        EXPECT_FLOAT_EQ(p.z, 5.0f);
    }
    ASSERT_EQ(xs.size(), 16u);
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Columns run from -2 to 1 and tiles are 2 wide, giving -4 to 2; rows of height 3 give -6 to
    // 3. The positions are sorted first, so the order in which tiles are created does not matter.
    EXPECT_FLOAT_EQ(xs.front(), -4.0f);
    EXPECT_FLOAT_EQ(xs.back(), 2.0f);
    EXPECT_FLOAT_EQ(ys.front(), -6.0f);
    EXPECT_FLOAT_EQ(ys.back(), 3.0f);
}

TEST_F(BeatVisualTest, AColumnThatRidesUpSlowerGrowsByTheClimbInItsOwnSpace) {
    // The column rides at half the climb, so the climber passes its tiles at half its own pace; tiles made ahead of
    // time stand hidden where they will show and are the ones the climb reveals.
    for (const int prepared : {0, 2}) {
        GameObject* column = Create("Column");
        column->transform().SetPosition(Vec3(0, 0, 20));
        GameObject* climber = Create("Climber");
        auto* tiling = column->AddComponent<BackgroundTiling>();
        tiling->tileHeight = Vec3(0, 10, 0);
        tiling->player = &climber->transform();
        tiling->tile = [](GameObject&) {};
        column->SetActive(false);
        column->SetActive(true);
        tiling->Prepare(prepared);
        Step();
        // `tileCount` covers only the tiles already shown, while the child count also includes the
        // hidden ones made ahead: with 2 prepared it is 1 against 3.
        ASSERT_EQ(tiling->tileCount, 1) << prepared;
        ASSERT_EQ(column->transform().childCount(), static_cast<size_t>(1 + prepared));
        for (float height : {5.0f, 30.0f, 60.0f}) {
            climber->transform().SetPosition(Vec3(0, height, 0));
            column->transform().SetPosition(Vec3(0, height / 2, 20));
            Step();
        }
        // Local heights 2.5, 15 and 30 pass the centres at 0, 10 and 20: three tiles after the first.
        EXPECT_EQ(tiling->tileCount, 4) << prepared;
        // Both rounds end with four children: three are built during the climb when none were
        // prepared, but only one when two were.
        EXPECT_EQ(column->transform().childCount(), 4u) << prepared << ": only the tiles not made ahead were built";
        for (size_t i = 0; i < column->transform().childCount(); ++i) {
            const Transform& tile = *column->transform().GetChild(i);
            EXPECT_FLOAT_EQ(tile.localPosition().y, 10.0f * static_cast<float>(i)) << prepared;
            EXPECT_FLOAT_EQ(tile.localPosition().z, 0.0f) << "tiles stand in the column, not at the world's origin";
            EXPECT_TRUE(tile.gameObject().activeSelf()) << prepared << ": tile " << i << " was reached";
        }
        // Both objects go before the next round, and the Step lets the destruction take place.
        GameObject::Destroy(column);
        GameObject::Destroy(climber);
        Step();
    }
}

TEST_F(BeatVisualTest, TheGlowSwellsToTheFullColourAfterItsRestAndBreathesBack) {
    auto material = Material::Create("Standard", Color(1, 1, 1, 1));
    auto* glow = Create("Glow")->AddComponent<ColorOnBeat>();
    glow->tweenMat = material;
    glow->halfBeatColor = Color(0.2f, 0.2f, 0.2f, 1);
    glow->fullBeatColor = Color(1, 0.5f, 0, 1);
    Step();
    // Without a battery reading the scene's rate stays: a swell each second, resting half of it.
    glow->halfBeatColor = Color(0.2f, 0.2f, 0.2f, 1);
    glow->fullBeatColor = Color(1, 0.5f, 0, 1);
    // The two samples lie one second apart, the length of one swell: the first meets the full
    // colour, the second the return to `halfBeatColor`.
    StepSeconds(1.55f);
    const Color full = material->GetColor("_EmissionColor");
    EXPECT_NEAR(full.r, 1.0f, 0.01f);
    EXPECT_NEAR(full.g, 0.5f, 0.01f);
    StepSeconds(1.0f);
    const Color back = material->GetColor("_EmissionColor");
    EXPECT_NEAR(back.r, 0.2f, 0.01f);
    EXPECT_TRUE(glow->forward) << "the next swell goes up again";
}

TEST_F(BeatVisualTest, TheScrollingTextureTakesTwelveBeatsForItsPassAndRepeats) {
    auto* object = Create("Stripes");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Material::Create("Standard", Color(1, 1, 1, 1)));
    auto* scroll = object->AddComponent<OffsetScrollOnBeat>();
    Step();
    // Twelve beats of 0.3125 s make 3.75 s.
    EXPECT_FLOAT_EQ(scroll->timeToAnimate, 3.75f);
    EXPECT_EQ(scroll->shaderPropertyName, "_MainTex");
    StepSeconds(3.75f / 2);
    EXPECT_NEAR(renderer->sharedMaterial()->GetTextureOffset("_MainTex").y, -4.5f, 0.1f);
    // One whole pass later the scroll is again halfway, so the offset must match the first sample
    // instead of having moved further down.
    StepSeconds(3.75f);
    EXPECT_NEAR(renderer->sharedMaterial()->GetTextureOffset("_MainTex").y, -4.5f, 0.1f) << "a new pass from the start";
}

}  // namespace
}  // namespace zk
