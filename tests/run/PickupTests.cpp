/*
 * Plays the pickups of a run in the real scene: coins, magnet, shield, boost and portal, with
 * their payment, their animations, particles and sounds. The fixture starts the hero climbing, and
 * a block is either put a little above it, to be reached by climbing, or out of reach, where its
 * animation can be watched or its trigger called by hand. Taken coins reach the wallet only after
 * their flight, so the payment checks wait for the landing. A table of effects at the end pairs
 * each particle system with the event that plays it, and one parameterised test goes through that
 * table.
 */
#include "customisation/CharacterManager.h"
#include "customisation/CharacterRig.h"
#include "customisation/ColorManager.h"
#include "economy/CoinCollectionAnimation.h"
#include "economy/CurrencyManager.h"
#include "economy/SaveManager.h"
#include "economy/UnlocksManager.h"
#include "platform/Systems.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "run/BlockLook.h"
#include "run/Boost.h"
#include "run/CameraMovement.h"
#include "run/Coin.h"
#include "run/Magnet.h"
#include "run/ObstacleManager.h"
#include "run/ObstacleSheet.h"
#include "run/PersistentUI.h"
#include "run/Player.h"
#include "run/Portal.h"
#include "run/RunScenes.h"
#include "run/Shield.h"
#include "run/StartScreen.h"
#include "shell/AudioManager.h"
#include "tests/run/BlockTestSupport.h"
#include "tests/support/EngineTest.h"

#include <cmath>

namespace zk {
namespace {

using testing::PlaceBlock;

/// Out of the waiting hero's reach.
const Vec3 AWAY(2.0f, -20.0f, 0.0f);

/// The coin's disc as drawn, turned in the coin's parent's frame: the coin's own turn and its face's.
Quat DrawnTurn(const Coin& coin) {
    // The face may be missing, in which case the identity rotation stands in for it. The face is a
    // child of the coin, so the coin's own turn comes first in the product.
    const GameObject* face = coin.gameObject().Find(Coin::FACE);
    return coin.transform().localRotation() * (face ? face->transform().localRotation() : Quat(1, 0, 0, 0));
}

/// The real scene "Main" with a wallet, the track moved far above the hero, and pickups placed by
/// each test in the hero's way.
class PickupTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::ForceBatteryLevel(1.0f);
        PlatformOptions options;
        options.headless = true;
        ASSERT_TRUE(InstallPlatformSystems(engine(), options));
        // The save comes before the wallet, and both exist before the scene is loaded. The check
        // further down makes sure the wallet is still there after the load.
        scene().CreateGameObject("SaveManager")->AddComponent<SaveManager>();
        scene().CreateGameObject("CurrencyManager")->AddComponent<CurrencyManager>();
        // The scene is loaded by name, so the names have to be registered first.
        RegisterRunScenes();
        engine().scenes().LoadScene("Main");
        Step(2);
        player = Player::instance;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(CurrencyManager::instance, nullptr);
    }
    void TearDown() override {
        // StartRun leaves finger 0 on the screen, and without the reset the next test would begin
        // with that touch.
        Input::Reset();
        Device::ForceBatteryLevel(-1.0f);
        EngineTest::TearDown();
    }
    void StartRun(float laneX = 0.0f) {
        StartScreen::instance->StartGame();
        StepSeconds(0.2f);
        ASSERT_TRUE(player->gameStarted);
        ObstacleManager::instance->Restart(100000.0f);
        // The finger goes down after the track has been moved away, so the hero sets off with a
        // clear way in front of it.
        Input::FingerDown(0, Vec2(player->ScreenXOfLaneX(laneX), 300));
        Step();
    }
    /// A block of `kind` placed `above` units over the hero at lane x `x`.
    template <typename T>
    T* Ahead(const char* kind, float x, float above, const std::function<void(T&)>& configure = {}) {
        // The height is fixed when the block is placed. The hero climbs on from there and reaches
        // the block after a moment, so the caller has to step frames before looking at the result.
        return PlaceBlock<T>(kind, configure, Vec3(x, HeroY() + above, 0));
    }
    float HeroY() const { return player->transform().position().y; }
    Currency Wallet() const { return CurrencyManager::instance->Currency; }

public:
    // These three are public because the lambdas of the effect table lie outside the class and
    // call them on a reference to the fixture.
    void TakeMagnet() {
        Ahead<Magnet>("Magnet", 0.0f, 1.0f);
        StepSeconds(0.5f);
    }
    void TakeBoost(float blastSec) {
        Ahead<Boost>("Boost", 0.0f, 1.0f);
        // Waits for the touch itself and not for a fixed time, so that the seconds after it are
        // counted from the start of the boost.
        for (int i = 0; i < 60 && !Boost::isBoosting; ++i) Step();
        // The first second of a boost only turns the camera; the blast follows.
        StepSeconds(1.0f + blastSec);
    }
    void PassPortal() {
        // Calls the switch itself, so no portal has to be placed and passed.
        CameraMovement::instance->SwitchGameCamera();
        Step(2);
    }

protected:
    Player* player = nullptr;
};

