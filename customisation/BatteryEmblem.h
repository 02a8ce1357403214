#pragma once
#include "economy/BatteryState.h"
#include "platform/core/Math.h"
#include "platform/render/MeshBuilder.h"

#include <memory>

namespace zk {

class Mesh;
class Texture;

/// The shapes that tell the battery states apart without their colours.
enum class EmblemShape { Bolt, Drop, Cross };

/// The colour-blind mode: a shape on every coin, gauge and prize tag besides its battery colour, while the
/// player's "ColorBlindMode" preference is 1 (off by default).
namespace BatteryEmblem {

inline constexpr const char* PREF_KEY = "ColorBlindMode";
/// Dark on every battery colour, so a shape reads by lightness whichever colours the eye mixes up.
inline constexpr Color INK{0.08f, 0.08f, 0.1f, 1.0f};
/// The side of an emblem icon's texture, in pixels.
inline constexpr int ICON_SIZE = 64;

bool IsOn();
void SetOn(bool on);
/// A bolt for green, a drop for yellow, a cross for red.
EmblemShape ShapeOf(BatteryState state);
/// The shape's outline, counter-clockwise, inside the square from -0.5 to 0.5.
const Outline& OutlineOf(EmblemShape shape);
/// The shape drawn white (anti-aliased alpha) into a square texture, made once per shape.
const std::shared_ptr<Texture>& Icon(EmblemShape shape);
/// The outline extruded to a slab 1 wide and `depth` deep along z, made once per shape.
const std::shared_ptr<Mesh>& Slab(EmblemShape shape);

}  // namespace BatteryEmblem

}  // namespace zk
