/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks on game objects. Contacts
 * are gathered into one set per collider pair, sorted by key, then merged with the pairs
 * remembered from before, and the result is dispatched to both sides. Pairs refer to their contact
 * set by index, so after a gather the pairs must be updated before they are dispatched. Callbacks
 * may end pairs in the middle of a dispatch, so ended pairs are just marked finished and are
 * erased once no loop is walking the list.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace zk {

namespace {

/// Solid contacts count from this separation on, so a resting body keeps touching its floor.
constexpr float CONTACT_OFFSET = 0.01f;

/// Whether a receiving object may hear callbacks: it is in the live scene graph and staying.
bool Listening(const GameObject& object) { return object.activeInHierarchy() && !object.destroyRequested(); }

}  // namespace

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        uint32_t body = NONE;
        int layer = 0;
        bool trigger = false;
        bool dynamic = false;
    };
    // The second user index tells which table the first one points into. A body counts as dynamic
    // when it is not kinematic; a collider without a body is static.
    auto side = [this](const btCollisionObject* o) {
        Side s;
        const uint32_t slot = static_cast<uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == KIND_BODY) {
            const BodyRec& rec = bodies_[slot];
            s.body = slot;
            s.layer = rec.layer;
            s.dynamic = !rec.body->isKinematicObject();
        } else {
            const ColliderRec& rec = colliders_[slot];
            s.body = rec.body;
            s.layer = rec.layer;
            s.trigger = rec.trigger;
            s.dynamic = rec.body != NONE && !bodies_[rec.body].body->isKinematicObject();
        }
        return s;
    };
    // Must come before `side`, which takes anything that is not a body for a collider and would
    // index the table with a meaningless slot.
    if (a->getUserIndex2() == 0 || b->getUserIndex2() == 0) return false;
    const Side sa = side(a);
    const Side sb = side(b);
    if (sa.body != NONE && sa.body == sb.body) return false;
    if (!LayersCollide(sa.layer, sb.layer)) return false;
    // A trigger needs a body on either side, and a kinematic one will do. A solid pair needs a
    // dynamic body, so a kinematic lift against a static wall is refused here, while the same lift
    // entering a static trigger is let through.
    if (sa.trigger || sb.trigger) return sa.body != NONE || sb.body != NONE;
    return sa.dynamic || sb.dynamic;
}