TEST_F(PickupTest, ACoinPaysOneCoinOfTheBatteryColourReadAtPickup) {
    struct Case {
        float realCharge;
        float forcedCharge;  // outside [0, 1]: none
        BatteryState paid;
    };
    // A forced charge of -1 means none, and the real one decides: 0.9 green, 0.5 yellow, 0.2 red.
    // In the last two cases the forced charge contradicts the real one and has to win.
    const Case cases[] = {{0.9f, -1, BatteryState::Green},
                          {0.5f, -1, BatteryState::Yellow},
                          {0.2f, -1, BatteryState::Red},
                          {0.2f, 0.8f, BatteryState::Green},  // the tutorial's forced charge wins
                          {0.9f, 0.1f, BatteryState::Red}};
    StartRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.realCharge << " forced " << c.forcedCharge);
        Device::ForceBatteryLevel(c.realCharge);
        PersistentUI::instance->BatteryLevelCheat(c.forcedCharge);
        const Currency before = Wallet();
        Coin* coin = Ahead<Coin>("Coin", 0.0f, 1.5f);
        ASSERT_NE(coin, nullptr);
        // Stops in the frame in which the coin is taken. The wallet can then be checked while the
        // flight has only just begun.
        for (int i = 0; i < 60 && coin->gameObject().activeSelf(); ++i) Step();
        EXPECT_FALSE(coin->gameObject().activeSelf()) << "a taken coin hides";
        EXPECT_EQ(coin->currencyValue, Currency().SetToState(c.paid, 1));
        ASSERT_NE(CoinCollectionAnimation::instance, nullptr) << "the scene flies its coins to the counters";
        EXPECT_EQ(Wallet(), before) << "paid when the flying coin lands";
        // The colour was read at pickup: a change of charge in flight does not matter.
        Device::ForceBatteryLevel(c.realCharge > 0.5f ? 0.1f : 0.9f);
        // The extra 0.2 s give the landing a few frames of leeway.
        StepSeconds(CoinCollectionAnimation::FLIGHT_SECONDS + 0.2f);
        EXPECT_EQ(Wallet() - before, Currency().SetToState(c.paid, 1));
        EXPECT_EQ(SaveManager::instance->saveData->player_currency, Wallet()) << "the wallet is saved";
    }
    // Ends the forced charge that the last case left behind.
    PersistentUI::instance->BatteryLevelCheat(-1);
}

TEST_F(PickupTest, ACoinTurnsItsSpinRateInDegreesEveryFrameAndFollowsANewRate) {
    Coin* coin = PlaceBlock<Coin>("Coin", {}, AWAY);
    ASSERT_NE(coin, nullptr);
    Step();
    auto turnOverOneFrame = [&] {
        const Quat before = DrawnTurn(*coin);
        Step();
        // Taking the old rotation off the new one leaves the turn of this single frame, seen in
        // the coin's own frame.
        const Quat turn = glm::inverse(before) * DrawnTurn(*coin);
        // For a turn about y alone, the x and z parts are zero and the length of the vector part
        // equals the size of y.
        EXPECT_NEAR(std::fabs(turn.y), glm::length(Vec3(turn.x, turn.y, turn.z)), 1e-5f) << "turns about its own y axis";
        return glm::degrees(glm::angle(turn));
    };
    EXPECT_NEAR(turnOverOneFrame(), coin->spinRate, 1e-2f);
    coin->spinRate = 7.0f;
    // The rate is in degrees per frame, so a rate of 7 turns the coin by 7 degrees in the one
    // frame stepped.
    EXPECT_NEAR(turnOverOneFrame(), 7.0f, 1e-2f);
    coin->spinRate = 2.5f;
    EXPECT_NEAR(turnOverOneFrame(), 2.5f, 1e-2f);
}

