#pragma once
#include "platform/core/Math.h"

#include <vector>

namespace zk {

struct GradientKey {
    float time = 0;
    Color color;
};

/// A colour keyed by time in [0, 1], blended linearly between keys (alpha included).
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);
    static Gradient Constant(const Color& color) { return Gradient({{0, color}}); }
    static Gradient TwoColors(const Color& from, const Color& to) { return Gradient({{0, from}, {1, to}}); }

    /// White when there are no keys.
    Color Evaluate(float time01) const;
    bool empty() const { return keys_.empty(); }
    const std::vector<GradientKey>& keys() const { return keys_; }

private:
    std::vector<GradientKey> keys_;
};

}  // namespace zk