// Finds which collider a contact belongs to. For a body, `childIndex` selects from `solids`, so
// that list must keep the order of the compound's children. An index outside it, such as -1, falls
// back to the first: with solids {7, 9}, 1 gives 9 and -1 gives 7.
uint32_t PhysicsWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    const uint32_t slot = static_cast<uint32_t>(object->getUserIndex());
    if (object->getUserIndex2() == KIND_COLLIDER) return slot;
    if (object->getUserIndex2() != KIND_BODY) return NONE;
    const BodyRec& rec = bodies_[slot];
    if (rec.solids.empty()) return NONE;
    if (childIndex < 0 || childIndex >= static_cast<int>(rec.solids.size())) return rec.solids[0];
    return rec.solids[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::GatherContacts() {
    contacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool triggerPair = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Triggers count from actual touch, solids already from a gap of 0.01.
        const float threshold = triggerPair ? 0.0f : CONTACT_OFFSET;
        // The search for an existing set covers this manifold alone; the same pair from another
        // manifold is merged after sorting.
        const size_t first = contacts_.size();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > threshold) continue;
            const uint32_t c0 = ColliderAt(o0, pt.m_index0);
            const uint32_t c1 = ColliderAt(o1, pt.m_index1);
            if (c0 == NONE || c1 == NONE || c0 == c1) continue;
            const ColliderRec& r0 = colliders_[c0];
            const ColliderRec& r1 = colliders_[c1];
            // A body passed the pair filter with a single layer, but its colliders may have layers
            // of their own, so each contact is checked again.
            if (!LayersCollide(r0.layer, r1.layer)) continue;
            // The lower slot is always `a`, so a pair has the same key whichever way round Bullet
            // holds it. With c0 = 9 and c1 = 4, a is 4 and b is 9; Bullet's normal points from 4
            // to 9 and is negated below to point from b to a.
            const bool swap = c1 < c0;
            const uint32_t a = swap ? c1 : c0;
            const uint32_t b = swap ? c0 : c1;
            ContactSet* set = nullptr;
            for (size_t i = first; i < contacts_.size(); ++i)
                if (contacts_[i].a == a && contacts_[i].b == b) set = &contacts_[i];
            if (!set) {
                contacts_.emplace_back();
                set = &contacts_.back();
                set->a = a;
                set->b = b;
                set->trigger = r0.trigger || r1.trigger;
                const uint32_t bodyA = colliders_[a].body;
                const uint32_t bodyB = colliders_[b].body;
                // The solver has already changed the current velocities, so the ones saved before
                // the step are used; a static side counts as still.
                set->velocityA = bodyA != NONE ? bodies_[bodyA].velocityBeforeStep : btVector3(0, 0, 0);
                set->velocityB = bodyB != NONE ? bodies_[bodyB].velocityBeforeStep : btVector3(0, 0, 0);
            }
            // Further points are dropped, but the pair still counts as touching.
            if (set->count < Collision::MAX_CONTACTS) {
                const int i = set->count++;
                set->pointOnA[i] = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                // Bullet's normal points from body 1 toward body 0; ours from b toward a.
                set->normalOnB[i] = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                set->distance[i] = pt.getDistance();
            }
        }
    }
    // Sort small keys rather than the sets themselves, then lay the sets out in key order.
    contactOrder_.clear();
    for (size_t i = 0; i < contacts_.size(); ++i) contactOrder_.push_back({contacts_[i].key(), static_cast<uint32_t>(i)});
    std::sort(contactOrder_.begin(), contactOrder_.end());
    contactsSorted_.clear();
    for (const auto& [key, index] : contactOrder_) {
        const ContactSet& from = contacts_[index];
        // Two manifolds can hold the same collider pair (a compound against a compound): merge them.
        if (!contactsSorted_.empty() && contactsSorted_.back().key() == key) {
            ContactSet& into = contactsSorted_.back();
            // The merged set keeps the first one's velocities and trigger flag, and stops at the
            // cap: 3 points plus 2 give 4.
            for (int p = 0; p < from.count && into.count < Collision::MAX_CONTACTS; ++p) {
                into.pointOnA[into.count] = from.pointOnA[p];
                into.normalOnB[into.count] = from.normalOnB[p];
                into.distance[into.count] = from.distance[p];
                ++into.count;
            }
            continue;
        }
        contactsSorted_.push_back(from);
    }
    contacts_.swap(contactsSorted_);
}

// Walks two lists sorted by key in step, so `pairs_` must stay in order. With old keys 3 and 5 and
// contacts 5 and 8, 3 is kept as no longer touching, 5 takes contact 0, and 8 becomes a new pair
// with contact 1.
void PhysicsWorld::UpdatePairs() {
    pairsNext_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < contacts_.size()) {
        if (i < pairs_.size() && pairs_[i].finished) {
            ++i;
            continue;
        }
        const bool haveOld = i < pairs_.size();
        const bool haveNew = j < contacts_.size();
        // If a collider has switched between solid and trigger, the keys match but the flags
        // differ. The old pair then takes the next branch and exits under its old kind, and the
        // contact starts a new pair on the following turn.
        if (haveOld && haveNew && pairs_[i].key() == contacts_[j].key() && pairs_[i].trigger == contacts_[j].trigger) {
            Pair p = pairs_[i++];
            p.touching = true;
            p.contact = static_cast<int>(j++);
            pairsNext_.push_back(p);
        } else if (haveOld && (!haveNew || pairs_[i].key() <= contacts_[j].key())) {
            Pair p = pairs_[i++];
            p.touching = false;
            p.contact = -1;
            pairsNext_.push_back(p);
        } else {
            Pair p;
            p.a = contacts_[j].a;
            p.b = contacts_[j].b;
            p.trigger = contacts_[j].trigger;
            p.touching = true;
            p.contact = static_cast<int>(j++);
            pairsNext_.push_back(p);
        }
    }
    pairs_.swap(pairsNext_);
}

