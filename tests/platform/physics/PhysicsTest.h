/*
 * Supports physics tests that build a small scene, step the engine and check the outcome.
 * Listeners append their callbacks as strings to one vector, shared by pointer, so the order
 * across several objects is kept; the filters then pick lines by their leading label. The
 * fixture's SetUp must run before a test uses the physics system, so a fixture that overrides it
 * has to call it first.
 */
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace zk::testing {

/// Writes every contact and trigger callback it hears as "<label>:<Hook>:<other object>".
class ContactJournal : public Component {
public:
    // The journal is borrowed, so the vector must outlive this component.
    ContactJournal(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", c.gameObject->name());
        // Kept as a copy so a test can inspect the contact after the callback has returned; a
        // later enter replaces it.
        lastEnter = c;
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject->name()); }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other.name()); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other.name()); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other.name()); }

    Collision lastEnter;

private:
    void Note(const char* hook, const std::string& other) { journal_->push_back(label_ + ":" + hook + ":" + other); }
    std::vector<std::string>* journal_;
    std::string label_;
};

/// A headless engine with the physics system installed, and builders for the usual test bodies.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        physics = engine().AddSystem(std::make_unique<PhysicsSystem>());
    }

    // With the defaults the top face lies at y = -0.5 + 1 / 2 = 0. There is no Rigidbody, so it
    // stays static.
    GameObject* Ground(const std::string& name = "Ground", Vec3 pos = {0, -0.5f, 0}, Vec3 size = {20, 1, 20}) {
        GameObject* g = Create(name);
        g->transform().SetPosition(pos);
        g->AddComponent<BoxCollider>()->SetSize(size);
        return g;
    }

    // Gravity is left on, so a test that wants a floating ball must switch it off.
    GameObject* Ball(const std::string& name, Vec3 pos, float radius = 0.5f) {
        GameObject* b = Create(name);
        b->transform().SetPosition(pos);
        b->AddComponent<Rigidbody>();
        b->AddComponent<SphereCollider>()->SetRadius(radius);
        return b;
    }

    /// Journal entries of one hook, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind from position 0 can match at the start alone, which makes this a prefix test.
        for (const auto& line : journal)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    /// Entries of one listener with the hook name only, repeats of Stay folded into one.
    std::vector<std::string> Story(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& line : journal) {
            // The colon is part of the match, so "Ball" does not pick up lines of "Ball2".
            if (line.rfind(label + ":", 0) != 0) continue;
            std::string hook = line.substr(label.size() + 1);
            // "Ball:CollisionStay:Ground" ends up as "CollisionStay".
            hook = hook.substr(0, hook.find(':'));
            // Two Enters in a row both remain, since a doubled Enter is something a test should
            // see.
            if (out.empty() || out.back() != hook || hook.find("Stay") == std::string::npos) out.push_back(hook);
        }
        return out;
    }

    PhysicsSystem* physics = nullptr;
    std::vector<std::string> journal;
};

}  // namespace zk::testing
