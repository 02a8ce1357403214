/*
 * Puts colliders into and out of contact and checks which callbacks reach which objects, how often
 * and in what order. Journal components write every callback they hear into one shared journal
 * under a label; Story gives the sequence of event kinds for a label with repeats merged, while
 * Only picks the entries that start with a given text, so that they can be counted. The loops that
 * reuse labels clear the journal first, and most tests switch gravity off so that a ball stays
 * where it was put.
 */
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsTest.h"

#include <gtest/gtest.h>

namespace zk::testing {
namespace {

using ContactTest = PhysicsTest;
using Story_ = std::vector<std::string>;

TEST_F(ContactTest, SolidAndTriggerContactsRunEnterStayExitOnBothObjects) {
    struct Case {
        const char* name;
        bool trigger;
    } cases[] = {{"Solid", false}, {"Trigger", true}};
    for (const Case& c : cases) {
        journal.clear();
        GameObject* pad = Ground("Pad");
        pad->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        pad->AddComponent<ContactJournal>(&journal, "pad");
        GameObject* ball = Ball("Ball", {0, 0.45f, 0});  // starts touching the pad
        // A trigger does not hold the ball up, so with gravity it would fall through the pad and
        // the contact would end by itself.
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        ball->AddComponent<ContactJournal>(&journal, "ball");
        Step(10);
        // Lifts the ball well clear of the pad in one jump. The exit is then expected within the
        // next three steps.
        ball->transform().SetPosition({0, 5, 0});
        Step(3);
        const std::string kind = c.trigger ? "Trigger" : "Collision";
        const Story_ expected = {kind + "Enter", kind + "Stay", kind + "Exit"};
        EXPECT_EQ(Story("pad"), expected) << c.name;
        EXPECT_EQ(Story("ball"), expected) << c.name;
        EXPECT_EQ(Only("pad:" + kind + "Enter:Ball").size(), 1u) << c.name;
        // The first of the ten steps goes to the enter, which leaves up to nine for stays; six is
        // a loose lower bound.
        EXPECT_GE(Only("ball:" + kind + "Stay:Pad").size(), 6u) << "a stay for every step in contact";
        // Both objects must be gone before the next case puts a new pair in the same place, or the
        // old ones would join in its contacts.
        GameObject::Destroy(pad);
        GameObject::Destroy(ball);
        Step();
    }
}

TEST_F(ContactTest, CollisionCarriesTheOtherSideAndContactPoints) {
    GameObject* ground = Ground();
    ground->AddComponent<ContactJournal>(&journal, "ground");
    GameObject* ball = Ball("Ball", {0, 2, 0});
    auto* ballJournal = ball->AddComponent<ContactJournal>(&journal, "ball");
    StepSeconds(1.0f);
    ASSERT_FALSE(Only("ball:CollisionEnter").empty());
    const Collision& hit = ballJournal->lastEnter;
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    // The normal points toward the object that hears the callback. It is therefore +y for the ball
    // and, for the same contact, -y for the ground below.
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "pushes the ball up, away from the ground";
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    // The relative velocity is the other side's minus one's own, hence positive here. The ball
    // drops 1.5 before it touches, which at a gravity of 9.81 makes about 5.4, so 4 leaves a
    // margin.
    EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the ground comes up at the falling ball";
    const Collision& seenByGround = ground->GetComponent<ContactJournal>()->lastEnter;
    EXPECT_EQ(seenByGround.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, CallbacksReachEveryComponentOfTheColliderAndOfItsBody) {
    Ground();
    GameObject* hero = Create("Hero");
    hero->transform().SetPosition({0, 1, 0});
    hero->AddComponent<Rigidbody>();
    hero->AddComponent<ContactJournal>(&journal, "hero1");
    hero->AddComponent<ContactJournal>(&journal, "hero2");
    // The child has a collider but no Rigidbody, so its shape belongs to the body on Hero. The
    // contact must reach the collider's own object and also both journals on the body's object,
    // once each.
    GameObject* feet = hero->AddChild("Feet");
    feet->AddComponent<SphereCollider>()->SetRadius(0.5f);
    feet->AddComponent<ContactJournal>(&journal, "feet");
    StepSeconds(1.0f);
    EXPECT_EQ(Only("hero1:CollisionEnter:Ground").size(), 1u);
    EXPECT_EQ(Only("hero2:CollisionEnter:Ground").size(), 1u);
    EXPECT_EQ(Only("feet:CollisionEnter:Ground").size(), 1u);
}

TEST_F(ContactTest, SwitchingAColliderOffOrDestroyingItEndsItsContacts) {
    enum class How { Destroy, Deactivate, DisableCollider };
    struct Case {
        const char* name;
        How how;
        bool trigger;
    } cases[] = {{"DestroySolid", How::Destroy, false},         {"DestroyTrigger", How::Destroy, true},
                 {"DeactivateSolid", How::Deactivate, false},   {"DeactivateTrigger", How::Deactivate, true},
                 {"DisableSolid", How::DisableCollider, false}, {"DisableTrigger", How::DisableCollider, true}};
    for (const Case& c : cases) {
        journal.clear();
        GameObject* pad = Ground("Pad");
        pad->GetComponent<BoxCollider>()->SetIsTrigger(c.trigger);
        pad->AddComponent<ContactJournal>(&journal, "pad");
        GameObject* ball = Ball("Ball", {0, 0.45f, 0});
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        ball->AddComponent<ContactJournal>(&journal, "ball");
        Step(3);
        // Makes sure that there is a contact to end. Otherwise the checks below would say nothing
        // about switching off.
        ASSERT_EQ(physics->world().activePairCount(), 1u) << c.name;
        if (c.how == How::Destroy)
            GameObject::Destroy(ball);
        else if (c.how == How::Deactivate)
            ball->SetActive(false);
        else
            ball->GetComponent<Collider>()->SetEnabled(false);
        Step(3);
        const std::string kind = c.trigger ? "Trigger" : "Collision";
        EXPECT_EQ(Story("pad"), (Story_{kind + "Enter", kind + "Stay", kind + "Exit"})) << c.name;
        EXPECT_EQ(Only("pad:" + kind + "Exit:Ball").size(), 1u) << c.name;
        // Only the pad gets the exit. The ball's story stops at the stay in all three ways of
        // removing it, for solid contacts as well as triggers.
        EXPECT_EQ(Story("ball"), (Story_{kind + "Enter", kind + "Stay"})) << "the side that went away hears no exit";
        EXPECT_EQ(physics->world().activePairCount(), 0u) << c.name;
        GameObject::Destroy(pad);
        // In the Destroy cases the ball is already gone and its pointer must not be used again.
        if (c.how != How::Destroy) GameObject::Destroy(ball);
        Step();
    }
}

/// A pickup that switches itself off the moment something enters it, as coins do.
class VanishOnEnter : public Component {
public:
    // Runs while the enter is still being reported, so the pair ends in the middle of its own
    // first callback.
    void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};

TEST_F(ContactTest, APickupThatVanishesInItsEnterCallbackEndsCleanly) {
    GameObject* coin = Create("Coin");
    coin->AddComponent<SphereCollider>()->SetIsTrigger(true);
    coin->AddComponent<VanishOnEnter>();
    GameObject* hero = Ball("Hero", {0, 0.5f, 0});
    hero->GetComponent<Rigidbody>()->SetUseGravity(false);
    hero->AddComponent<ContactJournal>(&journal, "hero");
    Step(5);
    EXPECT_FALSE(coin->activeSelf());
    // The hero hears the exit although the coin is the one that went away. There is no stay in
    // between because the contact does not outlast its first step.
    EXPECT_EQ(Story("hero"), (Story_{"TriggerEnter", "TriggerExit"}));
}

TEST_F(ContactTest, TriggerOnAKinematicBodyMeetsStaticTriggersButStaticsNeverMeet) {
    GameObject* coin = Create("Coin");
    coin->AddComponent<SphereCollider>()->SetIsTrigger(true);
    coin->AddComponent<ContactJournal>(&journal, "coin");
    GameObject* wall = Create("Wall");
    wall->AddComponent<BoxCollider>();  // static and overlapping the coin: no report
    GameObject* hero = Create("Hero");
    hero->transform().SetPosition({-5, 0, 0});
    // The kinematic body is what lets the hero meet the coin: coin and wall have no body, count as
    // static and do not report each other even though they overlap.
    hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
    hero->AddComponent<BoxCollider>()->SetIsTrigger(true);
    for (int frame = 0; frame < 60; ++frame) {
        // Moves from x = -5 to -5 + 59 * 0.2 = 6.8, so the hero passes right over the coin at the
        // origin and leaves it on the far side. That gives the full enter, stay and exit.
        hero->transform().SetPosition({-5 + frame * 0.2f, 0, 0});
        Step();
    }
    EXPECT_EQ(Story("coin"), (Story_{"TriggerEnter", "TriggerStay", "TriggerExit"}));
    EXPECT_TRUE(Only("coin:TriggerEnter:Wall").empty());
}

TEST_F(ContactTest, IgnoredLayerPairsPassThroughEachOther) {
    struct Case {
        int ballLayer;
        int groundLayer;
        bool lands;
    } cases[] = {{0, 0, true}, {9, 13, false}, {13, 9, false}, {9, 0, true}, {13, 13, true}};
    Physics::IgnoreLayerCollision(9, 13);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 9)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    std::vector<GameObject*> balls;
    float x = 0;
    for (const Case& c : cases) {
        GameObject* g = Ground("Ground", {x, -0.5f, 0}, {2, 1, 2});
        g->SetLayer(c.groundLayer);
        GameObject* b = Ball("Ball", {x, 1, 0});
        b->SetLayer(c.ballLayer);
        // The label is the ball's index, taken before the ball is added to the list, so the check
        // below can look it up by i.
        b->AddComponent<ContactJournal>(&journal, std::to_string(balls.size()));
        balls.push_back(b);
        // The grounds are 2 wide and 5 apart, so a ball that falls through its own ground cannot
        // touch a neighbour.
        x += 5;
    }
    StepSeconds(1.0f);
    for (size_t i = 0; i < balls.size(); ++i) {
        // A ball that landed rests at 0.5, while one in free fall for a second is far below 0, so
        // the sign of y tells them apart.
        const bool landed = balls[i]->transform().position().y > 0;
        EXPECT_EQ(landed, cases[i].lands) << cases[i].ballLayer << " on " << cases[i].groundLayer;
        EXPECT_EQ(Only(std::to_string(i) + ":CollisionEnter").size(), cases[i].lands ? 1u : 0u);
    }
}

TEST_F(ContactTest, ChangingTheMatrixOrALayerAppliesToExistingPairs) {
    GameObject* ground = Ground();
    GameObject* ball = Ball("Ball", {0, 1, 0});
    StepSeconds(0.5f);
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // The layers and the matrix change while the two are already touching. Filtering new pairs
    // alone would not be enough: the standing contact has to end as well.
    ball->SetLayer(9);
    ground->SetLayer(13);
    Physics::IgnoreLayerCollision(9, 13);
    StepSeconds(0.5f);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "the resting ball drops through once the layers ignore each other";
}

TEST_F(ContactTest, EachColliderOfACompoundBodyReportsItsOwnContact) {
    Ground();
    GameObject* dumbbell = Create("Dumbbell");
    dumbbell->transform().SetPosition({0, 1, 0});
    dumbbell->AddComponent<Rigidbody>();
    dumbbell->AddComponent<ContactJournal>(&journal, "body");
    // Both ends are colliders of the one body on Dumbbell. Each end's journal hears just its own
    // contact, while the journal on the body hears both.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = dumbbell->AddChild(x < 0 ? "Left" : "Right");
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.4f);
        end->AddComponent<ContactJournal>(&journal, x < 0 ? "left" : "right");
    }
    StepSeconds(1.5f);
    EXPECT_EQ(Only("left:CollisionEnter:Ground").size(), 1u);
    EXPECT_EQ(Only("right:CollisionEnter:Ground").size(), 1u);
    EXPECT_EQ(Only("body:CollisionEnter:Ground").size(), 2u) << "one per collider pair";
    const auto* left = dumbbell->Find("Left")->GetComponent<ContactJournal>();
    EXPECT_EQ(left->lastEnter.GetContact(0).thisCollider, dumbbell->Find("Left")->GetComponent<Collider>());
    EXPECT_NEAR(dumbbell->transform().position().y, 0.4f, 0.05f) << "it rests on both ends";
}