void PhysicsWorld::DispatchPairs() {
    // Holds off compaction, so that index `i` still names the same pair after a callback.
    ++dispatchDepth_;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].finished) continue;
        if (pairs_[i].touching) {
            // One side having entered is enough for Stay; `Dispatch` skips a side that has not.
            Dispatch(i, pairs_[i].enteredA || pairs_[i].enteredB ? Event::Stay : Event::Enter, false);
        } else {
            Dispatch(i, Event::Exit, false);
            pairs_[i].finished = true;
            pairsNeedCompact_ = true;
        }
    }
    --dispatchDepth_;
    CompactPairs();
}

PhysicsWorld::Side PhysicsWorld::SideOf(uint32_t colliderSlot) const {
    Side side;
    const ColliderRec& rec = colliders_[colliderSlot];
    side.collider = rec.collider;
    side.rigidbody = rec.body != NONE ? bodies_[rec.body].rigidbody : nullptr;
    return side;
}

void PhysicsWorld::Dispatch(size_t pairIndex, Event event, bool removal) {
    // The entered flags stay untouched too, so a pair first met while quiet still gets its Enter
    // later if it keeps touching.
    if (quiet_) return;
    // Nothing is freed while physics runs, so these stay valid even if a callback switches a side off.
    const Side sideA = SideOf(pairs_[pairIndex].a);
    const Side sideB = SideOf(pairs_[pairIndex].b);
    const bool trigger = pairs_[pairIndex].trigger;
    // Copied before any callback runs, because `EndPairsOf` sets the pair's own index to -1 and a
    // late Enter for side B still needs the contacts.
    const int contact = pairs_[pairIndex].contact;
    for (int side = 0; side < 2; ++side) {
        Pair& p = pairs_[pairIndex];
        const bool selfIsA = side == 0;
        if (p.finished) {
            // The first side's enter callback ended the pair before this side heard of it: it hears both now.
            if (event == Event::Enter && side == 1 && !p.enteredB) {
                const ContactSet* contacts = contact >= 0 ? &contacts_[static_cast<size_t>(contact)] : nullptr;
                Send(sideB, sideA, trigger, contacts, false, Event::Enter);
                Send(sideB, sideA, trigger, nullptr, false, Event::Exit);
            }
            return;
        }
        bool& entered = selfIsA ? p.enteredA : p.enteredB;
        const uint32_t self = selfIsA ? p.a : p.b;
        // The flag is set before the callback, so if that callback ends the pair, this side is
        // owed an Exit and hears it. A side that never entered hears neither Stay nor Exit.
        if (event == Event::Enter)
            entered = true;
        else if (!entered)
            continue;
        if (removal && colliders_[self].removing) continue;
        // Cleared before sending, so a callback that ends the same pair again cannot bring this
        // side a second Exit.
        if (event == Event::Exit) entered = false;
        const ContactSet* contacts = contact >= 0 ? &contacts_[static_cast<size_t>(contact)] : nullptr;
        Send(selfIsA ? sideA : sideB, selfIsA ? sideB : sideA, trigger, contacts, selfIsA, event);
    }
}

