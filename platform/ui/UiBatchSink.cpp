/*
 * Turns the interface's draw list into triangle batches for the 2D pass and keeps a texture for
 * each glyph atlas page. A page must be uploaded before a command samples it, as commands for a
 * page not yet held are skipped. The scratch vectors are cleared for each command but keep their
 * room.
 */
#include "platform/ui/UiBatchSink.h"

#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"

namespace zk {

// Defined here because the vertex vector needs the complete `UiVertex`, which the header only
// declares.
UiBatchSink::UiBatchSink() = default;
UiBatchSink::~UiBatchSink() = default;

void UiBatchSink::UploadGlyphAtlas(uint32_t page, int width, int height, const uint8_t* pixels) {
    while (atlasPages_.size() <= page) atlasPages_.push_back(Texture::Create(width, height, TextureFormat::Alpha8));
    Texture& t = *atlasPages_[page];
    if (t.width() != width || t.height() != height) t.Resize(width, height);
    t.SetPixels(pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
}

void UiBatchSink::DrawOverlay(const UiDrawList& list) {
    UiBatch& batch = UiBatch::Get();
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    // The canvases come back to front; their sorting orders let cameras drawn within the interface slot in.
    for (const UiDrawCommand& cmd : list.commands()) {
        if (cmd.indexCount == 0) continue;
        const Texture* tex = nullptr;
        if (cmd.texture.kind == UiTextureRef::Kind::Texture)
            tex = cmd.texture.texture;
        else if (cmd.texture.kind == UiTextureRef::Kind::GlyphAtlas) {
            if (cmd.texture.page >= atlasPages_.size()) continue;
            tex = atlasPages_[cmd.texture.page].get();
        }
        vertices_.clear();
        indices_.clear();
        // Finds the span of shared vertices this command uses, so only those are copied and its
        // indices can start at zero: with indices 40, 41, 42 the lowest is 40 and they become 0,
        // 1, 2. Empty commands were skipped above, so `lo` and `hi` are real indices here.
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
            lo = std::min(lo, idx[i]);
            hi = std::max(hi, idx[i]);
        }
        for (uint32_t v = lo; v <= hi; ++v) vertices_.push_back({verts[v].position, verts[v].uv, verts[v].color});
        for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) indices_.push_back(idx[i] - lo);
        batch.AddTriangles(vertices_, indices_, tex, cmd.clipped ? &cmd.clip : nullptr, cmd.order,
                           cmd.world    ? UiTarget::InWorld(cmd.layer)
                           : cmd.camera ? UiTarget::OfCamera(cmd.camera)
                                        : UiTarget::Overlay());
    }
}

}  // namespace zk
