/*
 * Checks that a child's world rotation equals the product of the local rotations along its chain
 * of ancestors, whichever link of that chain changes. A table of small functions drives a single
 * test: each case builds a fresh three-level chain plus a separate turned object, reads the
 * rotation once, applies its change and compares the new reading with a product composed by hand.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/support/EngineTest.h"

#include <functional>

namespace zk::testing {
namespace {

using Transforms = EngineTest;

struct RotationChange {
    const char* what;
    std::function<void(GameObject& grandparent, GameObject& parent, GameObject& child, GameObject& elsewhere)> change;
};

// A transform keeps its world rotation between changes; each change here or above must make it again.
TEST_F(Transforms, TheWorldRotationFollowsEveryChangeOfTheObjectAndItsAncestors) {
    const RotationChange cases[] = {
        {"its own local rotation",
         [](GameObject&, GameObject&, GameObject& c, GameObject&) {
             c.transform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"its parent turns",
         [](GameObject&, GameObject& p, GameObject&, GameObject&) {
             p.transform().Rotate({0, 45, 0});
         }},
        {"its grandparent turns",
         [](GameObject& g, GameObject&, GameObject&, GameObject&) {
             g.transform().SetRotation(QuatFromEuler({10, 0, 0}));
         }},
        {"it moves under another turned object keeping its local pose",
         [](GameObject&, GameObject&, GameObject& c, GameObject& e) { c.SetParent(&e, false); }},
        {"its parent moves under another turned object keeping its local pose",
         [](GameObject&, GameObject& p, GameObject&, GameObject& e) { p.SetParent(&e, false); }},
    };
    for (const RotationChange& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* grandparent = scene().CreateGameObject("Grandparent");
        GameObject* parent = grandparent->AddChild("Parent");
        GameObject* child = parent->AddChild("Child");
        GameObject* elsewhere = scene().CreateGameObject("Elsewhere");
        grandparent->transform().SetLocalEulerAngles({0, 20, 0});
        parent->transform().SetLocalEulerAngles({0, 0, 15});
        child->transform().SetLocalEulerAngles({5, 0, 0});
        elsewhere->transform().SetLocalEulerAngles({0, 0, -70});
        // This early read matters: it gives the transform a chance to keep a value that the change
        // must then invalidate. Without it a stale rotation could go unnoticed.
        const Quat before = child->transform().rotation();

        c.change(*grandparent, *parent, *child, *elsewhere);
        Quat composed = child->transform().localRotation();
        // Parents multiply from the left, so the result is root * ... * parent * child. The walk
        // follows the parents as they are after the change, so in the reparenting cases it goes
        // through Elsewhere.
        for (const Transform* t = child->transform().parent(); t; t = t->parent()) composed = t->localRotation() * composed;
        const Quat now = child->transform().rotation();
        // Guards against an empty case: if the change left the rotation as it was, an outdated
        // value would pass the next check. The absolute value is needed because q and -q are the
        // same rotation.
        EXPECT_GT(1.0f - std::fabs(glm::dot(before, composed)), 1e-6f) << "the case changes the world rotation";
        EXPECT_NEAR(std::fabs(glm::dot(now, composed)), 1.0f, 1e-6f);
        // The matrix and the rotation agree.
        EXPECT_NEAR(glm::length(Vec3(child->transform().localToWorldMatrix() * Vec4(0, 0, 1, 0)) - now * Vec3(0, 0, 1)), 0.0f, 1e-5f);

        GameObject::Destroy(grandparent);
        GameObject::Destroy(elsewhere);
        Step();
    }
}

}  // namespace
}  // namespace zk::testing