TEST_F(ContactTest, ATriggerTurnedSolidEndsTheOverlapAndStartsAContact) {
    GameObject* gate = Ground("Gate");
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    gate->AddComponent<ContactJournal>(&journal, "gate");
    GameObject* ball = Ball("Ball", {0, 0.45f, 0});
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(3);
    // The shapes overlap throughout and only the kind of contact changes. The story must close the
    // trigger with an exit before the collision enters, so a listener never has an enter left
    // without its end.
    gate->GetComponent<BoxCollider>()->SetIsTrigger(false);
    Step(3);
    EXPECT_EQ(Story("gate"), (Story_{"TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter", "CollisionStay"}));
}

TEST_F(ContactTest, ABallPlacedDeepInABoxIsReportedAndPushedOut) {
    const float heights[] = {0.45f, 0.1f, -0.2f};  // the last has its centre inside the box
    float x = 0;
    // The ball's lowest point starts 0.05, 0.4 and 0.7 below the ground's top at y = 0. Even from
    // -0.2 the top is the nearest way out, so each case must end at rest at 0.5 with a normal
    // pointing up.
    for (float y : heights) {
        Ground("Ground", {x, -0.5f, 0}, {3, 1, 3});
        GameObject* ball = Ball("Ball", {x, y, 0});
        // The label is made from the height and is rebuilt from the same float below, so the two
        // texts match exactly.
        auto* j = ball->AddComponent<ContactJournal>(&journal, std::to_string(y));
        StepSeconds(1.0f);
        EXPECT_EQ(Only(std::to_string(y) + ":CollisionEnter:Ground").size(), 1u) << y;
        EXPECT_GT(j->lastEnter.GetContact(0).normal.y, 0.9f) << y;
        EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << y;
        x += 10;
    }
}

