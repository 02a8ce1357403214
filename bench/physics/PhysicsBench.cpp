// One physics step of a busy table: 200 bodies (dynamic balls and crates in a pit, kinematic
// sweepers that keep them moving) and 50 triggers, with the heap allocations each step makes.
// Bullet's memory reaches the heap through the physics world's free lists, which refill with
// operator new, so counting operator new counts Bullet too.
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so the count is ready before any static constructor can allocate.
std::atomic<uint64_t> gAllocations{0};

}  // namespace

// These replace the global allocator only to count calls; GCC cannot see that new and free match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](size_t size) { return operator new(size); }
// The forms of new above take their memory from malloc, so each form of delete has to hand it back
// to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace zk {
namespace {

constexpr int DYNAMIC_BODIES = 170;
constexpr int KINEMATIC_BODIES = 30;
constexpr int TRIGGERS = 50;

// A walled pit in an engine of its own. The constructor builds and warms the world, so a caller
// can start measuring Frame() at once.
class Table {
public:
    Table() {
        Application::SetHeadless(true);
        EngineConfig config;
        config.headless = true;
        engine_ = std::make_unique<Engine>(config);
        physics_ = engine_->AddSystem(std::make_unique<PhysicsSystem>());
        Scene& scene = engine_->scenes().targetScene();
        // Walls get a collider and no Rigidbody, unlike the bodies and sweepers below.
        auto wall = [&](Vec3 pos, Vec3 size) {
            GameObject* g = scene.CreateGameObject("Wall");
            g->transform().SetPosition(pos);
            g->AddComponent<BoxCollider>()->SetSize(size);
        };
        wall({0, -0.5f, 0}, {24, 1, 24});
        wall({-12, 2, 0}, {1, 5, 24});
        wall({12, 2, 0}, {1, 5, 24});
        wall({0, 2, -12}, {24, 5, 1});
        wall({0, 2, 12}, {24, 5, 1});
        for (int i = 0; i < DYNAMIC_BODIES; ++i) {
            GameObject* g = scene.CreateGameObject("Body");
            // Integer division lays out a 10 by 10 grid per layer, with bodies 100 to 169 in a
            // second layer. Body 137 starts at x = -9 + 7 * 2 = 5, y = 1 + 1 * 1.5 = 2.5 and z =
            // -9 + 3 * 2 = -3.
            g->transform().SetPosition({-9.0f + (i % 10) * 2.0f, 1.0f + (i / 100) * 1.5f, -9.0f + ((i / 10) % 10) * 2.0f});
            g->AddComponent<Rigidbody>();
            if (i % 2)
                g->AddComponent<SphereCollider>()->SetRadius(0.4f);
            else
                g->AddComponent<BoxCollider>()->SetSize({0.7f, 0.7f, 0.7f});
        }
        for (int i = 0; i < KINEMATIC_BODIES; ++i) {
            GameObject* g = scene.CreateGameObject("Sweeper");
            // Kinematic, because Frame() places the sweepers itself; they push the balls and
            // crates without being pushed back.
            g->AddComponent<Rigidbody>()->SetIsKinematic(true);
            g->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 2});
            sweepers_.push_back(g);
        }
        for (int i = 0; i < TRIGGERS; ++i) {
            GameObject* g = scene.CreateGameObject("Coin");
            // Ten coins to a row and five rows: the last, coin 49, sits at x = -10 + 9 * 2.2 = 9.8
            // and z = -10 + 4 * 4.4 = 7.6.
            g->transform().SetPosition({-10.0f + (i % 10) * 2.2f, 0.5f, -10.0f + (i / 10) * 4.4f});
            auto* c = g->AddComponent<SphereCollider>();
            c->SetRadius(0.5f);
            c->SetIsTrigger(true);
        }
        // Warm up: bodies land, and Bullet's pools and our pair lists reach their working sizes.
        for (int i = 0; i < 3000; ++i) Frame();
    }

    /// Moves the sweepers (as game code would) and runs one frame of exactly one fixed step.
    void Frame() {
        const float t = static_cast<float>(Time::time());
        for (size_t i = 0; i < sweepers_.size(); ++i) {
            const float phase = t * 1.5f + static_cast<float>(i);
            // Each sweeper swings between x = -9 and 9, one radian ahead of its neighbour so they
            // do not move as one wall. Their lanes are 0.7 apart, from z = -10.5 to 9.8.
            sweepers_[i]->transform().SetPosition({9.0f * std::sin(phase), 0.5f, -10.5f + static_cast<float>(i) * 0.7f});
        }
        engine_->Step(Time::fixedDeltaTime());
    }

    PhysicsWorld& world() { return physics_->world(); }
    uint64_t steps() const { return physics_->stepCount(); }

private:
    // Owns the world; the raw pointers below are borrowed from it and must not be used once it is
    // gone.
    std::unique_ptr<Engine> engine_;
    PhysicsSystem* physics_ = nullptr;
    std::vector<GameObject*> sweepers_;
};

// Declared ahead so that both worlds' pointers can stand together before the first benchmark,
// which has to drop the Climb.
class Climb;
// The engine is one per process: each benchmark keeps its warm world across its runs and drops
// the other's.
std::unique_ptr<Table> gTable;
std::unique_ptr<Climb> gClimb;

