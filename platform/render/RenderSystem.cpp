#include "platform/render/RenderSystem.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/UiBatch.h"
#include "platform/render/Window.h"

#include <chrono>
#include <climits>

namespace zk {

namespace {
/// Adds the time until it goes out of scope to a running total.
class DrawTimer {
public:
    explicit DrawTimer(double& totalSec) : totalSec_(totalSec), start_(std::chrono::steady_clock::now()) {}
    ~DrawTimer() { totalSec_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    DrawTimer(const DrawTimer&) = delete;
    DrawTimer& operator=(const DrawTimer&) = delete;

private:
    double& totalSec_;
    std::chrono::steady_clock::time_point start_;
};
}  // namespace

namespace {
// Scratch lists kept between frames so a warm frame allocates nothing.
std::vector<Renderer*> frameRenderers;
std::vector<uint32_t> frameSeenBy;
std::vector<Camera*> frameCameras;
std::vector<Frustum> frameFrustums;
std::vector<Renderer*> cameraVisible;
std::vector<size_t> interfaceCameras;
}  // namespace

RenderSystem::RenderSystem(const RenderOptions& options) : options_(options) {
    const bool wantsGpu = options.offscreen || !options.headless;
    if (wantsGpu) {
        window_ = Window::Open({.width = options.width,
                                .height = options.height,
                                .title = options.title,
                                .offscreen = options.offscreen,
                                .gles = options.gles});
        if (window_) {
            gl_ = GlRenderer::Create(window_->drawableWidth(), window_->drawableHeight());
            if (!gl_) window_.reset();
        }
    }
    current_ = this;
}

RenderSystem::~RenderSystem() {
    if (Engine* engine = Engine::current()) engine->scenes().OnSceneLoaded.RemoveOwner(this);
    gl_.reset();
    window_.reset();
    if (current_ == this) current_ = nullptr;
}

RenderSystem* RenderSystem::Install(Engine& engine, const RenderOptions& options) {
    auto system = std::make_unique<RenderSystem>(options);
    if (!system->drawing()) {
        if (!options.headless) return nullptr;
        if (options.offscreen) Log::Warning("Offscreen rendering is not available; frames are not drawn.");
        if (!options.screenshotPath.empty())
            Log::Warning("A headless run draws nothing, so no screenshot is written; set SDL_VIDEODRIVER=offscreen to draw.");
    } else {
        Log::Info("Rendering with {}.", system->rendererName());
    }
    // Every renderer a loaded scene holds, pooled ones included, has its place in the registry, and its mesh is
    // on the GPU before it first shows, so a block drawn for the first time mid-climb uploads nothing.
    engine.scenes().OnSceneLoaded.Add(
        [sys = system.get()](Scene& scene, LoadSceneMode) {
            size_t count = Renderer::all().size();
            for (const auto& root : scene.roots()) count += root->GetComponentsInChildren<Renderer>(true).size();
            Renderer::ReserveAll(count);
            if (!sys->gl_) return;
            const DrawTimer timer(sys->drawSeconds_);
            for (const auto& root : scene.roots())
                for (const MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
                    if (r->mesh()) sys->gl_->PrepareMesh(*r->mesh());
        },
        system.get());
    return engine.AddSystem(std::move(system));
}

void RenderSystem::PrepareTexture(const Texture& texture) {
    if (!gl_) return;
    const DrawTimer timer(drawSeconds_);
    gl_->PrepareTexture(texture);
}

std::string RenderSystem::rendererName() const { return gl_ ? gl_->rendererName() : "null"; }

void RenderSystem::BeforeUpdate() {
    if (window_ && Engine::current()) window_->PumpEvents(*Engine::current());
}

void RenderSystem::UpdateVisibility() {
    frameCameras.clear();
    // At most 32 cameras take part, since each needs its own bit in a uint32_t; further ones are
    // left out of the frame.
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && frameCameras.size() < 32) frameCameras.push_back(c);
    frameFrustums.clear();
    for (Camera* c : frameCameras) frameFrustums.push_back(c->frustum());
    // As much room as the list of renderers has ever needed, so a frame with more of them than the
    // last one allocates nothing.
    if (frameRenderers.capacity() < Renderer::all().capacity()) {
        frameRenderers.reserve(Renderer::all().capacity());
        frameSeenBy.reserve(Renderer::all().capacity());
    }
    frameRenderers.assign(Renderer::all().begin(), Renderer::all().end());
    frameSeenBy.assign(frameRenderers.size(), 0u);
    int visible = 0;
    for (size_t i = 0; i < frameRenderers.size(); ++i) {
        Renderer* r = frameRenderers[i];
        Bounds bounds;
        // A renderer skipped here keeps the 0 assigned above, so the second loop reports it as not
        // visible if it is still listed.
        if (!r->isActiveAndEnabled() || !r->GetWorldBounds(bounds)) continue;
        const uint32_t layerBit = LayerMask::Of(r->gameObject().layer());
        // Gets one bit per camera that includes the layer and sees the bounds: cameras 0 and 2
        // give binary 101, which is 5.
        uint32_t seen = 0;
        for (size_t c = 0; c < frameCameras.size(); ++c)
            if ((frameCameras[c]->cullingMask & layerBit) && frameFrustums[c].Sees(bounds)) seen |= 1u << c;
        frameSeenBy[i] = seen;
        if (seen) ++visible;
    }
    stats_.visibleRenderers = visible;
    // Hooks may enable, disable or destroy renderers; the list above is a copy, and a renderer
    // disabled by an earlier hook is skipped.
    for (size_t i = 0; i < frameRenderers.size(); ++i) {
        Renderer* r = frameRenderers[i];
        if (r->listed()) r->SetVisible(frameSeenBy[i] != 0);
    }
}

void RenderSystem::Render() {
    stats_ = {};
    UpdateVisibility();
    UiBatch& ui = UiBatch::Get();
    if (!gl_) {
        ui.Clear();
        return;
    }
    ui.RunSubmitter();
    const DrawTimer timer(drawSeconds_);
    const Rect view = window_->viewport();
    gl_->BeginFrame(static_cast<int>(view.width), static_cast<int>(view.height), stats_);
    auto drawCamera = [&](size_t c) {
        cameraVisible.clear();
        for (size_t i = 0; i < frameRenderers.size(); ++i)
            if (frameSeenBy[i] & (1u << c)) cameraVisible.push_back(frameRenderers[i]);
        gl_->DrawCamera(*frameCameras[c], cameraVisible, ui, stats_);
    };
    interfaceCameras.clear();
    for (size_t c = 0; c < frameCameras.size(); ++c) {
        if (frameCameras[c]->interfaceOrder)
            interfaceCameras.push_back(c);
        else
            drawCamera(c);
    }
    // Interface cameras go in their order, equal orders in depth order (the list is in depth order already).
    // An insertion sort: stable and without the buffer std::stable_sort allocates.
    for (size_t i = 1; i < interfaceCameras.size(); ++i)
        for (size_t j = i;
             j > 0 && *frameCameras[interfaceCameras[j]]->interfaceOrder < *frameCameras[interfaceCameras[j - 1]]->interfaceOrder; --j)
            std::swap(interfaceCameras[j], interfaceCameras[j - 1]);
    int drawnBelow = INT_MIN;
    for (size_t c : interfaceCameras) {
        const int order = *frameCameras[c]->interfaceOrder;
        gl_->DrawOverlay(ui, stats_, drawnBelow, order);
        drawnBelow = order;
        drawCamera(c);
    }
    gl_->DrawOverlay(ui, stats_, drawnBelow, INT_MAX);
    if (window_->offscreen()) {
        // Nobody sees an offscreen window: the frame stays in its buffer for screenshots and reads.
        gl_->Flush();
    } else {
        gl_->Present(window_->drawableWidth(), window_->drawableHeight(), view);
        window_->Swap();
    }
    ui.Clear();
    framesDrawn_ = true;
}

bool RenderSystem::ReadScreenPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!gl_ || !framesDrawn_) return false;
    const DrawTimer timer(drawSeconds_);
    return gl_->ReadFrame(rgba, width, height);
}