TEST_F(PickupTest, ACoinPaysTwoOnlyWhileTheHeroWearsTheGentleman) {
    UnlocksManager* unlocks = UnlocksManager::instance;
    CharacterManager* characters = CharacterManager::instance;
    ASSERT_TRUE(unlocks && characters);
    const AccessoryRewardObject* gentleman = nullptr;
    const AccessoryRewardObject* other = nullptr;
    for (const auto* accessory : unlocks->accessories) {
        if (accessory->rewardLabel == Coin::BONUS_ACCESSORY_LABEL)
            gentleman = accessory;
        else if (!other && accessory->rewardLabel != "None")
            other = accessory;
    }
    ASSERT_TRUE(gentleman && other);
    StartRun();
    const std::pair<const AccessoryRewardObject*, int> cases[] = {{other, 1}, {gentleman, 2}};
    for (const auto& [accessory, paid] : cases) {
        SCOPED_TRACE(accessory->rewardLabel);
        unlocks->Unlock(*accessory);
        characters->EquipRewardToCharacter(characters->currentCharacter.charId, *accessory);
        // The same character is chosen again after equipping, and a frame passes before the rig is
        // asked what it wears.
        characters->SetCurrentCharacter(characters->currentCharacter.charId, false);
        Step();
        ASSERT_NE(player->CharacterRig(), nullptr);
        // Without this check, a coin paying 1 could also mean that the accessory was not put on.
        ASSERT_EQ(player->CharacterRig()->EquippedAccessory(), accessory);
        const Currency before = Wallet();
        Coin* coin = Ahead<Coin>("Coin", 0.0f, 1.5f);
        for (int i = 0; i < 60 && coin->gameObject().activeSelf(); ++i) Step();
        StepSeconds(CoinCollectionAnimation::FLIGHT_SECONDS + 0.2f);
        // The fixture's full charge makes the coin green, so the amount stands in the first place.
        EXPECT_EQ(Wallet() - before, Currency(paid, 0, 0, 0));
    }
}

TEST_F(PickupTest, ACoinOffThePathStaysUntilTheMagnetAuraPullsItIn) {
    StartRun(-1.5f);
    const Currency before = Wallet();
    // The hero keeps to -1.5 and the coin lies at 1.0. In 0.6 s the hero climbs past it without
    // touching it.
    Coin* missed = Ahead<Coin>("Coin", 1.0f, 1.5f);
    StepSeconds(0.6f);
    EXPECT_TRUE(missed->gameObject().activeSelf()) << "2.5 units aside, no magnet";
    EXPECT_EQ(Wallet(), before);

    Ahead<Magnet>("Magnet", -1.5f, 1.0f);
    StepSeconds(0.4f);
    ASSERT_TRUE(player->isMagnetized);
    Coin* pulled = Ahead<Coin>("Coin", 1.0f, 1.5f);
    const float startX = pulled->transform().position().x;
    Step(3);
    EXPECT_LT(pulled->transform().position().x, startX) << "drawn towards the hero";
    // The pull is limited by its speed times the fixed time step, so three frames may move the
    // coin by at most three such steps.
    EXPECT_LE(startX - pulled->transform().position().x, 3 * Coin::MAGNET_PULL_SPEED * Time::fixedDeltaTime() + 1e-4f);
    StepSeconds(0.6f + CoinCollectionAnimation::FLIGHT_SECONDS);
    EXPECT_FALSE(pulled->gameObject().activeSelf());
    // Exactly one coin: the one passed before the magnet was taken stays behind and does not pay.
    EXPECT_EQ(Wallet() - before, Currency(1, 0, 0, 0));
}

TEST_F(PickupTest, AMagnetTakenWhileMagnetisedKeepsTheMagnetAndStillCountsASpecial) {
    StartRun();
    const int speedIndex = player->speedIndex;
    const int specialIndex = ObstacleManager::instance->specialIndex;
    Magnet* first = Ahead<Magnet>("Magnet", 0.0f, 1.0f);
    StepSeconds(0.4f);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(player->isMagnetized);
    ASSERT_NE(player->magnetParticles, nullptr);
    EXPECT_TRUE(player->magnetParticles->activeSelf()) << "the aura is on";
    Ahead<Magnet>("Magnet", 0.0f, 1.0f);
    StepSeconds(0.4f);
    EXPECT_TRUE(player->isMagnetized);
    EXPECT_TRUE(player->magnetParticles->activeSelf());
    // The speed index is what proves that both magnets were counted, since the special index is
    // back at its old value after two flips.
    EXPECT_EQ(player->speedIndex, speedIndex + 2);
    EXPECT_EQ(ObstacleManager::instance->specialIndex, specialIndex) << "two specials flip the next one twice";
}

