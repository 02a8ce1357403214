#include "platform/render/IconRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk {
namespace {

void SetLayerDeep(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (size_t i = 0; i < object.childCount(); ++i)
        if (GameObject* child = object.GetChild(i)) SetLayerDeep(*child, layer);
}

/// Premultiplied RGBA floats of a square picture, the working copy between the draw and the icon.
struct Canvas {
    int side = 0;
    std::vector<float> px;
    float* at(int x, int y) { return &px[(static_cast<size_t>(y) * side + x) * 4]; }
    float alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= side || y >= side) return 0.0f;
        return px[(static_cast<size_t>(y) * side + x) * 4 + 3];
    }
};

Canvas FromBytes(const std::vector<uint8_t>& rgba, int side) {
    Canvas c{side, std::vector<float>(static_cast<size_t>(side) * side * 4)};
    for (size_t i = 0; i < c.px.size(); i += 4) {
        const float a = rgba[i + 3] / 255.0f;
        for (size_t k = 0; k < 3; ++k) c.px[i + k] = rgba[i + k] / 255.0f * a;
        c.px[i + 3] = a;
    }
    return c;
}

/// Lights the silhouette's edge on the side the rim faces: the more of the nearby pixels that way are empty, the more
/// of the rim colour a pixel takes.
void AddRim(Canvas& c, const IconShot& shot, float scale) {
    if (shot.rimColor.a <= 0.0f || shot.rimWidth <= 0.0f) return;
    const Vec2 dir = glm::length(shot.rimFrom) > 0 ? glm::normalize(shot.rimFrom) : Vec2(0, 1);
    const float reach = shot.rimWidth * scale;
    constexpr int STEPS = 4;
    std::vector<float> amount(static_cast<size_t>(c.side) * c.side, 0.0f);
    for (int y = 0; y < c.side; ++y)
        for (int x = 0; x < c.side; ++x) {
            if (c.alpha(x, y) <= 0.0f) continue;
            float empty = 0.0f;
            for (int s = 1; s <= STEPS; ++s) {
                const float d = reach * static_cast<float>(s) / STEPS;
                const int sx = static_cast<int>(std::lround(x + dir.x * d)), sy = static_cast<int>(std::lround(y + dir.y * d));
                // Nearer empty pixels weigh more, so the rim is brightest right at the edge.
                empty += (1.0f - c.alpha(sx, sy)) * static_cast<float>(STEPS + 1 - s);
            }
            amount[static_cast<size_t>(y) * c.side + x] = empty / (STEPS * (STEPS + 1) / 2.0f) * shot.rimColor.a;
        }
    for (int y = 0; y < c.side; ++y)
        for (int x = 0; x < c.side; ++x) {
            const float k = amount[static_cast<size_t>(y) * c.side + x];
            if (k <= 0.0f) continue;
            float* p = c.at(x, y);
            const float rim[3] = {shot.rimColor.r, shot.rimColor.g, shot.rimColor.b};
            for (int i = 0; i < 3; ++i) p[i] += (rim[i] * p[3] - p[i]) * k;
        }
}

/// Fades what reaches the outer `band` of the picture, so a model cut by the frame ends softly, not on a straight edge.
void FadeEdges(Canvas& c, float band) {
    for (int y = 0; y < c.side; ++y)
        for (int x = 0; x < c.side; ++x) {
            const float edge = static_cast<float>(std::min({x, y, c.side - 1 - x, c.side - 1 - y}));
            if (edge >= band) continue;
            const float k = std::max(edge / band, 0.0f);
            float* p = c.at(x, y);
            for (int i = 0; i < 4; ++i) p[i] *= k * k;
        }
}

/// The box of pixels with any coverage, as [x0, x1) × [y0, y1); empty when nothing is drawn.
struct Box {
    int x0, y0, x1, y1;
};
Box CoveredBox(const Canvas& c) {
    Box b{c.side, c.side, 0, 0};
    for (int y = 0; y < c.side; ++y)
        for (int x = 0; x < c.side; ++x)
            if (c.alpha(x, y) > 0.02f) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return b;
}

