/*
 * Builds a column of turning platforms, feeds it drags, flicks, arrow steps and snaps, and reads
 * back the angles, the indices and the current character. Build lays out the roster and, unless
 * told otherwise, waits for the entry animation, because the carousel ignores input until canSpin
 * is true. Gestures go through PlatformDrag, which moves the holder it is attached to; the holder
 * then settles over time, so the tests step the engine before they look at the result. The last
 * tests build their objects by hand to cover the controls, the prefab and the bobbing arrow.
 */
#include "customisation/CharacterPlatformHolder.h"
#include "customisation/CharacterRotatingPlatform.h"
#include "customisation/PlatformArrowAnimator.h"
#include "customisation/PlatformDrag.h"
#include "platform/core/Application.h"
#include "platform/core/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/customisation/characters/CharacterSupport.h"

#include <cmath>

namespace zk::testing {
namespace {

/// The carousel over a roster of the shipped characters split into platforms of the given sizes.
class CarouselTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        unlocks->UnlockAll();
        data().tutorialStep = TutorialStep::Complete;
        MakeManager();
    }
    void TearDown() override {
        // canSpin is static and outlives the holder, so without this the next test would begin
        // with an unlocked carousel.
        CharacterPlatformHolder::canSpin = false;
        CharacterTest::TearDown();
    }

    /// Builds the column; with `finishEntry` the entry animation has ended and the carousel may spin.
    void Build(std::vector<int> sizes, bool finishEntry = true) {
        // The groups are replaced before the holder exists, since it makes one platform per group
        // on its first step.
        manager->characters.clear();
        size_t next = 0;
        for (int size : sizes) {
            CharacterGroup group{"group " + std::to_string(manager->characters.size()), {}};
            // The index runs on from group to group, so with sizes {3, 3, 3, 3} roster entry 7
            // lands on platform 2 at index 1. The modulo starts the roster again when the sizes
            // ask for more characters than there are.
            for (int i = 0; i < size; ++i) group.charList.push_back(unlocks->characters[next++ % unlocks->characters.size()]);
            manager->characters.push_back(std::move(group));
        }
        GameObject* column = Create("Platform Holder");
        holder = column->AddComponent<CharacterPlatformHolder>();
        holder->onCharacterHighlighted = [this](const CharacterRewardObject& c) { highlighted.push_back(c.unlockId); };
        GameObject* area = Create("Drag Area");
        drag = area->AddComponent<PlatformDrag>();
        drag->platformHolder = holder;
        Step();
        // The entry animation ends within this second and sets canSpin; tests that pass false see
        // the carousel while it is still locked.
        if (finishEntry) StepSeconds(1.0f);
    }
    CharacterRotatingPlatform& Platform(size_t p) const { return *holder->characterPlatformChildren.at(p); }
    float Width() const { return static_cast<float>(Application::screenWidth()); }
    float Height() const { return static_cast<float>(Application::screenHeight()); }
    /// A drag made of `moves` equal slow moves, then released with a last movement of `last`.
    void Swipe(Vec2 perMove, int moves, Vec2 last) {
        // The last movement reaches only EndDrag, never Drag, so it decides how the release is
        // read without turning the platform as a move would. The wait afterwards lets the snap
        // finish, so callers can check settled values.
        Vec2 at(200, 400);
        drag->BeginDrag(at);
        for (int i = 0; i < moves; ++i) {
            at += perMove;
            drag->Drag(at, perMove);
        }
        at += last;
        drag->EndDrag(at, last);
        StepSeconds(0.6f);
    }

    CharacterPlatformHolder* holder = nullptr;
    PlatformDrag* drag = nullptr;
    std::vector<std::string> highlighted;
};

