#pragma once
#include "platform/core/EngineSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Camera;
class Engine;
class GlRenderer;
class RenderTexture;
class Texture;
class Window;

struct RenderOptions {
    /// No window and no GPU: visibility only. Overridden by `offscreen`.
    bool headless = false;
    /// Real GL without a display (SDL's offscreen driver with EGL), also for headless runs.
    bool offscreen = false;
    int width = 540;
    int height = 960;
    std::string title = "Zapkin";
    /// Written as PNG from the last frame when the engine shuts down.
    std::string screenshotPath = {};
    /// Draw through an OpenGL ES 3.0 context (what phones have) instead of desktop GL.
    bool gles = false;
};

struct RenderStats {
    int cameras = 0;
    int visibleRenderers = 0;
    int drawCalls = 0;
    int instances = 0;
    int64_t triangles = 0;
};

/// The engine's rendering: the window (or none), per-camera visibility every frame (also headless),
/// drawing with OpenGL, the 2D pass, screenshots. Game code reaches it through components and
/// `RenderSystem::current()` for screenshots.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(const RenderOptions& options);
    ~RenderSystem() override;

    /// Opens the window (or not, headless) and adds the system to the engine; null (logged) when a
    /// window was asked for and could not be opened.
    static RenderSystem* Install(Engine& engine, const RenderOptions& options);
    static RenderSystem* current() { return current_; }

    /// True when frames are really drawn (a window or offscreen GL), false for the null renderer.
    bool drawing() const { return gl_ != nullptr; }
    /// Puts a texture made after the load on the GPU now (pictures drawn once and swapped in later), so the frame
    /// that first shows it uploads nothing; nothing under the null renderer.
    void PrepareTexture(const Texture& texture);
    /// The GL_RENDERER string, or "null" headless.
    std::string rendererName() const;
    const RenderStats& stats() const { return stats_; }
    /// Seconds the main thread has spent in the GL driver so far (draws, swaps, read-backs), so a frame's
    /// own work can be told from its drawing.
    double drawSeconds() const { return drawSeconds_; }

    /// RGBA rows of the last drawn frame, bottom row first; false without a GPU or before a frame.
    bool ReadScreenPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    /// The last drawn frame as a texture (null without a GPU).
    std::shared_ptr<Texture> CaptureScreenshot() const;
    bool SaveScreenshot(const std::string& pngPath) const;
    /// Draws one camera now (Camera::Render); false (logged once) without a GPU.
    bool RenderCamera(Camera& camera);
    /// Copies a render texture's pixels into its texture (RenderTexture::ReadPixels calls this).
    bool ReadRenderTexture(RenderTexture& target) const;

    void BeforeUpdate() override;
    void Render() override;
    void OnShutdown() override;

private:
    void UpdateVisibility();

    static inline RenderSystem* current_ = nullptr;
    RenderOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> gl_;
    RenderStats stats_;
    mutable double drawSeconds_ = 0;
    bool framesDrawn_ = false;
};

}  // namespace zk