std::shared_ptr<Texture> RenderSystem::CaptureScreenshot() const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreenPixels(rgba, w, h)) return nullptr;
    auto texture = Texture::Create(w, h);
    texture->SetPixels(rgba.data(), rgba.size());
    return texture;
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) const {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreenPixels(rgba, w, h)) {
        Log::Error("No frame was drawn, so {} is not written.", pngPath);
        return false;
    }
    // The picture is opaque whatever alpha the last draws left behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WritePng(pngPath, w, h, rgba.data());
}

bool RenderSystem::RenderCamera(Camera& camera) {
    if (!gl_) {
        static bool warned = false;
        if (!warned) Log::Warning("Cameras cannot render on demand without a GPU renderer; nothing is drawn.");
        warned = true;
        return false;
    }
    const Frustum frustum = camera.frustum();
    cameraVisible.clear();
    for (Renderer* r : Renderer::all()) {
        Bounds bounds;
        if (r->isActiveAndEnabled() && (camera.cullingMask & LayerMask::Of(r->gameObject().layer())) && r->GetWorldBounds(bounds) &&
            frustum.Sees(bounds))
            cameraVisible.push_back(r);
    }
    // The interface's canvases are gathered for this draw and dropped again, keeping what game code queued.
    UiBatch& ui = UiBatch::Get();
    const UiBatch::Mark mark = ui.GetMark();
    ui.RunSubmitter();
    RenderStats stats;
    {
        const DrawTimer timer(drawSeconds_);
        gl_->DrawCameraNow(camera, cameraVisible, ui, stats);
    }
    ui.Rewind(mark);
    return true;
}

bool RenderSystem::ReadRenderTexture(RenderTexture& target) const {
    if (!gl_) return false;
    const DrawTimer timer(drawSeconds_);
    return gl_->ReadTarget(target);
}

void RenderSystem::OnShutdown() {
    if (!options_.screenshotPath.empty() && gl_) {
        if (SaveScreenshot(options_.screenshotPath))
            Log::Info("Screenshot written to {}.", options_.screenshotPath);
        else
            RunReport::Add("outputErrors", 1);
    }
}

}  // namespace zk
