#include "platform/core/Random.h"

namespace zk {

void Random::Seed(uint64_t seed) { generator.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

float Random::Range(float min, float max) { return Range(generator, min, max); }

float Random::Range(std::mt19937& stream, float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 bits of the draw give every float step in [0, 1] with both ends reachable.
    const float t = static_cast<float>(stream() >> 8) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * t;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(generator));
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace zk