/// Switches another object off when a given one stops touching it: exits that cause exits.
class ChainOff : public Component {
public:
    ChainOff(std::string trigger, GameObject* next) : trigger_(std::move(trigger)), next_(next) {}
    void OnCollisionExit(const Collision& c) override {
        // Switching the next object off here, inside an exit callback, sets off that object's own
        // exits before this one has finished.
        if (c.gameObject->name() == trigger_) next_->SetActive(false);
    }

private:
    std::string trigger_;
    // Not owned: the object must still exist when the named one leaves.
    GameObject* next_;
};

TEST_F(ContactTest, AnExitThatSwitchesOffAnotherColliderEndsBothContacts) {
    GameObject* pad = Ground("Pad");
    std::vector<GameObject*> balls;
    for (int i = 0; i < 4; ++i) {
        // The balls stand at x = -3, -1, 1 and 3, far enough apart to touch the pad but not each
        // other.
        GameObject* b = Ball("Ball" + std::to_string(i), {i * 2.0f - 3, 0.45f, 0});
        b->GetComponent<Rigidbody>()->SetUseGravity(false);
        balls.push_back(b);
    }
    pad->AddComponent<ContactJournal>(&journal, "pad");
    pad->AddComponent<ChainOff>("Ball0", balls[2]);
    // Completes the chain: Ball0 leaving switches Ball2 off, and Ball2 leaving switches Ball1 off.
    // The order differs from the order of creation, so the removals jump back and forth among the
    // pairs.
    pad->AddComponent<ChainOff>("Ball2", balls[1]);
    Step(3);
    ASSERT_EQ(physics->world().activePairCount(), 4u);
    balls[0]->SetActive(false);
    // There is no Step before this check: the exits, chained ones included, are reported within
    // the SetActive call itself.
    EXPECT_EQ(Only("pad:CollisionExit").size(), 3u) << "Ball0, then Ball2, then Ball1";
    EXPECT_EQ(physics->world().activePairCount(), 1u);
    Step(3);
    // Further steps must not report the same exits a second time.
    EXPECT_EQ(Only("pad:CollisionExit").size(), 3u);
    // Six steps in all give Ball3 one enter and five stays, so it missed none while the other
    // pairs were being removed.
    EXPECT_EQ(Only("pad:CollisionStay:Ball3").size(), 5u) << "the last ball was never disturbed";
}

TEST_F(ContactTest, DisabledComponentsStillHearContacts) {
    GameObject* pad = Ground("Pad");
    pad->AddComponent<ContactJournal>(&journal, "pad")->SetEnabled(false);
    GameObject* ball = Ball("Ball", {0, 0.45f, 0});
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step(2);
    EXPECT_EQ(Only("pad:CollisionEnter:Ball").size(), 1u) << "a disabled listener may switch itself on from here";
}

}  // namespace
}  // namespace zk::testing
