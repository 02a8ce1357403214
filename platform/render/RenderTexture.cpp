/*
 * Holds an off-screen colour target whose size is at least 1×1 and hands read-back to the current
 * RenderSystem, provided that one is drawing.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>

namespace zk {

// The texture is built from the clamped members, which works because width_ and height_ are
// declared before texture_.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), texture_(Texture::Create(width_, height_)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) { return std::make_shared<RenderTexture>(width, height); }

bool RenderTexture::ReadPixels() {
    RenderSystem* system = RenderSystem::current();
    if (!system || !system->drawing()) {
        Log::Warning("Render texture pixels cannot be read without a GPU renderer (run with SDL_VIDEODRIVER=offscreen).");
        return false;
    }
    return system->ReadRenderTexture(*this);
}

}  // namespace zk
