#pragma once
#include <cstdint>
#include <random>

namespace zk {

/// The one shared uniform generator of the game; seeded once, so a seed replays a whole session.
class Random {
public:
    static void Seed(uint64_t seed);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform integer in [min, max): the upper bound is excluded; returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [0, 1].
    static float Value();
    static std::mt19937& engine() { return generator; }
    /// The same draws from a stream of one's own (a seeded effect), so they leave the shared sequence alone.
    static float Range(std::mt19937& stream, float min, float max);

private:
    static inline std::mt19937 generator{5489u};
};

}  // namespace zk
