/*
 * Keeps one vector of live particles and, on every update, ages, moves and drops them before
 * emitting new ones. Play resets the clock, the fractional emission count and the burst index that
 * Simulate then advances; a non-looping run stops emitting at its duration but still counts as
 * playing until its last particle dies. All emission, whether by rate, burst or direct call, ends
 * in EmitOne, which draws its random values from one stream. The colour, size, trail and position
 * helpers derive current values from a particle's age and space without changing it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace zk {

// Equal ends take nothing from the stream, so turning a constant into a range shifts every later
// draw of a seeded system.
float RandomRange::Pick(std::mt19937& stream) const { return min == max ? min : Random::Range(stream, min, max); }

ParticleSystem::ParticleSystem() {
    auto m = Material::Create("Particles");
    m->blendMode = BlendMode::Transparent;
    SetSharedMaterial(std::move(m));
}

// A negative limit is raised to 0 first, since as size_t it would become a huge reservation.
void ParticleSystem::ReserveRoom() { particles_.reserve(static_cast<size_t>(std::max(0, maxParticles))); }

void ParticleSystem::Awake() {
    ReserveRoom();
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Does nothing while still emitting, but restarts a one-shot that is only waiting for its last
    // particles to die.
    if (playing_ && !stoppedEmitting_) return;
    playing_ = true;
    stoppedEmitting_ = false;
    time_ = 0;
    emitAccumulator_ = 0;
    nextBurst_ = 0;
    // A stable sort takes a buffer from the heap, so bursts already in order (every replay) are left alone.
    const auto earlier = [](const ParticleBurst& a, const ParticleBurst& b) { return a.timeSec < b.timeSec; };
    if (!std::is_sorted(bursts.begin(), bursts.end(), earlier)) std::stable_sort(bursts.begin(), bursts.end(), earlier);
}

void ParticleSystem::Replay() {
    Stop(false);
    Play();
}

void ParticleSystem::Stop(bool clear) {
    stoppedEmitting_ = true;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

std::mt19937& ParticleSystem::Stream() {
    if (randomSeed == 0) return Random::engine();
    // The remembered seed starts at 0, so any non-zero seed takes effect at the first draw.
    // Changing the seed later restarts the stream; setting the same one again does not.
    if (ownStreamSeed_ != randomSeed) {
        ownStream_.seed(randomSeed);
        ownStreamSeed_ = randomSeed;
    }
    return ownStream_;
}

float ParticleSystem::Draw(float min, float max) { return Random::Range(Stream(), min, max); }

// Ignores each burst's time and leaves the burst index alone, so a running cycle still fires its
// scheduled bursts.
void ParticleSystem::EmitBursts() {
    for (const ParticleBurst& burst : bursts) Emit(burst.count);
}

void ParticleSystem::EmitOne() {
    // At the limit a request is dropped, not queued, and neither counted nor given random draws.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    ++emittedCount_;
    Vec3 pos(0), dir(0, 1, 0);
    switch (shape) {
        case EmitShape::Point: break;
        case EmitShape::Cone: {
            // A point on the base disc, leaving at up to the cone's angle from the axis.
            const float a = Draw(0.0f, 2.0f * Mathf::PI);
            // The square root spreads points evenly over the disc's area: a draw of 0.25 gives
            // radius 0.5, which encloses a quarter of it.
            const float r = std::sqrt(Draw(0.0f, 1.0f));
            pos = Vec3(std::cos(a) * r * shapeRadius, 0, std::sin(a) * r * shapeRadius);
            // The lean grows with the distance from the axis: with 25 degrees, a point on the rim
            // leaves at 25 and one halfway out at about 13.
            const float tilt = std::tan(shapeAngleDeg * Mathf::DEG2RAD) * r;
            dir = glm::normalize(Vec3(std::cos(a) * tilt, 1, std::sin(a) * tilt));
            break;
        }
        case EmitShape::Sphere: {
            Vec3 v;
            // Redraws points outside the unit ball, and those so near its centre that normalizing
            // them would be unreliable.
            do v = Vec3(Draw(-1.0f, 1.0f), Draw(-1.0f, 1.0f), Draw(-1.0f, 1.0f));
            while (glm::dot(v, v) > 1.0f || glm::dot(v, v) < 1e-6f);
            dir = glm::normalize(v);
            pos = v * shapeRadius;
            break;
        }
        case EmitShape::Box: pos = Vec3(Draw(-0.5f, 0.5f), Draw(-0.5f, 0.5f), Draw(-0.5f, 0.5f)) * shapeBoxSize; break;
    }
    Particle p;
    const float speed = startSpeed.Pick(Stream());
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.startColor = randomBetweenColors ? Color::Lerp(startColor, startColor2, Draw(0.0f, 1.0f)) : startColor;
    p.startSize = startSize.Pick(Stream());
    p.age = 0;
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(1e-3f, startLifetime.Pick(Stream()));
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dtSec) {
    if (dtSec <= 0) return;
    // Gravity is a world pull; local particles get it turned into the emitter's frame.
    Vec3 gravity(0, -9.81f * gravityModifier, 0);
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dtSec;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dtSec;
        p.position += p.velocity * dtSec;
        // Survivors slide down in place and keep their order; `alive` never passes `i`, so no
        // unread particle is overwritten.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (playing_ && !stoppedEmitting_) {
        time_ += dtSec;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].timeSec <= time_) Emit(bursts[nextBurst_++].count);
        // The fraction carries over between steps: at rate 10 and 0.016 s each step adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12.
        emitAccumulator_ += rateOverTime * dtSec;
        const int count = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(count);
        Emit(count);
        if (time_ >= duration) {
            if (loop) {
                // Keeps the overshoot so cycles don't drift: 5.02 s of a 5 s duration continues at
                // 0.02. The lower bound avoids fmod by zero.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                stoppedEmitting_ = true;
            }
        }
    }
    if (stoppedEmitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return colorOverLifetime.empty() ? p.startColor : p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return sizeOverLifetime.empty() ? p.startSize : p.startSize * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

Color ParticleSystem::TrailColor(const Particle& p) const {
    const Color c = CurrentColor(p);
    return trails.colorOverLifetime.empty() ? c : c * trails.colorOverLifetime.Evaluate(p.age / p.lifetime);
}

Vec3 ParticleSystem::TrailTail(const Particle& p) const {
    // Follows the current velocity straight back, but no further than the particle's age: at age
    // 0.05 a 0.15 s trail covers only 0.05 s.
    const Vec3 back = p.position - p.velocity * std::min(p.age, trails.lengthSec);
    return simulationSpace == SimulationSpace::World ? back : transform().TransformPoint(back);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

bool ParticleSystem::GetWorldBounds(Bounds& out) const {
    if (particles_.empty()) {
        // An idle emitter still has a place in the world, so visibility reads its position.
        const Vec3 at = transform().position();
        out = {at, at};
        return true;
    }
    const Vec3 first = WorldPosition(particles_[0]);
    out = {first, first};
    float largest = 0;
    for (const Particle& p : particles_) {
        out.Encapsulate(WorldPosition(p));
        largest = std::max(largest, CurrentSize(p));
    }
    // Positions are centres, so the box grows by half the largest current size on each side.
    out.min -= Vec3(largest * 0.5f);
    out.max += Vec3(largest * 0.5f);
    return true;
}

}  // namespace zk
