#pragma once
#include "platform/core/Math.h"

#include <functional>
#include <memory>

namespace zk {

class Texture;

/// Pictures drawn in code from signed distances (in pixels, negative inside), so shapes keep soft edges at any size.
namespace TextureArt {

float Capsule(Vec2 p, Vec2 a, Vec2 b, float radius);
float RoundedBox(Vec2 p, Vec2 centre, Vec2 halfSize, float radius);
/// Coverage of a shape whose edge is `distance` away: 1 inside, 0 outside, a pixel's blend across the edge.
float Cover(float distance);
/// A white texture whose alpha at each pixel centre is `alphaAt(p)` (clamped to 0..1), so the art takes its colour from
/// the material or image that shows it. The picture is its own mirror image across its vertical centre line (and, with
/// `mirrorY`, its horizontal one too): only the left half (or the lower-left quarter) is worked out.
std::shared_ptr<Texture> WhiteWithAlphaMirrored(int width, int height, bool mirrorY, const std::function<float(Vec2)>& alphaAt);

}  // namespace TextureArt

}  // namespace zk
