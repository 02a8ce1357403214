#pragma once
#include "platform/render/Texture.h"

#include <memory>

namespace zk {

/// An offscreen target a camera draws into. Its colour is a Texture that materials can sample;
/// `ReadPixels` copies what the GPU drew back into that texture's CPU pixels.
class RenderTexture : public GpuResource {
public:
    RenderTexture(int width, int height);
    static std::shared_ptr<RenderTexture> Create(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    /// The colour buffer as a texture (sample it in a material after the camera drew).
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    /// Copies the drawn pixels into `texture()`'s CPU copy; false (logged) under the null renderer.
    bool ReadPixels();
    /// Set by the renderer: whether anything was drawn into it yet.
    bool hasContent = false;

private:
    int width_;
    int height_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace zk
