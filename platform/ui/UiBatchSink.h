#pragma once
#include "platform/ui/UiDraw.h"

#include <memory>
#include <vector>

namespace zk {

class Texture;
struct UiVertex;

/// Hands the interface's triangles to the renderer's 2D pass (over every camera) and keeps the glyph atlas
/// pages as 8-bit textures there.
class UiBatchSink : public UiRenderSink {
public:
    UiBatchSink();
    ~UiBatchSink() override;
    void UploadGlyphAtlas(uint32_t page, int width, int height, const uint8_t* pixels) override;
    void DrawOverlay(const UiDrawList& list) override;

private:
    std::vector<std::shared_ptr<Texture>> atlasPages_;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace zk
