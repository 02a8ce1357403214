#pragma once
#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zk {

class Camera;

struct UiVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

/// Where a batch of 2D geometry is drawn.
struct UiTarget {
    enum class Kind : uint8_t {
        /// Screen pixels (origin bottom-left), over every camera.
        Overlay,
        /// Screen pixels, drawn right after `camera` draws its scene (a canvas given to a camera).
        CameraSpace,
        /// World positions, drawn by each camera whose culling mask holds `layer`, depth-tested.
        World,
    };
    Kind kind = Kind::Overlay;
    const Camera* camera = nullptr;
    int layer = 5;

    static UiTarget Overlay() { return {}; }
    static UiTarget OfCamera(const Camera* c) { return {Kind::CameraSpace, c, 5}; }
    static UiTarget InWorld(int layer) { return {Kind::World, nullptr, layer}; }
};

/// The 2D pass the user interface draws into: textured, coloured triangles with a clip rectangle
/// and a draw order. Fill it every frame (during Update/LateUpdate, or from the submitter the render
/// system calls just before drawing); it is drawn and emptied once per rendered frame. Within one
/// target, lower `order` draws first, equal orders in submission order; neighbours that share a
/// texture and clip are drawn in one call. No allocation once its buffers have grown.
class UiBatch {
public:
    /// The one batch of the running game.
    static UiBatch& Get();

    /// A quad from its corners (bottom-left, bottom-right, top-right, top-left) and a uv rectangle.
    /// `texture` null draws flat colour; `clip` (pixels) null draws unclipped.
    void AddQuad(const Vec3 (&corners)[4], Vec2 uvMin, Vec2 uvMax, const Color& color, const Texture* texture, const Rect* clip,
                 int order, UiTarget target = {});
    /// An axis-aligned quad in pixels.
    void AddRect(const Rect& rect, const Color& color, const Texture* texture = nullptr, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1},
                 const Rect* clip = nullptr, int order = 0, UiTarget target = {});
    /// Any triangles (radial fills, rounded panels, glyph runs); indices into `vertices`.
    void AddTriangles(std::span<const UiVertex> vertices, std::span<const uint32_t> indices, const Texture* texture, const Rect* clip,
                      int order, UiTarget target = {});

    /// Called by the render system each rendered frame right before the 2D pass; replaces the last one.
    void SetSubmitter(std::function<void(UiBatch&)> submitter) { submitter_ = std::move(submitter); }
    void RunSubmitter();

    struct Command {
        UiTarget target;
        int order;
        uint32_t sequence;
        const Texture* texture;
        bool clipped;
        Rect clip;
        uint32_t firstIndex;
        uint32_t indexCount;
    };
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return commands_; }
    /// Commands sorted by target and order (the render system draws from this).
    const std::vector<Command>& SortedCommands();
    void Clear();
    /// Where the batch ends now; `Rewind` drops everything added after it.
    struct Mark {
        size_t vertices = 0, indices = 0, commands = 0;
    };
    Mark GetMark() const { return {vertices_.size(), indices_.size(), commands_.size()}; }
    void Rewind(const Mark& mark);

private:
    Command& Begin(const Texture* texture, const Rect* clip, int order, UiTarget target);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Command> commands_;
    std::vector<Command> sorted_;
    std::function<void(UiBatch&)> submitter_;
    bool sortedValid_ = false;
};

}  // namespace zk