TEST_F(CarouselTest, CharactersStandEvenlyOnTheRingFacingOutwards) {
    for (int n : {4, 7}) {
        Build({n});
        const CharacterRotatingPlatform& platform = Platform(0);
        ASSERT_EQ(platform.characterRigs.size(), static_cast<size_t>(n));
        for (int a = 0; a < n; ++a) {
            const Transform& model = platform.characterRigs[static_cast<size_t>(a)]->transform();
            // Neighbours stand 360 / n degrees apart, 90 for four and about 51.43 for seven, and
            // offsetAngle shifts the whole ring.
            const float theta = (platform.offsetAngle + 360.0f / static_cast<float>(n) * static_cast<float>(a)) * 3.1415927f / 180.0f;
            const Vec3 expected(platform.radius * std::cos(theta), platform.startingLocalCenter.y, platform.radius * std::sin(theta));
            EXPECT_NEAR(glm::distance(model.localPosition(), expected), 0.0f, 1e-4f) << n << " characters, index " << a;
            // The face (model -z) points away from the ring's centre, less the 5 degrees every model turns
            // when its animation is first enabled.
            const Vec3 face = model.localRotation() * Vec3(0, 0, -1);
            const Vec3 outward = QuatFromEuler(Vec3(0, -5, 0)) * glm::normalize(Vec3(expected.x, 0, expected.z));
            // The tolerance on the dot product allows less than one degree of error. A missing 5
            // degree turn would give about 0.9962 and fail.
            EXPECT_NEAR(glm::dot(face, outward), 1.0f, 1e-4f) << n << " characters, index " << a;
        }
        // The old column has to be gone before the next Build, or two holders would live side by
        // side.
        GameObject::Destroy(&holder->gameObject());
        Step();
    }
}

TEST_F(CarouselTest, AFullWidthDragTurnsByTheWholeDegreesOfOneStep) {
    struct Case {
        int n;
        float degrees;
    };
    // A step between seven characters is 51.43 degrees, but a drag over the full width turns by
    // 51, the whole part. With four the step is already whole.
    for (const Case c : {Case{4, 90.0f}, Case{7, 51.0f}}) {
        Build({c.n});
        const float before = Platform(0).rotationPercentage;
        drag->BeginDrag(Vec2(Width(), 300));
        // Ten moves of a tenth of the width add up to one full width, so each should turn 9
        // degrees with four characters and 5.1 with seven.
        for (int i = 0; i < 10; ++i) drag->Drag(Vec2(Width() * (0.9f - 0.1f * static_cast<float>(i)), 300), Vec2(-Width() / 10.0f, 0));
        EXPECT_NEAR(Platform(0).rotationPercentage - before, c.degrees, 1e-3f) << c.n;
        const Vec3 turned = Platform(0).transform().rotation() * Vec3(1, 0, 0);
        const float radians = (before + c.degrees) * 3.1415927f / 180.0f;
        // A turn by an angle about the y axis takes (1, 0, 0) to (cos, 0, -sin). This checks that
        // the transform really follows the stored angle.
        EXPECT_NEAR(glm::distance(turned, Vec3(std::cos(radians), 0, -std::sin(radians))), 0.0f, 1e-4f);
        drag->EndDrag(Vec2(0, 300), Vec2(-Width() / 10.0f, 0));
        StepSeconds(0.6f);
        GameObject::Destroy(&holder->gameObject());
        Step();
    }
}

TEST_F(CarouselTest, SnappingTakesTheShortWayRound) {
    Build({4});
    // Character 3 stands at 270 degrees. From 10 the way back through 0 is 100 degrees and the way
    // forward 260, so the angle has to run from 370 down to 270.
    Platform(0).rotationPercentage = 10.0f;
    holder->SnapTo(0, 3);
    float lowest = 1e9f;
    for (int i = 0; i < 40; ++i) {
        Step();
        // Every step is sampled because the end angle is the same both ways. Going forward, the
        // lowest value would stay near 10; going back, it never drops below 270.
        lowest = std::min(lowest, Platform(0).rotationPercentage);
    }
    EXPECT_NEAR(Platform(0).rotationPercentage, 270.0f, 1e-3f);
    EXPECT_GT(lowest, 240.0f) << "it went the long way through 180";
    EXPECT_FALSE(holder->isSnapping);
    EXPECT_EQ(holder->currentCharacterIndex, 3);
}

TEST_F(CarouselTest, ReleasingAfterASlowDragSnapsToTheNearestCharacter) {
    // Neighbours are 90 degrees apart, so the nearest character changes at 45. The closing
    // movement of one pixel is too slow to count as a flick.
    Build({4});
    // Three slow moves of a tenth of the screen each: 27 degrees, nearer character 0 than 1.
    Swipe(Vec2(-Width() / 10.0f, 0), 3, Vec2(-1, 0));
    EXPECT_EQ(holder->currentCharacterIndex, 0);
    // A full turn may be stored as 0 or as 360; the sum and fmod bring both to 0.
    EXPECT_NEAR(std::fmod(Platform(0).rotationPercentage + 360.0f, 360.0f), 0.0f, 1e-3f);
    // Six slow moves: 54 degrees, nearer character 1.
    Swipe(Vec2(-Width() / 10.0f, 0), 6, Vec2(-1, 0));
    EXPECT_EQ(holder->currentCharacterIndex, 1);
    EXPECT_NEAR(Platform(0).rotationPercentage, 90.0f, 1e-3f);
}

