#pragma once
#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

#include <memory>
#include <optional>

namespace zk {

class GameObject;
class Texture;

/// How a model is photographed for an icon: a three-quarter view from a camera of its own, a soft key light, a rim
/// of light traced along the silhouette, on a transparent background.
struct IconShot {
    /// The square picture's side in pixels.
    int size = 256;
    /// The model is drawn this many times larger and averaged down, which smooths its edges.
    int supersample = 2;
    /// The camera's world angles in degrees: looking a little down at a model that faces -z, from its front right.
    Vec3 viewAngles{14.0f, 32.0f, 0.0f};
    float fieldOfView = 26.0f;
    /// The share of the side the model's longer extent fills.
    float fill = 0.82f;
    /// Where the key light comes from in the camera's frame (x right, y up, z towards the model).
    Vec3 keyFrom{-0.55f, 0.75f, -0.45f};
    Color keyColor{0.95f, 0.92f, 0.86f, 1.0f};
    Color ambient{0.50f, 0.52f, 0.60f, 1.0f};
    /// The rim's colour, its strength in alpha, and the side of the picture it lights (x right, y up).
    Color rimColor{1.0f, 0.97f, 0.90f, 0.65f};
    Vec2 rimFrom{0.6f, 0.8f};
    /// The rim's width in picture pixels.
    float rimWidth = 3.0f;
    /// World bounds to frame instead of the model's own, centred as they fall: a model turning inside the same bounds
    /// keeps its size and place from frame to frame, and a part of a model can fill the picture. What reaches past
    /// the picture's edge fades out. Unset, the drawn pixels are cropped, centred and fitted.
    std::optional<Bounds> frame;
};

namespace IconRenderer {

/// The layer a model stands on while it is photographed; only the studio camera draws it.
inline constexpr int STUDIO_LAYER = 31;

/// The world bounds of the active meshes under `model`; none when it has no mesh.
std::optional<Bounds> BoundsOf(const GameObject& model);

/// The picture of every active mesh under `model` (which is moved to `STUDIO_LAYER`, tree and all), drawn now; null
/// (logged once) without a GPU renderer or when the model has no mesh. The caller keeps and destroys the model.
std::shared_ptr<Texture> Render(GameObject& model, const IconShot& shot = {});

}  // namespace IconRenderer

}  // namespace zk