TEST_F(PickupTest, AShieldPickupRaisesTheShieldAndCountsASpecial) {
    StartRun();
    const int speedIndex = player->speedIndex;
    Shield* shield = Ahead<Shield>("Shield", 0.0f, 1.0f);
    ASSERT_NE(shield->localCollider, nullptr);
    // A trigger reports the touch without being a solid obstacle, so the pickup does not get in
    // the hero's way.
    EXPECT_TRUE(shield->localCollider->isTrigger());
    StepSeconds(0.4f);
    EXPECT_FALSE(shield->gameObject().activeSelf());
    EXPECT_TRUE(player->isShielded);
    EXPECT_EQ(player->speedIndex, speedIndex + 1);
}

TEST_F(PickupTest, ABoostCarriesTheHero75UnitsUpAndRebuildsTheTrackWithoutAdvancingTheCadence) {
    StartRun();
    const int speedIndex = player->speedIndex;
    const int spawned = ObstacleManager::instance->sheetsSpawned;
    Boost* boost = Ahead<Boost>("Boost", 0.0f, 1.0f);
    for (int i = 0; i < 60 && !Boost::isBoosting; ++i) Step();
    ASSERT_TRUE(Boost::isBoosting);
    EXPECT_TRUE(player->isBoosting);
    EXPECT_TRUE(player->stopMovement);
    // While boosting, the hero is moved by the boost and not by its own steering or by physics.
    // All of these switches have to be undone at the end, and the same set is checked again below.
    EXPECT_TRUE(player->rigidBody->isKinematic());
    EXPECT_EQ(player->gameObject().layer(), 13);
    EXPECT_EQ(player->speedIndex, speedIndex + 1);
    const float takenAt = HeroY();

    // Placed almost on the hero, so that it is touched during the first second, when the hero is
    // standing still.
    Boost* ignored = Ahead<Boost>("Boost", 0.0f, 0.2f);
    StepSeconds(0.95f);
    EXPECT_NEAR(HeroY(), takenAt, 0.05f) << "the first second only turns the camera";
    EXPECT_TRUE(ignored->gameObject().activeSelf()) << "a boost touched during a boost stays";
    EXPECT_EQ(player->speedIndex, speedIndex + 1);
    // Two seconds at most, so a boost that does not end fails the checks below and does not hang
    // the test.
    for (int i = 0; i < 120 && Boost::isBoosting; ++i) Step();
    EXPECT_FALSE(Boost::isBoosting);
    EXPECT_FALSE(player->isBoosting);
    EXPECT_FALSE(player->stopMovement);
    EXPECT_FALSE(player->rigidBody->isKinematic());
    EXPECT_EQ(player->gameObject().layer(), 0);
    EXPECT_NEAR(HeroY(), takenAt + Boost::BOOST_HEIGHT, 0.5f);
    const float landed = HeroY();
    StepSeconds(0.5f);
    // Half a second at the hero's own climb of three times its target speed is the most allowed,
    // which shows that no speed is left over from the blast.
    EXPECT_LT(HeroY() - landed, 0.5f * 3.0f * player->TargetSpeed() + 0.1f) << "the hero climbs on at its own speed";
    EXPECT_FALSE(player->gameOver);
    // The track is built anew around the landing point, but the count that the spacing of specials
    // depends on must not move on.
    EXPECT_EQ(ObstacleManager::instance->sheetsSpawned, spawned) << "the rebuilt sheets are not counted";
    const ObstacleSheet* lowest = ObstacleManager::instance->sheetControllers.front();
    // Measured from where the boost was taken, not from the landing height, so an error in the
    // landing cannot hide one in the track.
    EXPECT_NEAR(lowest->transform().position().y, takenAt + Boost::BOOST_HEIGHT + 4.5f + 3.0f, 0.5f);
    EXPECT_TRUE(boost->gameObject().activeSelf()) << "the taken boost is left to its sheet";
}

