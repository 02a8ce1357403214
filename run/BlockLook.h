#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace zk {

/// Obstacle colour `index` of the current theme palette (the block palette's when no theme is up).
Color PaletteColor(int index);

/// Tints the object's model (its own renderer, or its first child's).
void SetLookColor(GameObject& object, Color color);
/// Builds the shared block materials of every colour a palette can give, so a block taking a palette
/// colour mid-climb finds its materials made.
void PrepareLookMaterials();
/// Lights the model up (full colour, glowing) or dims it: the lit and unlit looks of arrows and rings.
void SetLookLit(GameObject& object, bool lit);
/// True when any model in the subtree has the lit look.
bool IsLookLit(GameObject& object);
/// Shows or hides the model without touching its colliders.
void SetLookVisible(GameObject& object, bool visible);
/// Activates a particle effect object and plays it; stopping lets its particles die out.
void PlayEffect(GameObject& effect);
void StopEffect(GameObject& effect);
/// Like `PlayEffect`, but a burst still under way starts again from its beginning.
void ReplayEffect(GameObject& effect);

}  // namespace zk