TEST_F(CarouselTest, AFlickStepsInItsDirectionUnlessItTurnsBack) {
    Build({4});
    struct Case {
        Vec2 perMove;
        Vec2 last;
        int expected;
    };
    // The rows run in order on one carousel, so each starts where the one before it ended: from 0
    // to 1, 2, 1, 1, 0 and then 3. Adding, removing or moving a row changes what the later ones
    // must expect.
    const Case cases[] = {
        {Vec2(-2, 0), Vec2(-30, 0), 1},  // a quick flick to the left: the next character after a small turn
        {Vec2(-2, 0), Vec2(-30, 0), 2}, {Vec2(2, 0), Vec2(30, 0), 1},  // to the right: the previous one
        {Vec2(-10, 0), Vec2(30, 0), 1},                                // the last movement goes against the drag: the nearest one
        {Vec2(2, 0), Vec2(40, 0), 0},   {Vec2(2, 0), Vec2(40, 0), 3},  // before the first comes the last
    };
    for (const Case& c : cases) {
        // Five moves of two pixels hardly turn the platform, so the nearest character would still
        // be the old one; a changed index can only come from the flick.
        Swipe(c.perMove, 5, c.last);
        EXPECT_EQ(holder->currentCharacterIndex, c.expected);
    }
}

TEST_F(CarouselTest, VerticalDragsMoveBetweenPlatformsAndReturnToTheLastFaced) {
    Build({3, 3, 3, 3});
    ASSERT_EQ(holder->currentPlatformIndex, 0);
    // Facing character 1 first gives the return trip something to remember; from character 0 a
    // forgotten index would look the same.
    holder->NextCharacter();
    StepSeconds(0.5f);
    ASSERT_EQ(holder->currentCharacterIndex, 1);
    // A slow upward drag over 0.72 of the column step, then a release: the nearest platform is the second.
    const float perMove = 0.24f * holder->platformDistance / 2.5f * Height();
    // A drag over the full screen height moves the column 2.5 units, which is why the step is
    // divided by 2.5 and scaled by the height. Three moves of 0.24 make 0.72 of a step, past the
    // half.
    Swipe(Vec2(0, perMove), 3, Vec2(0, 1));
    EXPECT_EQ(holder->currentPlatformIndex, 1);
    EXPECT_NEAR(holder->dragPercentage, holder->platformDistance, 1e-3f);
    // This platform has not been faced before, so it starts at its first character instead of
    // taking over index 1.
    EXPECT_EQ(holder->currentCharacterIndex, 0);
    EXPECT_EQ(manager->currentCharacterObject, Platform(1).characters[0]);
    // A quick downward flick goes back up the column, to the character last faced there.
    Swipe(Vec2(0, -2), 2, Vec2(0, -40));
    EXPECT_EQ(holder->currentPlatformIndex, 0);
    EXPECT_EQ(holder->currentCharacterIndex, 1);
    EXPECT_NEAR(holder->dragPercentage, 0.0f, 1e-3f);
}

TEST_F(CarouselTest, TheColumnEndsStopTheSteps) {
    Build({3, 3});
    // Up lowers the platform index and Down raises it. At either end the step is ignored, whereas
    // turning past the first character wraps to the last.
    holder->UpPlatform();
    StepSeconds(0.5f);
    EXPECT_EQ(holder->currentPlatformIndex, 0);
    holder->DownPlatform();
    StepSeconds(0.5f);
    EXPECT_EQ(holder->currentPlatformIndex, 1);
    holder->DownPlatform();
    StepSeconds(0.5f);
    EXPECT_EQ(holder->currentPlatformIndex, 1);
    EXPECT_NEAR(holder->dragPercentage, holder->platformDistance, 1e-3f);
}

TEST_F(CarouselTest, ADragCannotLeaveTheColumn) {
    Build({3, 3});
    drag->BeginDrag(Vec2(100, 100));
    // The column already rests at 0, so this full-height move would push it below; the value must
    // be held at once, not only on release.
    drag->Drag(Vec2(100, 90), Vec2(0, -Height()));
    EXPECT_FLOAT_EQ(holder->dragPercentage, 0.0f);
    // The pointer position stays the same, so only the movement drives the column. Five screen
    // heights ask for 12.5 units, and the last platform's offset is the limit.
    for (int i = 0; i < 5; ++i) drag->Drag(Vec2(100, 100), Vec2(0, Height()));
    EXPECT_FLOAT_EQ(holder->dragPercentage, holder->platformDistance);
    // No release has happened yet: the current platform already follows the column during the
    // drag.
    EXPECT_EQ(holder->currentCharacterPlatform, &Platform(1));
}