TEST_F(PickupTest, BothHeroCollidersReportingInOneStepTakeAPickupOnce) {
    StartRun();
    ASSERT_NE(player->triggerCollider, nullptr);
    ASSERT_NE(player->physicsCollider, nullptr);
    const Currency before = Wallet();
    const int speedIndex = player->speedIndex;
    Coin* coin = PlaceBlock<Coin>("Coin", {}, AWAY);
    Shield* shield = PlaceBlock<Shield>("Shield", {}, AWAY);
    Magnet* magnet = PlaceBlock<Magnet>("Magnet", {}, AWAY);
    // The blocks lie out of reach and the triggers are called by hand, so that each pickup gets
    // exactly two reports, one from each collider, and no real contact adds a third.
    for (ObstacleBlock* block : std::initializer_list<ObstacleBlock*>{coin, shield, magnet}) {
        block->OnTriggerEnter(*player->physicsCollider);
        block->OnTriggerEnter(*player->triggerCollider);
    }
    StepSeconds(CoinCollectionAnimation::FLIGHT_SECONDS + 0.2f);
    // The second report has to find the pickup already taken, or the coin would pay 2 and the
    // speed index would rise by 4.
    EXPECT_EQ(Wallet() - before, Currency(1, 0, 0, 0));
    EXPECT_EQ(player->speedIndex, speedIndex + 2) << "one special for the shield, one for the magnet";
}

TEST_F(PickupTest, TheBoostArrowsLightOneAfterAnotherFromTheLowest) {
    Boost* boost = PlaceBlock<Boost>("Boost", {}, AWAY);
    ASSERT_EQ(boost->arrowRenderers.size(), 3u);
    // Besides finding the lit arrow, this checks that exactly one is lit at the moment of asking.
    auto lit = [&] {
        int which = -1, count = 0;
        for (size_t i = 0; i < boost->arrowRenderers.size(); ++i)
            if (IsLookLit(*boost->arrowRenderers[i])) ++count, which = static_cast<int>(i);
        EXPECT_EQ(count, 1);
        return which;
    };
    EXPECT_EQ(lit(), 0);
    // The sequence 0, 1, 2, 0, 1 covers a full round and the wrap back to the lowest arrow.
    for (int expected : {1, 2, 0, 1}) {
        StepSeconds(0.15f);
        EXPECT_EQ(lit(), expected);
    }
}

TEST_F(PickupTest, ThePortalArrowsRunUpwardThenRest) {
    Portal* portal = PlaceBlock<Portal>("Portal", {}, AWAY);
    ASSERT_TRUE(portal->CompareTag("Portal"));
    // Returns -1 when no arrow is lit, which is how the pause between two runs appears in the
    // list.
    auto lit = [&] {
        int which = -1;
        for (int i = 0; i < 3; ++i) {
            const bool left = IsLookLit(*portal->leftArrows[static_cast<size_t>(i)]);
            EXPECT_EQ(left, IsLookLit(*portal->rightArrows[static_cast<size_t>(i)])) << "both sides together";
            if (left) which = i;
        }
        return which;
    };
    const double start = Time::time();
    std::vector<std::pair<double, int>> changes{{0, lit()}};
    // A hundred frames are about 1.67 s: long enough for the change at 1.6 s and too short for the
    // one that would follow at 1.7 s.
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        if (lit() != changes.back().second) changes.push_back({Time::time() - start, lit()});
    }
    // One round takes 0.75 s: three arrows of 0.1 s each, from index 2 down to 0, and then 0.45 s
    // of darkness. The second and third rounds start at 0.75 and 1.5.
    const std::vector<std::pair<double, int>> expected = {{0, 2},    {0.1, 1},  {0.2, 0},   {0.3, -1}, {0.75, 2},
                                                          {0.85, 1}, {0.95, 0}, {1.05, -1}, {1.5, 2},  {1.6, 1}};
    // The sizes have to match first, because the loop indexes both lists.
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The look is sampled once a frame, so a change may be seen up to one frame away from its
        // exact time.
        EXPECT_NEAR(changes[i].first, expected[i].first, 1.0 / 60.0 + 1e-6) << i;
        EXPECT_EQ(changes[i].second, expected[i].second) << i;
    }
}

