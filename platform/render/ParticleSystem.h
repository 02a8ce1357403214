#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Renderer.h"

#include <random>
#include <vector>

namespace zk {

enum class SimulationSpace : uint8_t {
    /// Particles move with the emitter's transform.
    Local,
    /// Particles stay where they were emitted.
    World,
};
enum class EmitShape : uint8_t { Point, Cone, Sphere, Box };

/// A value picked uniformly between two constants (equal constants give a constant).
struct RandomRange {
    float min = 1;
    float max = 1;
    RandomRange() = default;
    RandomRange(float v) : min(v), max(v) {}
    RandomRange(float a, float b) : min(a), max(b) {}
    float Pick(std::mt19937& stream) const;
};

struct ParticleBurst {
    float timeSec = 0;
    int count = 10;
};

/// CPU-simulated camera-facing particles, drawn as one batch per system. The emitter shoots
/// along its local +y (cone axis); gravity pulls along world -y scaled by `gravityModifier`.
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color startColor;
        float startSize;
        float age;
        float lifetime;
    };

    ParticleSystem();

    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    RandomRange startLifetime{1.0f};
    RandomRange startSpeed{5.0f};
    RandomRange startSize{1.0f};
    Color startColor = Color::White();
    /// When set, each particle's start colour is a random blend between `startColor` and this.
    bool randomBetweenColors = false;
    Color startColor2 = Color::White();
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    /// Uses game time unless set.
    bool useUnscaledTime = false;
    /// 0 draws from the game's one generator; any other seed gives the system a stream of its own, started from the
    /// seed at its first draw, so an effect added to the climb never shifts what the sheets and the bot draw.
    uint32_t randomSeed = 0;

    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape.
    EmitShape shape = EmitShape::Cone;
    float shapeAngleDeg = 25.0f;
    float shapeRadius = 1.0f;
    Vec3 shapeBoxSize{1, 1, 1};

    // Over lifetime (time 0 = birth, 1 = death); empty means unchanged.
    AnimationCurve sizeOverLifetime;
    Gradient colorOverLifetime;

    /// Streaks behind moving particles, fading out towards their tail.
    struct Trails {
        bool enabled = false;
        /// How far back in time the streak reaches.
        float lengthSec = 0.15f;
        float width = 0.1f;
        /// Multiplies the particle's colour over its lifetime; empty means the particle's colour.
        Gradient colorOverLifetime;
    };
    Trails trails;

    /// Takes room for `maxParticles` now, so a system first woken mid-climb allocates nothing (Awake takes it too).
    void ReserveRoom();
    void Play();
    /// Starts again from the beginning (its bursts too) even while playing; living particles stay.
    void Replay();
    /// Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Clear();
    /// Emits `count` particles at once, even when stopped.
    void Emit(int count);
    /// Emits every burst's count at once, now, even when stopped: an effect fired by a contact.
    void EmitBursts();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !stoppedEmitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Alive while playing or while particles remain.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds since Play within the current cycle.
    float time() const { return time_; }

    /// Advances the simulation (the engine calls it each frame through Update).
    void Simulate(float dtSec);
    /// A particle's current colour and size.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    /// The colour of a particle's trail at its head.
    Color TrailColor(const Particle& p) const;
    /// Where a particle's trail ends (world space).
    Vec3 TrailTail(const Particle& p) const;
    /// World position of a particle (local particles follow the emitter).
    Vec3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void Update() override;
    bool GetWorldBounds(Bounds& out) const override;

    /// Particles every system has emitted since the program started.
    static uint64_t emittedCount() { return emittedCount_; }

private:
    void EmitOne();
    float Draw(float min, float max);
    std::mt19937& Stream();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool stoppedEmitting_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
    std::mt19937 ownStream_;
    uint32_t ownStreamSeed_ = 0;
    static inline uint64_t emittedCount_ = 0;
};

}  // namespace zk