TEST_F(CarouselTest, TheEntryAnimationTurnsToTheCurrentCharacter) {
    const CharacterRewardObject* target = unlocks->characters[7];
    // The character is chosen before Build, so the entry animation has a target. Roster entry 7 in
    // groups of three is platform 7 / 3 = 2, index 7 % 3 = 1.
    manager->SetCurrentCharacter(target->unlockId, false);
    Build({3, 3, 3, 3}, false);
    EXPECT_FALSE(CharacterPlatformHolder::canSpin);
    // Arrows pressed before the entry animation ends do nothing.
    holder->NextCharacter();
    holder->DownPlatform();
    StepSeconds(1.0f);
    EXPECT_TRUE(CharacterPlatformHolder::canSpin);
    EXPECT_EQ(holder->currentPlatformIndex, 2);
    EXPECT_EQ(holder->currentCharacterIndex, 1);
    EXPECT_NEAR(holder->dragPercentage, 2 * holder->platformDistance, 1e-3f);
    // With three characters one step is 120 degrees, so index 1 is faced at 120.
    EXPECT_NEAR(Platform(2).rotationPercentage, 120.0f, 1e-3f);
    EXPECT_EQ(holder->GetCurrentCharacterRig(), Platform(2).characterRigs[1]);
    EXPECT_EQ(holder->GetCharacterRig(*target), Platform(2).characterRigs[1]);
}

TEST_F(CarouselTest, TurningMakesTheFacedCharacterCurrentWithoutSavingIt) {
    Build({4});
    const std::string saved = manager->SelectedCharacter();
    SelectionLog log;
    holder->NextCharacter();
    StepSeconds(0.5f);
    // The platform already faces this character, so the snap must announce nothing: both lists
    // still hold a single entry.
    holder->SnapTo(0, 1);
    StepSeconds(0.5f);
    EXPECT_EQ(manager->currentCharacterObject, Platform(0).characters[1]);
    EXPECT_EQ(manager->SelectedCharacter(), saved);
    EXPECT_EQ(log.ids, std::vector<std::string>{Platform(0).characters[1]->unlockId});
    EXPECT_EQ(highlighted.back(), Platform(0).characters[1]->unlockId);
    // The callback was attached before the entry animation ran, so a size of one also shows that
    // the entry itself highlights nobody.
    EXPECT_EQ(highlighted.size(), 1u);
}

TEST_F(CarouselTest, SnappingToACharacterFindsItsPlatformOrDoesNothing) {
    Build({3, 3, 3, 3});
    // Roster entry 10 is platform 10 / 3 = 3, index 10 % 3 = 1.
    holder->SnapTo(*unlocks->characters[10]);
    StepSeconds(0.5f);
    EXPECT_EQ(holder->currentPlatformIndex, 3);
    EXPECT_EQ(holder->currentCharacterIndex, 1);
    CharacterRewardObject stranger;
    stranger.unlockId = "C_NOBODY";
    holder->SnapTo(stranger);
    StepSeconds(0.5f);
    EXPECT_EQ(holder->currentPlatformIndex, 3);
    // A character on no platform gets the first rig of the first platform, not null and not the
    // rig that is faced now.
    EXPECT_EQ(holder->GetCharacterRig(stranger), Platform(0).characterRigs[0]);
}

TEST_F(CarouselTest, ThePopupLockStopsDragsAndSnaps) {
    Build({4});
    CharacterPlatformHolder::canSpin = false;
    const float before = Platform(0).rotationPercentage;
    // Unlocked, these moves would turn 67.5 degrees and end in a flick, so an index of 0
    // afterwards shows that both the drag and the snap were refused.
    Swipe(Vec2(-Width() / 4.0f, 0), 3, Vec2(-40, 0));
    // The snap's bookkeeping may write 0 as 360; the platform has not turned.
    EXPECT_NEAR(std::fmod(Platform(0).rotationPercentage, 360.0f), std::fmod(before, 360.0f), 1e-4f);
    EXPECT_EQ(holder->currentCharacterIndex, 0);
    EXPECT_FALSE(drag->isDragging);
}