TEST_F(PickupTest, TheMagnetRestsHalfASecondThenFlashesItsSparksOnOffOn) {
    Magnet* magnet = PlaceBlock<Magnet>("Magnet", {}, AWAY);
    ASSERT_NE(magnet->magnet, nullptr);
    ASSERT_NE(magnet->electric, nullptr);
    // The search includes inactive children, so the renderer is found even while the sparks are
    // hidden.
    auto sparks = [&] { return magnet->electric->GetComponentInChildren<Renderer>(true)->enabled(); };
    const double start = Time::time();
    // (seconds in, charged look, sparks shown) at every change.
    std::vector<std::tuple<double, bool, bool>> changes{{0, IsLookLit(*magnet->magnet), sparks()}};
    for (int frame = 0; frame < 110; ++frame) {
        Step();
        const auto now = std::make_tuple(Time::time() - start, IsLookLit(*magnet->magnet), sparks());
        // The time differs in every frame, so only the two flags are compared.
        if (std::get<1>(now) != std::get<1>(changes.back()) || std::get<2>(now) != std::get<2>(changes.back())) changes.push_back(now);
    }
    // A round lasts 1.25 s: half a second of rest, then three quarters of a second with the
    // charged look, during which the sparks go on, off and on. The second round's first flash
    // therefore comes at 1.25 + 0.5 = 1.75.
    const std::vector<std::tuple<double, bool, bool>> expected = {{0, false, false}, {0.5, true, true},    {0.75, true, false},
                                                                  {1.0, true, true}, {1.25, false, false}, {1.75, true, true}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(std::get<0>(changes[i]), std::get<0>(expected[i]), 1.0 / 60.0 + 1e-6) << i;
        EXPECT_EQ(std::get<1>(changes[i]), std::get<1>(expected[i])) << i;
        EXPECT_EQ(std::get<2>(changes[i]), std::get<2>(expected[i])) << i;
    }
}

TEST_F(PickupTest, TheShieldPulsesBetweenItsPaletteColoursEverySecond) {
    Shield* shield = PlaceBlock<Shield>("Shield", {}, AWAY);
    ASSERT_NE(shield->shield, nullptr);
    auto* renderer = shield->shield->GetComponent<Renderer>();
    auto distance = [](Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); };
    // If the two colours were less than 0.1 apart, one colour could lie within 0.05 of both, and
    // the checks below could pass without any pulse.
    ASSERT_GT(distance(shield->onColor, shield->offColor), 0.1f);
    StepSeconds(1.0f);
    EXPECT_LT(distance(renderer->tweenColor(), shield->onColor), 0.05f) << "on after a second";
    StepSeconds(1.0f);
    EXPECT_LT(distance(renderer->tweenColor(), shield->offColor), 0.05f) << "off after another";
}

TEST_F(PickupTest, ACoinStartsAtAWholeRandomAngleAndSpinsByItsRateEveryFrame) {
    Coin* coin = PlaceBlock<Coin>("Coin", {}, AWAY);
    ASSERT_TRUE(coin->gameObject().activeInHierarchy());
    const Quat start = DrawnTurn(*coin);
    const Vec3 axis = glm::axis(start);
    // The angle comes out positive, with the axis pointing up or down. Giving it the sign of y
    // makes it a turn about the upward axis.
    const float startDegrees = glm::degrees(glm::angle(start)) * (axis.y < 0 ? -1.0f : 1.0f);
    EXPECT_NEAR(std::fabs(axis.y), 1.0f, 1e-3f) << "turned about y only";
    EXPECT_NEAR(startDegrees, std::round(startDegrees), 1e-2f) << "a whole number of degrees";
    // Thirty long frames of 0.1 s have to turn the coin by 30 times its rate, just as short ones
    // would, since the spin goes by frames and not by seconds.
    Step(30, 0.1f);
    const Quat expected = start * glm::angleAxis(glm::radians(30.0f * coin->spinRate), Vec3(0, 1, 0));
    // Takes the expected rotation off the actual one and measures the angle that is left.
    EXPECT_LT(glm::degrees(glm::angle(glm::normalize(glm::inverse(expected) * DrawnTurn(*coin)))), 0.05f);
}

