#pragma once
#include "platform/core/Math.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zk {

struct Rect;
class Camera;
class Material;
class Mesh;
class ParticleSystem;
class RenderTexture;
class Renderer;
class Texture;
class TrailRenderer;
class UiBatch;
struct RenderStats;

/// Everything that names OpenGL. Draws what the render system hands it: one camera at a time
/// (instanced opaque batches, sorted transparent draws, particles, trails, world and camera-space
/// 2D), then the overlay 2D pass, into an offscreen frame that is copied to the window.
class GlRenderer {
public:
    /// Needs a current GL context; null (logged) when the shaders cannot be built.
    static std::unique_ptr<GlRenderer> Create(int width, int height);
    ~GlRenderer();

    std::string rendererName() const;
    void BeginFrame(int width, int height, RenderStats& stats);
    /// `visible` holds the renderers this camera sees.
    void DrawCamera(const Camera& camera, const std::vector<Renderer*>& visible, UiBatch& ui, RenderStats& stats);
    /// The screen-space 2D whose order is in [fromOrder, toOrder).
    void DrawOverlay(UiBatch& ui, RenderStats& stats, int fromOrder = INT_MIN, int toOrder = INT_MAX);
    /// Draws one camera at once, between frames (a photo camera into its render texture).
    void DrawCameraNow(const Camera& camera, const std::vector<Renderer*>& visible, UiBatch& ui, RenderStats& stats);
    /// Copies the frame to the window's framebuffer.
    /// Copies the frame into `viewport` of the window, the bars around it black.
    void Present(int windowWidth, int windowHeight, const Rect& viewport);
    /// Sends the frame's commands on without showing it.
    void Flush();
    /// Uploads the mesh now if it is not on the GPU as it stands.
    void PrepareMesh(const Mesh& mesh) { MeshOf(mesh); }
    /// Uploads the texture now if it is not on the GPU as it stands.
    void PrepareTexture(const Texture& texture) { TextureOf(&texture); }

    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
    bool ReadTarget(RenderTexture& target);

private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int32_t indexCount = 0;
        uint64_t version = 0;
    };
    struct GpuTexture {
        uint32_t id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool renderTarget = false;
    };
    struct GpuTarget {
        uint32_t fbo = 0, depth = 0;
        uint64_t textureId = 0;
    };
    struct Program {
        uint32_t id = 0;
        int32_t viewProj = -1, view = -1, color = -1, emission = -1, texOffsetScale = -1, mode = -1, ambient = -1, sunDir = -1,
                sunColor = -1, rim = -1, shine = -1, fogOn = -1, fogColor = -1, fogRange = -1, tex = -1, camRight = -1, camUp = -1,
                camPos = -1;
    };
    struct DrawItem {
        const Material* material;
        const Mesh* mesh;
        int mode;
        bool mirrored;
        Mat4 model;
    };
    struct SortItem {
        Renderer* renderer;
        float distance;
        int queue;
    };

    GlRenderer() = default;
    bool Init(int width, int height);
    bool BuildPrograms();
    void ResizeFrame(int width, int height);
    const GpuMesh& MeshOf(const Mesh& mesh);
    uint32_t TextureOf(const Texture* texture);
    GpuTarget& TargetOf(RenderTexture& target);
    void ReleaseDeadResources();
    void SetCommonUniforms(const Program& p, const Camera& camera, const Mat4& view, const Mat4& viewProj);
    void SetMaterialUniforms(const Program& p, const Material& m, int mode);
    void ApplyBlend(const Material& m);
    void DrawOpaque(const Camera& camera, const Mat4& view, const Mat4& viewProj, RenderStats& stats);
    void DrawMeshItems(const DrawItem* items, size_t count, const Camera& camera, const Mat4& view, const Mat4& viewProj,
                       RenderStats& stats);
    void DrawParticles(const ParticleSystem& ps, const Camera& camera, const Mat4& view, const Mat4& viewProj, RenderStats& stats);
    void ApplyImageEffect(const Camera& camera, uint32_t targetFbo, int vx, int vy, int vw, int vh, RenderStats& stats);
    void DrawParticleTrails(const ParticleSystem& ps, const Camera& camera, const Mat4& view, const Mat4& viewProj, const Material& m,
                            RenderStats& stats);
    void BindRibbonLayout();
    void DrawTrail(const TrailRenderer& trail, const Camera& camera, const Mat4& view, const Mat4& viewProj, RenderStats& stats);
    /// `clipMap` turns clip rectangles into target pixels: x, y offset and z, w scale.
    void DrawUi(UiBatch& ui, int kind, const Camera* camera, const Mat4& matrix, const Vec4& clipMap, bool depthTest,
                RenderStats& stats, int fromOrder = INT_MIN, int toOrder = INT_MAX);

    Program meshProgram_, particleProgram_, ribbonProgram_, uiProgram_, glitchProgram_;
    int32_t glitchTime_ = -1, glitchIntensity_ = -1, glitchRect_ = -1;
    uint32_t effectFbo_ = 0, effectColor_ = 0, effectVao_ = 0;
    int effectW_ = 0, effectH_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuTarget> targets_;
    std::vector<uint64_t> released_;
    uint32_t frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    int frameW_ = 0, frameH_ = 0;
    uint32_t instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    uint32_t dynamicVao_ = 0, dynamicVbo_ = 0, dynamicIbo_ = 0;
    uint32_t uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::vector<DrawItem> opaque_;
    std::vector<SortItem> transparent_;
    std::vector<Mat4> instanceData_;
    std::vector<float> scratch_;
    std::vector<uint32_t> scratchIndices_;
    std::vector<uint8_t> readback_;
    std::vector<DrawItem> single_;
    bool uiUploaded_ = false;
    bool reportedError_ = false;
    bool gles_ = false;
};

}  // namespace zk