void BM_PhysicsStep200Bodies50Triggers(benchmark::State& state) {
    // Has to come before the Table is made, or two engines would be alive at once.
    gClimb.reset();
    // The library may call this function several times with growing iteration counts until MinTime
    // is met; only a call that finds no Table pays for the 3000 warm-up frames.
    if (!gTable) gTable = std::make_unique<Table>();
    Table& table = *gTable;
    // Taken after the world exists, so building and warming it stay out of the figure.
    const uint64_t allocationsBefore = gAllocations.load();
    const uint64_t stepsBefore = table.steps();
    for (auto _ : state) table.Frame();
    const uint64_t stepCount = table.steps() - stepsBefore;
    // 50 allocations over 200 steps give 0.25. With no steps the figure is 0 rather than a
    // division by zero.
    const double perStep = stepCount ? double(gAllocations.load() - allocationsBefore) / double(stepCount) : 0.0;
    state.counters["allocs_per_step"] = perStep;
    state.counters["touching_pairs"] = static_cast<double>(table.world().activePairCount());
    std::printf("physics: %d bodies + %d triggers, %.3f heap allocations per step, %zu touching pairs\n",
                DYNAMIC_BODIES + KINEMATIC_BODIES, TRIGGERS, perStep, table.world().activePairCount());
}
BENCHMARK(BM_PhysicsStep200Bodies50Triggers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// The run's load: a hero sphere steered through 60 moving kinematic blocks of four colliders each
/// (spinning arms, sliding walls) and 50 coin triggers, all moved by their transforms every frame.
class Climb {
public:
    Climb() {
        Application::SetHeadless(true);
        EngineConfig config;
        config.headless = true;
        engine_ = std::make_unique<Engine>(config);
        engine_->AddSystem(std::make_unique<PhysicsSystem>());
        Scene& scene = engine_->scenes().targetScene();
        hero_ = scene.CreateGameObject("Player");
        auto* body = hero_->AddComponent<Rigidbody>();
        // Frame() writes the hero's position itself, so gravity has no part in its path.
        body->SetUseGravity(false);
        hero_->AddComponent<SphereCollider>()->SetRadius(0.4f);
        // A second, larger sphere on the same body: the trigger reaches 0.1 beyond the solid one,
        // so it overlaps things before the hero touches them.
        auto* trigger = hero_->AddComponent<SphereCollider>();
        trigger->SetRadius(0.5f);
        trigger->SetIsTrigger(true);
        for (int i = 0; i < 60; ++i) {
            GameObject* block = scene.CreateGameObject("Block");
            // Three columns at x = -2, 0 and 2, climbing 1.5 per block: block 7 starts at x = 0, y
            // = 10.5, and the last one at y = 88.5.
            block->transform().SetPosition({(i % 3 - 1) * 2.0f, i * 1.5f, 0});
            block->AddComponent<Rigidbody>()->SetIsKinematic(true);
            for (int part = 0; part < 4; ++part) {
                GameObject* arm = block->AddChild("Arm");
                // Centres the four arms on the block, at x = -0.9, -0.3, 0.3 and 0.9, so they
                // sweep round it as it turns.
                arm->transform().SetLocalPosition({part * 0.6f - 0.9f, 0, 0});
                arm->AddComponent<BoxCollider>()->SetSize({0.5f, 0.2f, 0.5f});
            }
            blocks_.push_back(block);
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* coin = scene.CreateGameObject("Coin");
            coin->transform().SetPosition({(i % 5 - 2) * 1.0f, i * 1.8f + 0.7f, 0});
            auto* c = coin->AddComponent<SphereCollider>();
            c->SetRadius(0.3f);
            c->SetIsTrigger(true);
            coins_.push_back(coin);
        }
        for (int i = 0; i < 600; ++i) Frame();
    }

    void Frame() {
        const float t = static_cast<float>(Time::time());
        // Climbs 6 units a second and wraps to the bottom at 90, just above the top block and
        // coin. At t = 16 the height is 96 - 90 = 6.
        hero_->transform().SetPosition({2.5f * std::sin(t * 2.0f), std::fmod(t * 6.0f, 90.0f), 0});
        for (size_t i = 0; i < blocks_.size(); ++i) {
            Transform& tr = blocks_[i]->transform();
            tr.SetLocalEulerAngles({0, 0, t * 90.0f + static_cast<float>(i) * 10.0f});
            // The cast matters: with an unsigned index, 0 % 3 - 1 would wrap to a huge number
            // instead of giving -1 for the left column.
            tr.SetPosition({(static_cast<int>(i) % 3 - 1) * 2.0f + std::sin(t + static_cast<float>(i)), i * 1.5f, 0});
        }
        // Writes every coin's transform each frame, as a spinning pickup would, though turning a
        // sphere does not change its shape.
        for (size_t i = 0; i < coins_.size(); ++i) coins_[i]->transform().SetLocalEulerAngles({0, t * 180.0f, 0});
        engine_->Step(Time::fixedDeltaTime());
    }

private:
    std::unique_ptr<Engine> engine_;
    GameObject* hero_ = nullptr;
    std::vector<GameObject*> blocks_;
    std::vector<GameObject*> coins_;
};

void BM_PhysicsClimbWithMovingBlocks(benchmark::State& state) {
    // The mirror of the other benchmark: the Table's engine must be gone before the Climb makes
    // its own.
    gTable.reset();
    if (!gClimb) gClimb = std::make_unique<Climb>();
    Climb& climb = *gClimb;
    const uint64_t allocationsBefore = gAllocations.load();
    uint64_t frames = 0;
    for (auto _ : state) {
        climb.Frame();
        ++frames;
    }
    state.counters["allocs_per_step"] = frames ? double(gAllocations.load() - allocationsBefore) / double(frames) : 0.0;
}
BENCHMARK(BM_PhysicsClimbWithMovingBlocks)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace zk

int main(int argc, char** argv) {
    zk::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops whichever world is left while main still runs, rather than among the static
    // destructors, whose order across source files is not fixed. Resetting the empty pointer does
    // nothing.
    zk::gTable.reset();
    zk::gClimb.reset();
    return 0;
}