TEST_F(CarouselTest, TheVerticalArrowsShowWhereTheColumnGoes) {
    Build({3, 3, 3});
    GameObject* up = Create("Up");
    GameObject* down = Create("Down");
    holder->upArrow = up;
    holder->downArrow = down;
    struct Case {
        int platform;
        bool up;
        bool down;
    };
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        holder->SnapTo(c.platform, 0);
        StepSeconds(0.5f);
        holder->SetVerticalPlatformArrows();
        EXPECT_EQ(up->activeSelf(), c.up) << c.platform;
        EXPECT_EQ(down->activeSelf(), c.down) << c.platform;
    }
}

TEST_F(CarouselTest, ArrowControlsStayHiddenUntilTheTutorialIsComplete) {
    for (TutorialStep step : {TutorialStep::Intro, TutorialStep::Complete}) {
        data().tutorialStep = step;
        GameObject* controls = Create("Controls");
        auto* group = controls->AddComponent<CanvasGroup>();
        // Each tutorial step gets a new drag area and group, so the check covers what the first
        // engine step sets. No holder is attached, and that work must not need one.
        auto* area = Create("Drag Area")->AddComponent<PlatformDrag>();
        area->controlsGroup = group;
        Step();
        const bool shown = step == TutorialStep::Complete;
        EXPECT_FLOAT_EQ(group->alpha, shown ? 1.0f : 0.0f);
        EXPECT_EQ(group->interactable, shown);
        EXPECT_EQ(group->blocksRaycasts, shown);
    }
    // The value is static and scales with the screen: a width of 1000 pixels gives 5.
    EXPECT_FLOAT_EQ(PlatformDrag::swipeSpeed, Width() * 0.005f);
}

TEST_F(CarouselTest, ModelsKeepTheirSizeOnAScaledPlatformAndNewOnesAreMarked) {
    // Only the second character is marked as new, so the first rig serves as the counter-check
    // that markers are not given to everyone.
    unlocks->newItems->Add(unlocks->characters[1]->unlockId);
    GameObject* column = Create("Platform Holder");
    holder = column->AddComponent<CharacterPlatformHolder>();
    // The prefab must be set before the first Step, because that is when the platforms are made.
    holder->basePlatformPrefab = [](GameObject& root) {
        root.transform().SetLocalScale(Vec3(2.0f));
        root.AddComponent<CharacterRotatingPlatform>()->newIndicatorPrefab = [](GameObject& marker) { marker.SetName("New!"); };
    };
    Step();
    const CharacterRotatingPlatform& platform = Platform(0);
    ASSERT_GE(platform.characterRigs.size(), 2u);
    // The root is scaled by 2, so the model needs a local scale of 0.5 to come out at 1 in the
    // world.
    EXPECT_NEAR(platform.characterRigs[0]->transform().lossyScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(platform.characterRigs[0]->gameObject().Find("New!"), nullptr);
    EXPECT_NE(platform.characterRigs[1]->gameObject().Find("New!"), nullptr);
}

TEST_F(CarouselTest, AnArrowHintBobsWithOneTweenHoweverOftenItIsEnabled) {
    GameObject* arrow = Create("Arrow");
    RectOf(*arrow).SetAnchoredPosition(Vec2(10, 20));
    // The arrow is inactive while the component is added and filled in, so its first enabling sees
    // the direction, distance and timing.
    arrow->SetActive(false);
    auto* bob = arrow->AddComponent<PlatformArrowAnimator>();
    bob->direction = Vec2(0, 1);
    bob->animationDistance = 8;
    bob->timing = 0.5f;
    arrow->SetActive(true);
    // The target is the resting place plus direction times distance: (10, 20) + (0, 1) * 8.
    EXPECT_EQ(bob->targetPos, Vec2(10, 28));
    const int64_t first = bob->animId;
    EXPECT_NE(first, -1);
    arrow->SetActive(false);
    arrow->SetActive(true);
    // Enabling again must keep the running tween. A second one would move the same arrow at the
    // same time.
    EXPECT_EQ(bob->animId, first);
    StepSeconds(0.5f);
    EXPECT_NEAR(RectOf(*arrow).anchoredPosition().y, 28.0f, 0.5f);
    StepSeconds(0.5f);
    EXPECT_NEAR(RectOf(*arrow).anchoredPosition().y, 20.0f, 0.5f);
    // One way takes 0.5 seconds, so a whole trip up and back has passed here; the tween still
    // lives because it repeats.
    EXPECT_TRUE(Tween::IsTweening(static_cast<TweenId>(first)));
}

}  // namespace
}  // namespace zk::testing