/// Samples the working copy into the icon: the source point (cx, cy) lands at the icon's centre, `scale` source
/// pixels to one icon pixel, each icon pixel the average of a grid of samples across its footprint.
std::shared_ptr<Texture> Resample(const Canvas& c, int size, float cx, float cy, float scale) {
    auto out = Texture::Create(size, size);
    const int grid = std::clamp(static_cast<int>(std::ceil(scale)), 1, 4);
    std::vector<uint8_t> bytes(static_cast<size_t>(size) * size * 4, 0);
    const auto sample = [&](float sx, float sy, float* acc) {
        const int x = static_cast<int>(std::floor(sx)), y = static_cast<int>(std::floor(sy));
        if (x < 0 || y < 0 || x >= c.side || y >= c.side) return;
        const float* p = &c.px[(static_cast<size_t>(y) * c.side + x) * 4];
        for (int i = 0; i < 4; ++i) acc[i] += p[i];
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int gy = 0; gy < grid; ++gy)
                for (int gx = 0; gx < grid; ++gx) {
                    const float ux = (static_cast<float>(x) + (gx + 0.5f) / grid) - size * 0.5f;
                    const float uy = (static_cast<float>(y) + (gy + 0.5f) / grid) - size * 0.5f;
                    sample(cx + ux * scale, cy + uy * scale, acc);
                }
            const float n = static_cast<float>(grid * grid);
            const float a = acc[3] / n;
            if (a <= 0.0f) continue;
            uint8_t* o = &bytes[(static_cast<size_t>(y) * size + x) * 4];
            for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(std::lround(std::clamp(acc[i] / n / a, 0.0f, 1.0f) * 255.0f));
            o[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    out->SetPixels(bytes.data(), bytes.size());
    return out;
}

}  // namespace

std::optional<Bounds> IconRenderer::BoundsOf(const GameObject& model) {
    std::optional<Bounds> all;
    for (const MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>()) {
        Bounds b;
        if (!r->enabled() || !r->mesh() || !r->GetWorldBounds(b)) continue;
        if (!all) {
            all = b;
        } else {
            all->Encapsulate(b.min);
            all->Encapsulate(b.max);
        }
    }
    return all;
}

std::shared_ptr<Texture> IconRenderer::Render(GameObject& model, const IconShot& shot) {
    RenderSystem* system = RenderSystem::current();
    if (!system || !system->drawing() || !model.scene()) return nullptr;
    const std::optional<Bounds> own = BoundsOf(model);
    if (!own) {
        Log::Warning("'{}' has no mesh to photograph; its icon stays plain.", model.name());
        return nullptr;
    }
    SetLayerDeep(model, STUDIO_LAYER);
    const Bounds framed = shot.frame ? *shot.frame : *own;
    const Vec3 centre = framed.center();
    const float radius = std::max(glm::length(framed.size()) * 0.5f, 1e-3f);

    GameObject* studio = model.scene()->CreateGameObject("Icon Camera");
    Transform& eye = studio->transform();
    eye.SetEulerAngles(shot.viewAngles);
    const float halfFov = glm::radians(shot.fieldOfView * 0.5f);
    // The bounding sphere just fits the share `fill` of the view, so no pose of the model inside the bounds is cut off.
    const float distance = radius / std::sin(halfFov) / (shot.frame ? shot.fill : 1.0f);
    eye.SetPosition(centre - eye.forward() * distance);
    Camera* camera = studio->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->fieldOfView = shot.fieldOfView;
    // Loose planes: a framed part of a model may have the rest of it in front of or behind the bounds.
    camera->nearClipPlane = distance * 0.05f;
    camera->farClipPlane = distance * 4.0f + radius * 4.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 0);
    camera->cullingMask = LayerMask::Of(STUDIO_LAYER);
    const Vec3 key = eye.right() * shot.keyFrom.x + eye.up() * shot.keyFrom.y + eye.forward() * shot.keyFrom.z;
    camera->studioLight = Camera::StudioLight{-glm::normalize(key), shot.keyColor, shot.ambient};
    const int side = std::max(shot.size, 8) * std::clamp(shot.supersample, 1, 4);
    camera->targetTexture = RenderTexture::Create(side, side);

    std::shared_ptr<Texture> icon;
    if (camera->Render() && camera->targetTexture->ReadPixels()) {
        Canvas canvas = FromBytes(camera->targetTexture->texture()->pixels(), side);
        const float perIconPixel = static_cast<float>(side) / static_cast<float>(shot.size);
        AddRim(canvas, shot, perIconPixel);
        if (shot.frame) {
            // The sphere fills the whole side; `fill` shrinks it about the centre.
            FadeEdges(canvas, side * 0.5f * (1.0f - shot.fill) + perIconPixel * 6.0f);
            icon = Resample(canvas, shot.size, side * 0.5f, side * 0.5f, perIconPixel);
        } else {
            const Box box = CoveredBox(canvas);
            if (box.x1 > box.x0) {
                const float extent = static_cast<float>(std::max(box.x1 - box.x0, box.y1 - box.y0));
                icon = Resample(canvas, shot.size, (box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f,
                                extent / (shot.fill * static_cast<float>(shot.size)));
            }
        }
    }
    studio->SetActive(false);
    GameObject::Destroy(studio);
    return icon;
}

}  // namespace zk