TEST_F(PickupTest, ACoinPickupBurstsThePayingColourWhereTheCoinWasFromOneKeptSystem) {
    ASSERT_NE(player->coinParticles, nullptr);
    auto* burst = player->coinParticles->GetComponent<ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    ASSERT_FALSE(burst->bursts.empty()) << "the look gives the burst's count";
    const int perPickup = burst->bursts.front().count;
    ASSERT_GT(perPickup, 0);
    ASSERT_NE(ColorManager::instance, nullptr);
    struct Case {
        float forcedCharge;
        BatteryState paid;
    };
    const Case cases[] = {{0.9f, BatteryState::Green}, {0.5f, BatteryState::Yellow}, {0.1f, BatteryState::Red}};
    StartRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "forced " << c.forcedCharge);
        PersistentUI::instance->BatteryLevelCheat(c.forcedCharge);
        // Particles from an earlier case must not be counted with this one.
        burst->Clear();
        const Vec3 coinAt = player->physicsCollider->transform().position() + Vec3(0.0f, 0.2f, 0.0f);
        Coin* coin = PlaceBlock<Coin>("Coin", {}, coinAt);
        const uint64_t before = ParticleSystem::emittedCount();
        coin->OnTriggerEnter(*player->triggerCollider);
        // The counter is shared by all systems, so the exact difference shows that the pickup
        // emitted one burst and nothing else.
        EXPECT_EQ(ParticleSystem::emittedCount() - before, static_cast<uint64_t>(perPickup));
        ASSERT_EQ(burst->particleCount(), perPickup) << "the kept system holds the burst";
        const Color paying = ColorManager::instance->GetBatteryColorForState(c.paid);
        for (const ParticleSystem::Particle& p : burst->particles()) {
            EXPECT_EQ(p.startColor, paying);
            // Particle positions belong to their system, so they are converted to the world before
            // being compared with the coin's place.
            EXPECT_LT(glm::length(burst->WorldPosition(p) - coinAt), 1.0f) << "born where the coin was";
        }
        StepSeconds(1.0f);
        EXPECT_EQ(burst->particleCount(), 0) << "the burst dies out";
        // The same component has to be there after each pickup, which shows that the one system is
        // reused.
        EXPECT_EQ(player->coinParticles->GetComponent<ParticleSystem>(), burst) << "no new system per pickup";
    }
    PersistentUI::instance->BatteryLevelCheat(-1);
}

TEST_F(PickupTest, ASkinsScreenParticlesFillTheViewUnderTheRigAndGoWithTheSkin) {
    CameraMovement* camera = CameraMovement::instance;
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->persistentParticleParent, nullptr);
    ASSERT_NE(player->CharacterRig(), nullptr);
    ASSERT_NE(UnlocksManager::instance, nullptr);
    // The cast gives null both for an unknown id and for a reward that is not a skin, and the
    // ASSERTs below catch either.
    const auto* snowy = dynamic_cast<const SkinRewardObject*>(UnlocksManager::instance->GetUnlockWithID("S_000001"));
    const auto* plain = dynamic_cast<const SkinRewardObject*>(UnlocksManager::instance->GetUnlockWithID("S_000000"));
    ASSERT_NE(snowy, nullptr);
    ASSERT_NE(plain, nullptr);
    GameObject* parent = camera->persistentParticleParent;
    EXPECT_EQ(parent->transform().parent(), &camera->transform()) << "rides with the rig";

    player->CharacterRig()->SetSkin(*snowy);
    StartRun();
    StepSeconds(1.0f);
    ASSERT_EQ(parent->childCount(), 1u);
    auto* snow = parent->GetChild(0)->GetComponent<ParticleSystem>();
    ASSERT_NE(snow, nullptr);
    EXPECT_TRUE(snow->isEmitting());
    EXPECT_GT(snow->particleCount(), 0);

    player->CharacterRig()->SetSkin(*plain);
    // The count is taken a frame after the change of skin, when the old effect has gone.
    Step();
    EXPECT_EQ(parent->childCount(), 0u) << "a skin without one leaves the view clear";
}

/// An effect of the climb and the moment that plays it.
struct EffectMoment {
    // Shown in the trace of a failing case, to tell the table's rows apart.
    const char* moment;
    /// The effect's system in the scene.
    std::function<ParticleSystem*(Player&, CameraMovement&)> effect;
    /// Brings the moment about on a climbing hero.
    std::function<void(PickupTest&)> bring;
    /// Seconds after the moment by which it has stopped emitting.
    float overAfterSec;
};

