#pragma once
#include "platform/core/Application.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace zk {

class Camera;
class Texture;

/// One vertex of the interface's triangles: screen pixels from the bottom-left (z 0), or a world position for
/// world-space canvases.
struct UiDrawVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

/// Which texture a run of triangles samples: none (flat colour), a glyph atlas page or a texture of the renderer.
struct UiTextureRef {
    enum class Kind : uint8_t { None, GlyphAtlas, Texture };
    Kind kind = Kind::None;
    /// Atlas page index.
    uint32_t page = 0;
    const Texture* texture = nullptr;
    bool operator==(const UiTextureRef&) const = default;
};

/// A run of indexed triangles sharing one texture and one clip rectangle.
struct UiDrawCommand {
    UiTextureRef texture;
    /// Drawn right after this camera's scene instead of over every camera.
    const Camera* camera = nullptr;
    /// World positions, drawn depth-tested by the cameras that see `layer`.
    bool world = false;
    int layer = 5;
    /// The sorting order of the canvas it comes from; cameras drawn within the interface slot in by it.
    int order = 0;
    Rect clip;
    bool clipped = false;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Everything the interface draws in one frame, back to front; reused from frame to frame.
class UiDrawList {
public:
    void Clear();
    /// Starts a new command when the texture or clip differs from the last one.
    void SetState(const UiTextureRef& texture, const Rect* clip);
    /// The camera the following graphics are drawn after (null: over every camera).
    void SetCamera(const Camera* camera) { camera_ = camera; }
    /// Whether the following graphics are in world space, and their layer.
    void SetWorld(bool world, int layer) {
        world_ = world;
        layer_ = layer;
    }
    /// The sorting order of the canvas the following graphics belong to.
    void SetOrder(int order) { order_ = order; }
    void AddQuad(const UiDrawVertex& bl, const UiDrawVertex& br, const UiDrawVertex& tr, const UiDrawVertex& tl);
    void AddTriangle(const UiDrawVertex& a, const UiDrawVertex& b, const UiDrawVertex& c);

    const std::vector<UiDrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    UiDrawCommand& Current();
    std::vector<UiDrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
    UiTextureRef texture_;
    const Camera* camera_ = nullptr;
    bool world_ = false;
    int layer_ = 5;
    int order_ = 0;
    Rect clip_;
    bool clipped_ = false;
};

/// Where the interface hands its frame to be drawn; the renderer's 2D overlay implements it.
class UiRenderSink {
public:
    virtual ~UiRenderSink() = default;
    /// A glyph atlas page (8-bit coverage, `width` × `height`) changed; `pixels` stays valid until the next call.
    virtual void UploadGlyphAtlas(uint32_t page, int width, int height, const uint8_t* pixels) = 0;
    /// Draws the frame's triangles over every camera.
    virtual void DrawOverlay(const UiDrawList& list) = 0;
};

}  // namespace zk