void PhysicsWorld::Send(const Side& self, const Side& other, bool trigger, const ContactSet* contacts, bool selfIsA, Event event) {
    if (!self.collider || !other.collider) return;
    GameObject* targets[2] = {&self.collider->gameObject(), nullptr};
    // The body's object is a second target only when it differs from the collider's; otherwise its
    // components would hear the event twice.
    if (self.rigidbody && &self.rigidbody->gameObject() != targets[0]) targets[1] = &self.rigidbody->gameObject();
    Collision collision;
    if (!trigger) {
        collision.collider = other.collider;
        collision.gameObject = &other.collider->gameObject();
        collision.transform = &other.collider->transform();
        collision.rigidbody = other.rigidbody;
        if (contacts && event != Event::Exit) {
            const btVector3 vSelf = selfIsA ? contacts->velocityA : contacts->velocityB;
            const btVector3 vOther = selfIsA ? contacts->velocityB : contacts->velocityA;
            // For a body falling at (0, -3, 0) onto a static floor, the body is told (0, 3, 0) and
            // the floor (0, -3, 0).
            collision.relativeVelocity = ToVec(vOther - vSelf);
            collision.contactCount = contacts->count;
            for (int i = 0; i < contacts->count; ++i) {
                ContactPoint& cp = collision.contacts[static_cast<size_t>(i)];
                cp.point = ToVec(contacts->pointOnA[i]);
                // The stored normal points from b to a, which is already the way a is pushed; b
                // gets it reversed.
                cp.normal = ToVec(selfIsA ? contacts->normalOnB[i] : -contacts->normalOnB[i]);
                cp.separation = contacts->distance[i];
                cp.thisCollider = self.collider;
                cp.otherCollider = other.collider;
            }
        }
    }
    for (GameObject* target : targets) {
        // Tested when each target's turn comes, so callbacks on the collider's object can still
        // silence the body's object.
        if (!target || !Listening(*target)) continue;
        // Index loop: a callback may add components to this object.
        for (size_t k = 0; k < target->components().size(); ++k) {
            Component* c = target->components()[k].get();
            if (trigger) {
                if (event == Event::Enter)
                    c->OnTriggerEnter(*other.collider);
                else if (event == Event::Stay)
                    c->OnTriggerStay(*other.collider);
                else
                    c->OnTriggerExit(*other.collider);
            } else {
                if (event == Event::Enter)
                    c->OnCollisionEnter(collision);
                else if (event == Event::Stay)
                    c->OnCollisionStay(collision);
                else
                    c->OnCollisionExit(collision);
            }
        }
    }
}

// Ends a collider's pairs at once instead of waiting for the next update. Unless `bothHear` is
// set, the slot is marked `removing`, which makes `Dispatch` pass over that side.
void PhysicsWorld::EndPairsOf(uint32_t colliderSlot, bool bothHear) {
    colliders_[colliderSlot].removing = !bothHear;
    // Exit callbacks may switch off more colliders; the list must not shrink under this loop.
    ++dispatchDepth_;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.finished || (p.a != colliderSlot && p.b != colliderSlot)) continue;
        // A collider that goes away is being switched off or torn down: only the other side hears it.
        p.contact = -1;
        Dispatch(i, Event::Exit, true);
        pairs_[i].finished = true;
        pairsNeedCompact_ = true;
    }
    colliders_[colliderSlot].removing = false;
    // Lowered before compacting, which does nothing while any dispatch is under way.
    --dispatchDepth_;
    CompactPairs();
}

void PhysicsWorld::CompactPairs() {
    // Within nested calls the outer loops still hold indices into the list, so the outermost one
    // does the erasing. `remove_if` keeps the remaining order, on which `UpdatePairs` relies.
    if (!pairsNeedCompact_ || dispatchDepth_ > 0) return;
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.finished; }), pairs_.end());
    pairsNeedCompact_ = false;
}

// Finished pairs may linger until compaction, and pairs no longer touching wait for their Exit;
// neither is counted.
size_t PhysicsWorld::activePairCount() const {
    size_t n = 0;
    for (const Pair& p : pairs_)
        if (!p.finished && p.touching) ++n;
    return n;
}

}  // namespace zk