// A negative time marks an effect that goes on as long as what it shows, such as the magnet's
// aura. The two boost rows look at the parent system and its first child, and the short flash is
// looked at earlier, 0.1 s into the blast instead of 0.3 s.
const EffectMoment EFFECT_MOMENTS[] = {
    {"the magnet is taken", [](Player& p, CameraMovement&) { return p.magnetParticles->GetComponentInChildren<ParticleSystem>(true); },
     [](PickupTest& t) { t.TakeMagnet(); }, -1.0f},
    {"the boost blasts off", [](Player&, CameraMovement& c) { return c.boostParticles->GetComponent<ParticleSystem>(); },
     [](PickupTest& t) { t.TakeBoost(0.3f); }, 1.5f},
    {"the boost flashes as it blasts off",
     [](Player&, CameraMovement& c) { return c.boostParticles->GetChild(0)->GetComponent<ParticleSystem>(); },
     [](PickupTest& t) { t.TakeBoost(0.1f); }, 0.5f},
    {"a portal switches the view", [](Player&, CameraMovement& c) { return c.portalEffect->GetComponent<ParticleSystem>(); },
     [](PickupTest& t) { t.PassPortal(); }, 0.5f},
};

// The parameter is an index into the table, and the test looks up the row itself.
class PickupEffectTest : public PickupTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PickupEffectTest, TheEffectPlaysAtItsMomentAndNotBefore) {
    const EffectMoment& m = EFFECT_MOMENTS[GetParam()];
    SCOPED_TRACE(m.moment);
    ASSERT_NE(CameraMovement::instance, nullptr);
    // Fetched before the run starts, so the quiet check and the later one look at the same system.
    ParticleSystem* effect = m.effect(*player, *CameraMovement::instance);
    ASSERT_NE(effect, nullptr);
    StartRun();
    StepSeconds(0.5f);
    EXPECT_EQ(effect->particleCount(), 0) << "quiet before its moment";
    m.bring(*this);
    EXPECT_GT(effect->particleCount(), 0);
    EXPECT_TRUE(effect->gameObject().activeInHierarchy());
    if (m.overAfterSec < 0) {
        EXPECT_TRUE(effect->isEmitting()) << "lasts as long as what it shows";
        // A lasting effect has no end to wait for, so the remaining checks do not apply to it.
        return;
    }
    StepSeconds(m.overAfterSec);
    EXPECT_FALSE(effect->isEmitting()) << "over with its moment";
}

// The range excludes its end and takes it from the table's size, so a new row gets its own test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Moments, PickupEffectTest, ::testing::Range<size_t>(0, std::size(EFFECT_MOMENTS)));

TEST_F(PickupTest, QuickPickupsSoundTheCoinMelodyInTurnAndAPauseDoesNotRestartIt) {
    AudioManager* audio = AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    const std::vector<AudioSource*>& notes = audio->collectSFXAudioSources;
    // The indices below go by the number of sources and are used on the notes, so both lists have
    // to be equally long.
    ASSERT_EQ(notes.size(), audio->coinNotes.size());
    StartRun();
    // The note each pickup sounds, read as the pitch of the one collect source it started.
    auto takeOne = [&] {
        // Everything is silenced first, so a source that plays afterwards was started by this
        // pickup.
        for (AudioSource* source : notes) source->Stop();
        Coin* coin = PlaceBlock<Coin>("Coin", {}, AWAY);
        coin->OnTriggerEnter(*player->triggerCollider);
        float pitch = 0.0f;
        int playing = 0;
        for (AudioSource* source : notes)
            if (source->isPlaying()) {
                pitch = source->pitch();
                ++playing;
            }
        EXPECT_EQ(playing, 1);
        return pitch;
    };
    const int start = audio->currentCoinNote;
    const size_t count = notes.size();
    // One pickup more than there are notes covers the wrap. With four notes and a start at 2, the
    // order is 2, 3, 0, 1, 2.
    for (size_t i = 0; i < count + 1; ++i)
        EXPECT_FLOAT_EQ(takeOne(), audio->coinNotes[(static_cast<size_t>(start) + i) % count]) << "pickup " << i;
    StepSeconds(2.0f);
    // The pickup after the pause takes the next note in line, 3 in that example, and not the first
    // one again.
    EXPECT_FLOAT_EQ(takeOne(), audio->coinNotes[(static_cast<size_t>(start) + count + 1) % count])
        << "the melody goes on after a pause";
}

}  // namespace
}  // namespace zk
