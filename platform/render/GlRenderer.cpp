/*
 * Draws the scene through OpenGL into an off-screen frame that is copied to the window at the end.
 * A frame runs from BeginFrame, through DrawCamera for the cameras and DrawOverlay for the 2D
 * layers on top, to Present. DrawCamera splits the visible renderers into opaque items, batched
 * into instanced draws, and blended ones drawn in sorted order, then adds canvases and an optional
 * image effect. Meshes, textures and render targets get GPU copies on first use, keyed by resource
 * id, and lose them once that id is reported released. The draw methods share scratch vectors and
 * dynamic buffers that the next draw overwrites.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuResource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiBatch.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace zk {

namespace {

// Baked materials carry their shading in their texture and take only the view's rim light on top.
enum ShaderMode { MODE_LIT = 0, MODE_UNLIT = 1, MODE_GREY = 2, MODE_SPRITE = 3, MODE_UNLIT_GREY = 4, MODE_BAKED = 5 };

// Maps a material's shader name to the number that MESH_FS tests as u_mode, so the enum values and
// the literals in that shader must change together. An unknown name still draws, as lit.
int ModeOf(const Material& m) {
    const std::string& name = m.shaderName();
    if (name == "Standard" || name == "Mobile/Emissive" || name == "Lit") return MODE_LIT;
    if (name == "Unlit" || name == "Particles" || name == "Unlit/Color" || name == "Unlit/Texture") return MODE_UNLIT;
    if (name == "Mobile/Unlit (Supports Lightmap)") return MODE_BAKED;
    if (name == "Greyscale") return MODE_GREY;
    if (name == "Unlit/GreyScale") return MODE_UNLIT_GREY;
    if (name == "Sprites/Default" || name == "UI/Default") return MODE_SPRITE;
    // Remembers the names already reported. This runs for each mesh drawn by each camera, so
    // without the list one odd material would flood the log every frame.
    static std::vector<std::string> warned;
    if (std::find(warned.begin(), warned.end(), name) == warned.end()) {
        warned.push_back(name);
        Log::Warning("Unknown shader '{}'; drawing it as Standard.", name);
    }
    return MODE_LIT;
}

// Written in the subset GLSL ES 3.00 shares with GLSL 3.30 core; only the first line differs.
const char* MESH_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_model;
uniform mat4 u_viewProj;
uniform mat4 u_view;
out vec3 v_normal;
out vec3 v_world;
out vec2 v_uv;
out float v_depth;
void main() {
    vec4 world = i_model * vec4(a_pos, 1.0);
    v_normal = transpose(inverse(mat3(i_model))) * a_normal;
    v_world = world.xyz;
    v_uv = a_uv;
    v_depth = -(u_view * world).z;
    gl_Position = u_viewProj * world;
}
)";

// Prepended to the fragment shaders that need fog. The factor is the share of surface colour kept:
// with a range of 10 to 50, a depth of 20 gives (50 - 20) / 40 = 0.75, so a quarter of the result
// is fog. The depth passed in is the negated view-space z, which grows in front of the camera. The
// two ends of the range must differ, which SetCommonUniforms sees to.
const char* FOG_FS = R"(
uniform int u_fogOn;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
vec3 applyFog(vec3 rgb, float depth) {
    if (u_fogOn == 0) return rgb;
    float f = clamp((u_fogRange.y - depth) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
    return mix(u_fogColor, rgb, f);
}
)";

// The wrapped key light reaches past the edge of the lit side: a face at right angles to the sun
// has a dot product of 0, so key is 0.35 / 1.35 = 0.26, which the smoothing curve turns into about
// 0.17. Light runs out at a dot product of -0.35. The rim term grows toward the silhouette, from 0
// where the surface faces the camera to the full u_rim.a where it is edge-on. Greying comes after
// lighting but before fog, so fog keeps its colour.
const char* MESH_FS = R"(
in vec3 v_normal;
in vec3 v_world;
in vec2 v_uv;
in float v_depth;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform vec4 u_texOffsetScale;
uniform int u_mode;
uniform vec3 u_ambient;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec4 u_rim;
uniform float u_shine;
uniform vec3 u_camPos;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 base = u_color * texture(u_tex, v_uv * u_texOffsetScale.zw + u_texOffsetScale.xy);
    vec3 rgb = base.rgb;
    // Unlit and sprite surfaces (the far backgrounds among them) skip the light's work entirely.
    if (u_mode != 1 && u_mode != 3) {
        bool lit = u_mode == 0 || u_mode == 2;
        vec3 v = normalize(u_camPos - v_world);
        // Double-sided faces seen from behind light as their front.
        vec3 n = normalize(v_normal);
        n = faceforward(n, -v, n);
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * u_rim.a;
        if (lit) {
            // A wrapped key light keeps the shadow side soft instead of flat ambient.
            float key = clamp((dot(n, -u_sunDir) + 0.35) / 1.35, 0.0, 1.0);
            key = key * key * (3.0 - 2.0 * key);
            // The half vector vanishes when the sun shines straight at the camera, which then sees no highlight.
            vec3 h = v - u_sunDir;
            float hl = length(h);
            float shine = hl > 1e-4 ? pow(max(dot(n, h / hl), 0.0), 32.0) * u_shine : 0.0;
            rgb = base.rgb * (u_ambient + u_sunColor * key) + u_sunColor * shine + u_rim.rgb * rim * (0.6 + 0.4 * base.rgb) +
                  u_emission.rgb;
        } else {
            rgb = base.rgb + u_rim.rgb * rim * (0.6 + 0.4 * base.rgb);
        }
    }
    if (u_mode == 2 || u_mode == 4) rgb = vec3(dot(rgb, vec3(0.299, 0.587, 0.114)));
    if (u_mode != 3) rgb = applyFog(rgb, v_depth);
    o_color = vec4(rgb, base.a);
}
)";

// Builds a quad that faces the camera by moving the particle's centre along the camera's right and
// up axes. Corners run from -0.5 to 0.5, so a_size is the full edge length, and adding 0.5 to a
// corner gives its texture coordinate.
const char* PARTICLE_VS = R"(
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in float a_size;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out float v_depth;
void main() {
    vec3 world = a_center + (u_camRight * a_corner.x + u_camUp * a_corner.y) * a_size;
    v_uv = a_corner + vec2(0.5);
    v_color = a_color;
    v_depth = -(u_view * vec4(world, 1.0)).z;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Widens a line into a ribbon that turns toward the camera: the offset is perpendicular to both
// the tangent and the direction to the eye. The cross product is normalised, so tangents may have
// any length. It vanishes when the ribbon points straight at the camera, and the world's y axis
// then stands in to avoid a division by zero. Sides of -1 and 1 map to 0 and 1 across the texture,
// while the other coordinate stays at its middle.
const char* RIBBON_VS = R"(
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec3 a_tangent;
layout(location = 2) in float a_side;
layout(location = 3) in float a_width;
layout(location = 4) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_view;
uniform vec3 u_camPos;
out vec2 v_uv;
out vec4 v_color;
out float v_depth;
void main() {
    vec3 across = cross(a_tangent, u_camPos - a_center);
    float len = length(across);
    across = len > 1e-6 ? across / len : vec3(0.0, 1.0, 0.0);
    vec3 world = a_center + across * a_side * a_width * 0.5;
    v_uv = vec2(0.5, a_side * 0.5 + 0.5);
    v_color = a_color;
    v_depth = -(u_view * vec4(world, 1.0)).z;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Serves both particles and ribbons, so PARTICLE_VS and RIBBON_VS must keep writing the same three
// outputs. Fog changes the colour and leaves alpha alone.
const char* PARTICLE_FS = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_depth;
uniform vec4 u_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 c = u_color * v_color * texture(u_tex, v_uv);
    o_color = vec4(applyFog(c.rgb, v_depth), c.a);
}
)";

// The attribute order matches the UiVertex layout that Init describes: position, texture
// coordinate, colour. There is no depth output, because canvases take no fog.
const char* UI_VS = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

const char* UI_FS = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * texture(u_tex, v_uv); }
)";

// One triangle covering the viewport, made from the vertex index alone.
const char* FULLSCREEN_VS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Works in steps of 1/24 second and 28 horizontal rows, so a row holds its offset for a whole
// step. At intensity 1 a row shifts when its hash exceeds 0.65, by at most 0.075 of the width
// either way. At intensity 0 the threshold is 1, which fract cannot exceed, and the colour split
// is 0, so the picture comes out unchanged. Coordinates are clamped before u_rect maps them, which
// keeps samples inside the used part of the copy.
const char* GLITCH_FS = R"(
in vec2 v_uv;
uniform sampler2D u_tex;
uniform float u_time;
uniform float u_intensity;
uniform vec4 u_rect;
out vec4 o_color;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
    float t = floor(u_time * 24.0);
    float row = floor(v_uv.y * 28.0);
    float r = hash(row * 1.7 + t * 7.13);
    float shift = r > 1.0 - 0.35 * u_intensity ? (hash(row * 3.1 + t) - 0.5) * 0.15 * u_intensity : 0.0;
    vec2 uv = v_uv + vec2(shift, 0.0);
    float split = 0.012 * u_intensity;
    vec2 base = u_rect.xy;
    vec2 size = u_rect.zw;
    vec4 c = texture(u_tex, base + clamp(uv, 0.0, 1.0) * size);
    c.r = texture(u_tex, base + clamp(uv + vec2(split, 0.0), 0.0, 1.0) * size).r;
    c.b = texture(u_tex, base + clamp(uv - vec2(split, 0.0), 0.0, 1.0) * size).b;
    o_color = c;
}
)";

// Returns 0 on failure, which is no valid shader name, so the caller can test the result directly.
// Messages longer than the 2048-byte buffer are cut off in the log.
uint32_t Compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("A shader does not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A location of -1 means the program has no such active uniform, which is normal here because one
// Program struct describes shaders with different inputs.
void SetVec4(GLint loc, const Color& c) {
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

// Needs a current OpenGL context, since Init creates GL objects at once. The result is null when
// the shaders do not build, and the half-built renderer is then destroyed on the way out.
std::unique_ptr<GlRenderer> GlRenderer::Create(int width, int height) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(width, height)) return nullptr;
    return r;
}

bool GlRenderer::Init(int width, int height) {
    // Must be known before BuildPrograms, which picks the shader header from it.
    gles_ = !epoxy_is_desktop_gl();
    if (!BuildPrograms()) return false;
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenBuffers(1, &dynamicIbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    // The vertex array records the index buffer binding and the attribute pointers, so DrawUi
    // later needs to bind nothing but uiVao_ to draw. The byte offsets follow the struct: 3 floats
    // of position end at 12, 2 of texture coordinate at 20, and 4 of colour at 36.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    static_assert(sizeof(UiVertex) == 36, "UiVertex is packed as 9 floats");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);

    // Rows are tightly packed in memory. With OpenGL's default alignment of 4, a
    // one-byte-per-pixel texture 5 pixels wide would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ResizeFrame(width, height);
    instanceData_.reserve(1024);
    opaque_.reserve(1024);
    transparent_.reserve(256);
    return true;
}

// Links the five programs and stores their uniform locations, stopping at the first that fails. A
// false return makes Init, and so Create, give up.
bool GlRenderer::BuildPrograms() {
    // The version directive has to come before everything else in a shader, so this header is put
    // in front of the fog helper as well. GLSL ES has no default float precision in fragment
    // shaders, hence the extra line there.
    const std::string head = gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    auto link = [&](const char* vs, const std::string& fs, Program& p) {
        const uint32_t v = Compile(GL_VERTEX_SHADER, head + vs);
        const uint32_t f = Compile(GL_FRAGMENT_SHADER, head + fs);
        if (!v || !f) return false;
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        // A shader attached to a program is only marked by this call and goes away with the
        // program, so nothing else has to remember its name.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            Log::Error("A shader program does not link: {}", log);
            return false;
        }
        // Looks up the full set of names for every program. Those a program lacks come back as -1,
        // and the setters use that to skip work that does not apply.
        auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.viewProj = loc("u_viewProj");
        p.view = loc("u_view");
        p.color = loc("u_color");
        p.emission = loc("u_emission");
        p.texOffsetScale = loc("u_texOffsetScale");
        p.mode = loc("u_mode");
        p.ambient = loc("u_ambient");
        p.sunDir = loc("u_sunDir");
        p.sunColor = loc("u_sunColor");
        p.rim = loc("u_rim");
        p.shine = loc("u_shine");
        p.fogOn = loc("u_fogOn");
        p.fogColor = loc("u_fogColor");
        p.fogRange = loc("u_fogRange");
        p.tex = loc("u_tex");
        p.camRight = loc("u_camRight");
        p.camUp = loc("u_camUp");
        p.camPos = loc("u_camPos");
        return true;
    };
    const bool ok = link(MESH_VS, std::string(FOG_FS) + MESH_FS, meshProgram_) &&
                    link(PARTICLE_VS, std::string(FOG_FS) + PARTICLE_FS, particleProgram_) &&
                    link(RIBBON_VS, std::string(FOG_FS) + PARTICLE_FS, ribbonProgram_) && link(UI_VS, UI_FS, uiProgram_) &&
                    link(FULLSCREEN_VS, GLITCH_FS, glitchProgram_);
    // These three belong to the glitch shader alone, so they are kept apart from the shared
    // Program fields.
    if (ok) {
        glitchTime_ = glGetUniformLocation(glitchProgram_.id, "u_time");
        glitchIntensity_ = glGetUniformLocation(glitchProgram_.id, "u_intensity");
        glitchRect_ = glGetUniformLocation(glitchProgram_.id, "u_rect");
    }
    return ok;
}

// The OpenGL context must still be current here, because the GPU objects are deleted through it.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    // The colour texture of a render target is owned by textures_ and was freed in the loop above;
    // the target itself owns just its framebuffer and depth buffer.
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteFramebuffers(1, &frameFbo_);
    glDeleteTextures(1, &frameColor_);
    glDeleteRenderbuffers(1, &frameDepth_);
    const uint32_t buffers[] = {instanceVbo_, dynamicVbo_, dynamicIbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(5, buffers);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteVertexArrays(1, &uiVao_);
    if (effectFbo_) glDeleteFramebuffers(1, &effectFbo_);
    if (effectColor_) glDeleteTextures(1, &effectColor_);
    if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
    for (const Program* p : {&meshProgram_, &particleProgram_, &ribbonProgram_, &uiProgram_, &glitchProgram_})
        if (p->id) glDeleteProgram(p->id);
}

std::string GlRenderer::rendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    const GLubyte* version = glGetString(GL_VERSION);
    return std::string(name ? reinterpret_cast<const char*>(name) : "unknown") + " (" +
           (version ? reinterpret_cast<const char*>(version) : "?") + ")";
}

// Sizes the off-screen frame. Zero or negative sizes, as from a minimised window, become 1, since
// a framebuffer needs some area to be complete. An unchanged size returns early without touching
// any binding, so callers bind frameFbo_ themselves afterwards. On a real change the same GL names
// get new storage, and the old picture is lost.
void GlRenderer::ResizeFrame(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == frameW_ && height == frameH_ && frameFbo_) return;
    if (!frameFbo_) {
        glGenFramebuffers(1, &frameFbo_);
        glGenTextures(1, &frameColor_);
        glGenRenderbuffers(1, &frameDepth_);
    }
    frameW_ = width;
    frameH_ = height;
    glBindTexture(GL_TEXTURE_2D, frameColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("The frame buffer is incomplete.");
}

// Gives the GPU copy of a mesh, uploading it when the stored version differs from the mesh's. It
// changes the array buffer and vertex array bindings when it uploads, so callers must bind their
// own after calling it, as DrawMeshItems does.
const GlRenderer::GpuMesh& GlRenderer::MeshOf(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.resourceId()];
    // A new map entry has to begin with a version that no mesh carries, otherwise it would be
    // returned here before its buffers exist.
    if (g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Packs position, normal and texture coordinate into 8 floats per vertex, so vertex 2 starts
    // at float 16, byte 64. The loop reads the three source arrays by the same index, so normals
    // and texture coordinates must be at least as many as positions.
    const MeshData& d = mesh.data();
    const size_t n = d.positions.size();
    std::vector<float> interleaved(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &interleaved[i * 8];
        std::memcpy(v, &d.positions[i], 12);
        std::memcpy(v + 3, &d.normals[i], 12);
        std::memcpy(v + 6, &d.uvs[i], 8);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * 4), d.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    // A mat4 attribute fills four consecutive locations, one per column, so i_model takes 3 to 6.
    // The divisor of 1 moves it on once per instance instead of once per vertex. The pointers are
    // left unset because DrawMeshItems sets them for each batch.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribDivisor(3 + c, 1);
    }
    // The index buffer binding is part of the vertex array, so unbinding first keeps later index
    // buffer binds from altering this mesh.
    glBindVertexArray(0);
    g.indexCount = static_cast<int32_t>(d.indices.size());
    g.version = mesh.version();
    return g;
}

// Returns the GL name for a texture and brings its GPU copy up to date, with white standing in for
// null. It may leave a different texture bound on the active unit, or none of its own on an early
// return, so callers bind the result themselves.
uint32_t GlRenderer::TextureOf(const Texture* texture) {
    if (!texture) texture = Texture::White().get();
    GpuTexture& g = textures_[texture->resourceId()];
    const bool alpha = texture->format() == TextureFormat::Alpha8;
    // The GPU draws into this texture itself, so uploading the CPU pixels would overwrite the
    // rendered picture. Clearing the dirty rows discards any pending request to do so.
    if (g.renderTarget) {
        texture->ClearDirty();
        return g.id;
    }
    // A new version or size means full storage has to be set up again; otherwise just the dirty
    // rows are sent. A maximum row below the minimum row stands for no dirty rows.
    const bool fresh = g.version != texture->version() || g.width != texture->width() || g.height != texture->height();
    if (!fresh && texture->dirtyMaxRow() < texture->dirtyMinRow()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    if (fresh) {
        // With no CPU pixels, the null pointer still allocates storage of the right size, but its
        // contents are undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width(), texture->height(), 0, format, GL_UNSIGNED_BYTE,
                     texture->pixels().empty() ? nullptr : texture->pixels().data());
        const GLint filter = texture->filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // OpenGL's default minifying filter expects mipmaps, and none are uploaded, so without
        // this the texture would count as incomplete and not sample properly. Filter and wrap are
        // read during a full upload, so changing either alone shows up at the next one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (alpha) {
            // Glyph atlases and masks read as white with the stored value as alpha.
            const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
        }
        g.version = texture->version();
        g.width = texture->width();
        g.height = texture->height();
    } else {
        // Both ends of the row range are included: rows 10 to 13 give 4 rows. For a texture 256
        // wide with 4 bytes per pixel, the source pointer then starts at byte 10 * 256 * 4 =
        // 10240.
        const int y0 = texture->dirtyMinRow(), rows = texture->dirtyMaxRow() - y0 + 1;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, texture->width(), rows, format, GL_UNSIGNED_BYTE,
                        texture->pixels().data() + static_cast<size_t>(y0) * texture->width() * texture->bytesPerPixel());
    }
    texture->ClearDirty();
    return g.id;
}

// Builds the framebuffer for a render texture on first use and returns the same one afterwards;
// the size is taken at that first call. Creation leaves the new framebuffer bound, so callers bind
// the one they want after this returns.
GlRenderer::GpuTarget& GlRenderer::TargetOf(RenderTexture& target) {
    GpuTarget& t = targets_[target.resourceId()];
    if (t.fbo) return t;
    const Texture& colour = *target.texture();
    GpuTexture& g = textures_[colour.resourceId()];
    // From here on TextureOf hands out this texture as it is and uploads nothing into it. That is
    // how a material can show what a camera drew.
    g.renderTarget = true;
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.width = target.width();
    g.height = target.height();
    g.version = colour.version();
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width(), target.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("A render texture's frame buffer is incomplete.");
    t.textureId = colour.resourceId();
    return t;
}

// Frees the GPU copies of resources whose ids have been reported as released. An id does not say
// which kind of resource it was, so all three maps are tried. The deletes need the GL context,
// which is why they happen at fixed points, at the start of a frame or of DrawCameraNow.
void GlRenderer::ReleaseDeadResources() {
    GpuResource::TakeReleased(released_);
    for (uint64_t id : released_) {
        if (auto m = meshes_.find(id); m != meshes_.end()) {
            glDeleteVertexArrays(1, &m->second.vao);
            glDeleteBuffers(1, &m->second.vbo);
            glDeleteBuffers(1, &m->second.ibo);
            meshes_.erase(m);
        }
        if (auto t = textures_.find(id); t != textures_.end()) {
            glDeleteTextures(1, &t->second.id);
            textures_.erase(t);
        }
        if (auto t = targets_.find(id); t != targets_.end()) {
            glDeleteFramebuffers(1, &t->second.fbo);
            glDeleteRenderbuffers(1, &t->second.depth);
            targets_.erase(t);
        }
    }
}

void GlRenderer::BeginFrame(int width, int height, RenderStats& stats) {
    ReleaseDeadResources();
    ResizeFrame(width, height);
    // The 2D vertices change from frame to frame, so the first canvas drawn in this one has to
    // upload them again.
    uiUploaded_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameW_, frameH_);
    // Clears obey the scissor box and the depth mask. Either one left over from an earlier draw
    // would leave part of the old colour or depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    (void)stats;
}

// Sends what stays the same for one program during one camera's draw. The program must already be
// in use, because glUniform calls act on the current one. Anything a material overrides, such as
// the fog colour, is set again by SetMaterialUniforms, so that has to come after this.
void GlRenderer::SetCommonUniforms(const Program& p, const Camera& camera, const Mat4& view, const Mat4& viewProj) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
    const RenderSettingsState& rs = RenderSettings::state;
    const Camera::StudioLight* studio = camera.studioLight ? &*camera.studioLight : nullptr;
    // A camera with its own studio light draws without fog, whatever the scene's settings say.
    if (p.fogOn >= 0) glUniform1i(p.fogOn, rs.fog && !studio ? 1 : 0);
    if (p.fogColor >= 0) glUniform3f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    if (p.fogRange >= 0) {
        const float start = rs.fogStartDistance;
        // Keeps the end beyond the start, so that equal distances do not make the fog shader
        // divide by zero: a start and end of 10 are sent as 10 and 10.0001.
        glUniform2f(p.fogRange, start, std::max(rs.fogEndDistance, start + 1e-4f));
    }
    const Color ambient = studio ? studio->ambient : rs.ambientLight;
    if (p.ambient >= 0) glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
    // The camera's studio light wins, then the active light in the scene, and the settings' sun
    // fills in when there is neither.
    Vec3 sunDir = rs.sunDirection;
    Color sun = rs.sunColor;
    if (studio) {
        sunDir = studio->direction;
        sun = studio->color;
    } else if (const Light* light = Light::active()) {
        sunDir = light->transform().forward();
        sun = light->color * light->intensity;
    }
    // Normalising a zero vector would fill the shader with NaN, so a missing direction becomes
    // light falling straight down.
    sunDir = glm::length(sunDir) > 0 ? glm::normalize(sunDir) : Vec3(0, -1, 0);
    if (p.sunDir >= 0) glUniform3f(p.sunDir, sunDir.x, sunDir.y, sunDir.z);
    if (p.sunColor >= 0) glUniform3f(p.sunColor, sun.r, sun.g, sun.b);
    if (p.rim >= 0) glUniform4f(p.rim, rs.rimLight.r, rs.rimLight.g, rs.rimLight.b, rs.rimLight.a);
    if (p.shine >= 0) glUniform1f(p.shine, rs.sunHighlight);
    const Transform& t = camera.transform();
    // Programs that build geometry from the camera's axes use both of them, so one check covers
    // the pair.
    if (p.camRight >= 0) {
        const Vec3 r = t.right(), u = t.up();
        glUniform3f(p.camRight, r.x, r.y, r.z);
        glUniform3f(p.camUp, u.x, u.y, u.z);
    }
    if (p.camPos >= 0) {
        const Vec3 pos = t.position();
        glUniform3f(p.camPos, pos.x, pos.y, pos.z);
    }
    if (p.tex >= 0) glUniform1i(p.tex, 0);
}

// Sends the per-material values and binds the main texture on unit 0, which stays active so that a
// caller can bind another texture over it. It needs the program in use and the common uniforms
// already set.
void GlRenderer::SetMaterialUniforms(const Program& p, const Material& m, int mode) {
    SetVec4(p.color, m.color());
    SetVec4(p.emission, m.GetColor("_EmissionColor"));
    if (p.mode >= 0) glUniform1i(p.mode, mode);
    if (p.texOffsetScale >= 0) {
        const Vec2 o = m.mainTextureOffset(), s = m.mainTextureScale();
        glUniform4f(p.texOffsetScale, o.x, o.y, s.x, s.y);
    }
    // Additive light must fade to nothing in fog, not to the fog colour.
    if (p.fogColor >= 0 && m.blendMode == BlendMode::Additive)
        glUniform3f(p.fogColor, 0, 0, 0);
    else if (p.fogColor >= 0) {
        // The scene's fog colour is put back because DrawMeshItems sets the common uniforms once
        // for many materials. Otherwise the black from an additive material would carry over to
        // the next one.
        const Color& fc = RenderSettings::state.fogColor;
        glUniform3f(p.fogColor, fc.r, fc.g, fc.b);
    }
    // The unit is chosen before TextureOf runs, since an upload binds its texture on whichever
    // unit is active. A material without a texture gets white, which leaves its colour unchanged.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureOf(m.mainTexture().get()));
}

// Sets blending, depth writes and culling from the material. Blended surfaces are still tested
// against depth but do not write it, so they cannot hide other blended surfaces drawn after them.
// Flat geometry turns culling off after calling this, because this call may turn it on.
void GlRenderer::ApplyBlend(const Material& m) {
    if (m.blendMode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        // Additive drawing leaves nothing of the target darkened. Normal blending weights alpha by
        // one rather than by itself: 0.5 drawn over an opaque target gives 0.5 + 1 * 0.5 = 1,
        // where the plain form would give 0.75 and leave a render texture partly see-through.
        if (m.blendMode == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

// Draws the items in the order given, joining neighbours that share material, mesh, mode and
// mirroring into one instanced draw. It does not sort, so the caller decides how well items batch;
// DrawCamera passes blended items singly to keep their order.
void GlRenderer::DrawMeshItems(const DrawItem* items, size_t count, const Camera& camera, const Mat4& view, const Mat4& viewProj,
                               RenderStats& stats) {
    if (count == 0) return;
    instanceData_.clear();
    for (size_t i = 0; i < count; ++i) instanceData_.push_back(items[i].model);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instanceData_.size() * sizeof(Mat4);
    // Orphaning gives the driver fresh storage, so earlier draws never wait for this upload.
    instanceCapacity_ = std::max(instanceCapacity_, bytes);
    // The buffer is requested at the largest size needed so far, then filled with just this call's
    // bytes. All matrices go up once, and each batch below reads its own part.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
    glUseProgram(meshProgram_.id);
    SetCommonUniforms(meshProgram_, camera, view, viewProj);
    const Material* boundMaterial = nullptr;
    int boundMode = -1;
    for (size_t first = 0; first < count;) {
        const DrawItem& head = items[first];
        size_t end = first + 1;
        // Materials and meshes are compared by address, so two separate materials with equal
        // settings do not share a draw. Mirroring splits a batch because the winding direction is
        // state for the whole draw call.
        while (end < count && items[end].material == head.material && items[end].mesh == head.mesh &&
               items[end].mirrored == head.mirrored && items[end].mode == head.mode)
            ++end;
        if (head.material != boundMaterial || head.mode != boundMode) {
            SetMaterialUniforms(meshProgram_, *head.material, head.mode);
            ApplyBlend(*head.material);
            boundMaterial = head.material;
            boundMode = head.mode;
        }
        // The view mirrors z, so faces wound outward show up clockwise unless the object mirrors too.
        glFrontFace(head.mirrored ? GL_CCW : GL_CW);
        // Has to come before the two binds below, since a first upload replaces both the vertex
        // array and the array buffer.
        const GpuMesh& g = MeshOf(*head.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The instance pointers are moved to the batch's first matrix, because neither GLSL
        // version used here comes with a draw call that takes a base instance. A matrix is 64
        // bytes, so a batch starting at item 3 begins at byte 192 and its third column at 192 + 32
        // = 224.
        const size_t offset = first * sizeof(Mat4);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(offset + c * sizeof(Vec4)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(end - first);
        stats.triangles += static_cast<int64_t>(g.indexCount / 3) * static_cast<int64_t>(end - first);
        first = end;
    }
    glBindVertexArray(0);
}

// Turns the live particles into quads in the shared scratch vectors and draws them in one call,
// followed by their trails if enabled. With no particles it returns at once, so there are no
// trails either.
void GlRenderer::DrawParticles(const ParticleSystem& ps, const Camera& camera, const Mat4& view, const Mat4& viewProj,
                               RenderStats& stats) {
    const auto& particles = ps.particles();
    if (particles.empty()) return;
    scratch_.clear();
    scratchIndices_.clear();
    static constexpr float CORNERS[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    uint32_t base = 0;
    // Scaling the emitter's object scales its particles too (shields swell and shrink this way).
    const Vec3 scale = glm::abs(ps.transform().lossyScale());
    // Quads have a single size, so the largest axis decides: a scale of (1, 2, -3) multiplies
    // sizes by 3.
    const float sizeScale = std::max({scale.x, scale.y, scale.z});
    for (const ParticleSystem::Particle& p : particles) {
        const Vec3 c = ps.WorldPosition(p);
        const Color col = ps.CurrentColor(p);
        const float size = ps.CurrentSize(p) * sizeScale;
        for (const auto& corner : CORNERS)
            scratch_.insert(scratch_.end(), {c.x, c.y, c.z, corner[0], corner[1], size, col.r, col.g, col.b, col.a});
        // Two triangles share the diagonal from corner 0 to corner 2. The second particle's
        // corners start at 4, so its indices are 4, 5, 6, 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) scratchIndices_.push_back(base + i);
        base += 4;
    }
    const Material* m = ps.sharedMaterial().get();
    static const Material fallback("Particles");
    if (!m) m = &fallback;
    glUseProgram(particleProgram_.id);
    SetCommonUniforms(particleProgram_, camera, view, viewProj);
    SetMaterialUniforms(particleProgram_, *m, MODE_UNLIT);
    ApplyBlend(*m);
    // Comes after ApplyBlend, which may have switched culling on; the winding left by the last
    // mesh could otherwise hide the quads.
    glDisable(GL_CULL_FACE);
    // Replaces the plain white that SetMaterialUniforms has just bound, so untextured particles
    // look like soft dots and not squares.
    if (!m->mainTexture()) glBindTexture(GL_TEXTURE_2D, TextureOf(Texture::SoftDot().get()));
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * 4), scratch_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchIndices_.size() * 4), scratchIndices_.data(), GL_STREAM_DRAW);
    const GLsizei stride = 10 * 4;
    // This vertex array is shared with the ribbons, which use five attributes. Switching them all
    // off first keeps attribute 4 from staying enabled with the ribbon's old layout. The particle
    // layout is 10 floats: centre, corner, size and colour.
    for (GLuint a = 0; a < 5; ++a) glDisableVertexAttribArray(a);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(scratchIndices_.size() / 3);
    // Must come last, because the trails refill the same scratch vectors and buffers that the
    // particle draw has just used.
    if (ps.trails.enabled) DrawParticleTrails(ps, camera, view, viewProj, *m, stats);
}

// Draws one quad per particle, stretched from its current position back to its tail. The tail
// vertices have zero alpha, so the trail fades out along its length.
void GlRenderer::DrawParticleTrails(const ParticleSystem& ps, const Camera& camera, const Mat4& view, const Mat4& viewProj,
                                    const Material& m, RenderStats& stats) {
    scratch_.clear();
    scratchIndices_.clear();
    uint32_t base = 0;
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const Vec3 head = ps.WorldPosition(p), tail = ps.TrailTail(p);
        Vec3 tangent = head - tail;
        // A particle that has hardly moved has no direction to widen the ribbon across, so it gets
        // no trail.
        if (glm::length(tangent) < 1e-5f) continue;
        const Color c = ps.TrailColor(p);
        const float width = ps.trails.width;
        for (int end = 0; end < 2; ++end)
            for (float side : {-1.0f, 1.0f}) {
                const Vec3& at = end == 0 ? head : tail;
                const float alpha = end == 0 ? c.a : 0.0f;
                scratch_.insert(scratch_.end(),
                                {at.x, at.y, at.z, tangent.x, tangent.y, tangent.z, side, width, c.r, c.g, c.b, alpha});
            }
        // Vertices 0 and 1 are the two sides at the head, 2 and 3 those at the tail. The two
        // triangles share the edge between 1 and 2.
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u}) scratchIndices_.push_back(base + i);
        base += 4;
    }
    if (scratchIndices_.empty()) return;
    glUseProgram(ribbonProgram_.id);
    SetCommonUniforms(ribbonProgram_, camera, view, viewProj);
    SetMaterialUniforms(ribbonProgram_, m, MODE_UNLIT);
    // The material's texture is meant for the particles, so white replaces it and the trail shows
    // its plain colour. This must follow SetMaterialUniforms, which binds the material's own
    // texture.
    glBindTexture(GL_TEXTURE_2D, TextureOf(Texture::White().get()));
    ApplyBlend(m);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * 4), scratch_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchIndices_.size() * 4), scratchIndices_.data(), GL_STREAM_DRAW);
    BindRibbonLayout();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(scratchIndices_.size() / 3);
}

// Describes the 12 floats of a ribbon vertex: centre, tangent, side, width and colour, 48 bytes in
// all. The pointers take whatever array buffer is bound, so dynamicVao_ and dynamicVbo_ must both
// be bound first. DrawParticleTrails and DrawTrail fill their vertices in this same order.
void GlRenderer::BindRibbonLayout() {
    const GLsizei stride = 12 * 4;
    for (GLuint a = 0; a < 5; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
}

// Draws a trail as one triangle strip with two vertices per point, oldest point first. The shader
// does the widening, so the vertices hold centre lines and widths.
void GlRenderer::DrawTrail(const TrailRenderer& trail, const Camera& camera, const Mat4& view, const Mat4& viewProj,
                           RenderStats& stats) {
    const auto& points = trail.points();
    const Vec3 head = trail.transform().position();
    const size_t n = points.size();
    if (n == 0) return;
    // The newest stored point can lag behind the object, so the object's own position is added as
    // a last point to close the gap. It is left out when the two practically coincide, which would
    // give a piece of no length.
    const bool withHead = glm::distance(points.back().position, head) > 1e-4f;
    const size_t total = n + (withHead ? 1 : 0);
    if (total < 2) return;
    auto positionAt = [&](size_t i) { return i < n ? points[i].position : head; };
    scratch_.clear();
    for (size_t i = 0; i < total; ++i) {
        const Vec3 p = positionAt(i);
        // The tangent runs from the previous point to the next one, which smooths the corners. At
        // the two ends the index is clamped, so the point itself takes the place of the missing
        // neighbour.
        const Vec3 prev = positionAt(i == 0 ? 0 : i - 1), next = positionAt(std::min(i + 1, total - 1));
        Vec3 tangent = next - prev;
        // Neighbours at the same place give no direction, so an arbitrary one is used to keep the
        // vertex count at two per point.
        if (glm::length(tangent) < 1e-6f) tangent = Vec3(0, 1, 0);
        // 0 at the object, 1 at the tail.
        const float t01 = i < n ? trail.Age01(i) : 0.0f;
        const float width = trail.WidthAt(t01);
        const Color c = trail.colorGradient.Evaluate(t01);
        for (float side : {-1.0f, 1.0f})
            scratch_.insert(scratch_.end(), {p.x, p.y, p.z, tangent.x, tangent.y, tangent.z, side, width, c.r, c.g, c.b, c.a});
    }
    const Material* m = trail.sharedMaterial().get();
    static const Material fallback("Particles");
    if (!m) m = &fallback;
    glUseProgram(ribbonProgram_.id);
    SetCommonUniforms(ribbonProgram_, camera, view, viewProj);
    SetMaterialUniforms(ribbonProgram_, *m, MODE_UNLIT);
    ApplyBlend(*m);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * 4), scratch_.data(), GL_STREAM_DRAW);
    BindRibbonLayout();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(total * 2));
    glBindVertexArray(0);
    ++stats.drawCalls;
    // A strip yields two triangles fewer than its vertices: 5 points make 10 vertices and 8
    // triangles.
    stats.triangles += static_cast<int64_t>(total * 2 > 2 ? total * 2 - 2 : 0);
}

// Renders one camera from start to end: clear, opaque items, blended items, its canvases, then the
// image effect. The order matters, since blended surfaces need the opaque depth in place, and the
// effect works on the finished picture, canvases included.
void GlRenderer::DrawCamera(const Camera& camera, const std::vector<Renderer*>& visible, UiBatch& ui, RenderStats& stats) {
    int targetW = frameW_, targetH = frameH_;
    if (camera.targetTexture) {
        GpuTarget& t = TargetOf(*camera.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        targetW = camera.targetTexture->width();
        targetH = camera.targetTexture->height();
        // ReadTarget refuses a texture until this is set.
        camera.targetTexture->hasContent = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    }
    const Rect& r = camera.rect;
    // The rectangle is in fractions of the target: x 0.5 and width 0.5 on a target 1280 wide give
    // pixels 640 to 1280. Position and size are clamped to 0..1 separately, and the size is at
    // least one pixel so the viewport is not empty.
    const int vx = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * targetW));
    const int vy = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * targetH));
    const int vw = std::max(1, static_cast<int>(std::lround(std::clamp(r.width, 0.0f, 1.0f) * targetW)));
    const int vh = std::max(1, static_cast<int>(std::lround(std::clamp(r.height, 0.0f, 1.0f) * targetH)));
    glViewport(vx, vy, vw, vh);
    // Clearing ignores the viewport but obeys the scissor box, so this keeps a camera with a
    // partial rectangle from wiping the rest of the target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // An earlier blended draw may have switched depth writes off, and the depth clear would then
    // do nothing.
    glDepthMask(GL_TRUE);
    // With any other flag nothing is cleared, so the camera draws over the colour and depth
    // already there.
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 viewProj = camera.projectionMatrix() * view;
    const Vec3 camPos = camera.transform().position();

    opaque_.clear();
    transparent_.clear();
    for (Renderer* renderer : visible) {
        const Material* m = renderer->sharedMaterial().get();
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) m = sprite->spriteMaterial();
        Bounds b;
        renderer->GetWorldBounds(b);
        // Particles and trails count as blended whatever their material says, even with none, in
        // which case they sort as queue 0.
        const bool transparent = (m && m->transparent()) || dynamic_cast<ParticleSystem*>(renderer) ||
                                 dynamic_cast<TrailRenderer*>(renderer);
        if (transparent) {
            transparent_.push_back({renderer, glm::distance(b.center(), camPos), m ? m->renderQueue : 0});
            continue;
        }
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
        if (!meshRenderer || !meshRenderer->mesh()) continue;
        static const Material defaultMaterial("Standard");
        if (!m) m = &defaultMaterial;
        const Mat4& model = renderer->transform().localToWorldMatrix();
        int mode = ModeOf(*m);
        // A studio light has nothing to act on in an unlit material, so such materials are drawn
        // as lit under it, and grey ones keep their grey.
        if (camera.studioLight && mode == MODE_UNLIT) mode = MODE_LIT;
        if (camera.studioLight && mode == MODE_UNLIT_GREY) mode = MODE_GREY;
        // A negative determinant means the object is mirrored, for example by a scale of (-1, 1,
        // 1), which reverses the winding of its triangles.
        opaque_.push_back({m, meshRenderer->mesh().get(), mode, glm::determinant(glm::mat3(model)) < 0, model});
    }
    // Opaque items may be drawn in any order because depth sorts them out, so they are grouped to
    // make long batches and few state changes. The keys are the fields by which DrawMeshItems
    // splits its batches.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mode != b.mode) return a.mode < b.mode;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.mirrored < b.mirrored;
    });
    DrawMeshItems(opaque_.data(), opaque_.size(), camera, view, viewProj, stats);

    // Queue and sorting order come before distance, so explicit layering beats depth; within a
    // layer the farthest goes first, as blending needs. The final comparison by address keeps
    // items at equal distance in a steady order, so they do not flicker from frame to frame.
    std::sort(transparent_.begin(), transparent_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.renderer < b.renderer;
    });
    for (const SortItem& item : transparent_) {
        Renderer* renderer = item.renderer;
        if (auto* ps = dynamic_cast<ParticleSystem*>(renderer)) {
            DrawParticles(*ps, camera, view, viewProj, stats);
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(renderer)) {
            DrawTrail(*trail, camera, view, viewProj, stats);
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
            // Sprites share one unit quad, stretched to the sprite's size before the object's own
            // transform applies.
            const Mat4 model = renderer->transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(sprite->size(), 1.0f));
            single_.clear();
            const Material* m = sprite->spriteMaterial();
            single_.push_back({m, SpriteRenderer::UnitQuad().get(), ModeOf(*m), glm::determinant(glm::mat3(model)) < 0, model});
            DrawMeshItems(single_.data(), 1, camera, view, viewProj, stats);
        } else if (auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer); meshRenderer && meshRenderer->mesh()) {
            const Mat4& model = renderer->transform().localToWorldMatrix();
            // A mesh gets into this list only by having a transparent material, so the pointer is
            // not null here.
            const Material* m = renderer->sharedMaterial().get();
            single_.clear();
            single_.push_back({m, meshRenderer->mesh().get(), ModeOf(*m), glm::determinant(glm::mat3(model)) < 0, model});
            DrawMeshItems(single_.data(), 1, camera, view, viewProj, stats);
        }
    }
    // World canvases use the camera's own matrix with depth testing, so scene objects in front
    // hide them. Their clip rectangles are passed through unchanged.
    DrawUi(ui, static_cast<int>(UiTarget::Kind::World), &camera, viewProj, Vec4(0, 0, 1, 1), true, stats);
    if (camera.targetTexture) {
        // A canvas given to a camera that draws into a texture is laid out in screen pixels and fills the camera's view.
        const float uiW = static_cast<float>(Application::screenWidth()), uiH = static_cast<float>(Application::screenHeight());
        // The viewport is still the camera's, so screen-pixel coordinates shrink to fit it.
        // Scissor boxes do not go through the matrix and need the same mapping by hand: with vx 0,
        // a view 512 wide and a screen 1024 wide, a clip x of 100 becomes 100 * 512 / 1024 = 50.
        DrawUi(ui, static_cast<int>(UiTarget::Kind::CameraSpace), &camera, glm::ortho(0.0f, uiW, 0.0f, uiH, -1.0f, 1.0f),
               Vec4(static_cast<float>(vx), static_cast<float>(vy), vw / uiW, vh / uiH), false, stats);
    } else {
        // On the frame itself these canvases cover the whole frame in its own pixels, not just the
        // camera's rectangle.
        glViewport(0, 0, frameW_, frameH_);
        DrawUi(ui, static_cast<int>(UiTarget::Kind::CameraSpace), &camera,
               glm::ortho(0.0f, static_cast<float>(frameW_), 0.0f, static_cast<float>(frameH_), -1.0f, 1.0f), Vec4(0, 0, 1, 1), false,
               stats);
    }
    glViewport(0, 0, frameW_, frameH_);
    if (!camera.imageEffect.empty())
        ApplyImageEffect(camera, camera.targetTexture ? TargetOf(*camera.targetTexture).fbo : frameFbo_, vx, vy, vw, vh, stats);
    // Puts back the depth writes and blending that the blended items and canvases changed.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.cameras;
}

// Runs a full-viewport effect over what the camera has drawn. An unknown name is reported once and
// leaves the picture as it is.
void GlRenderer::ApplyImageEffect(const Camera& camera, uint32_t targetFbo, int vx, int vy, int vw, int vh, RenderStats& stats) {
    if (camera.imageEffect != "Glitch") {
        static std::vector<std::string> warned;
        if (std::find(warned.begin(), warned.end(), camera.imageEffect) == warned.end()) {
            warned.push_back(camera.imageEffect);
            Log::Warning("Unknown image effect '{}'; the camera draws without it.", camera.imageEffect);
        }
        return;
    }
    // The effect reads the picture while writing it, so the viewport is copied aside first.
    if (!effectFbo_) {
        glGenFramebuffers(1, &effectFbo_);
        glGenTextures(1, &effectColor_);
        glGenVertexArrays(1, &effectVao_);
    }
    // The copy grows in either direction and does not shrink, so cameras of different sizes share
    // it without reallocating by turns. After views of 1000 by 200 and 200 by 1000 it measures
    // 1000 by 1000.
    if (effectW_ < vw || effectH_ < vh) {
        effectW_ = std::max(effectW_, vw);
        effectH_ = std::max(effectH_, vh);
        glBindTexture(GL_TEXTURE_2D, effectColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, effectW_, effectH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, effectFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, effectColor_, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effectFbo_);
    glBlitFramebuffer(vx, vy, vx + vw, vy + vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glViewport(vx, vy, vw, vh);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(glitchProgram_.id);
    glUniform1i(glitchProgram_.tex, 0);
    glUniform1f(glitchTime_, static_cast<float>(Time::unscaledTime()));
    glUniform1f(glitchIntensity_, std::clamp(camera.GetEffectFloat("_Intensity"), 0.0f, 1.0f));
    // The view may fill just the lower left part of the copy, so the shader is told which part: a
    // 640 by 360 view in a 1280 by 720 copy gives 0.5 and 0.5.
    glUniform4f(glitchRect_, 0, 0, static_cast<float>(vw) / effectW_, static_cast<float>(vh) / effectH_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, effectColor_);
    // The triangle's corners come from the vertex index, so this vertex array is empty, but a core
    // profile still refuses to draw without one bound.
    glBindVertexArray(effectVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, frameW_, frameH_);
    ++stats.drawCalls;
    ++stats.triangles;
}

// Draws the batch's commands that match one kind of target, in sorted order, with fromOrder
// included and toOrder left out, so neighbouring ranges such as 0 to 100 and 100 to 200 share no
// command. The camera may be null for overlays, as it is read just for world canvases. Clip
// rectangles go through clipMap, whose x and y are an offset and z and w a scale.
void GlRenderer::DrawUi(UiBatch& ui, int kind, const Camera* camera, const Mat4& matrix, const Vec4& clipMap, bool depthTest,
                        RenderStats& stats, int fromOrder, int toOrder) {
    if (ui.commands().empty()) return;
    const std::vector<UiBatch::Command>& commands = ui.SortedCommands();
    bool any = false;
    for (const UiBatch::Command& c : commands) {
        if (static_cast<int>(c.target.kind) != kind || c.indexCount == 0) continue;
        if (c.order < fromOrder || c.order >= toOrder) continue;
        if (kind == static_cast<int>(UiTarget::Kind::CameraSpace) && c.target.camera != camera) continue;
        if (kind == static_cast<int>(UiTarget::Kind::World) && !(camera->cullingMask & LayerMask::Of(c.target.layer))) continue;
        // State is set at the first matching command, so a call that matches nothing leaves GL
        // untouched.
        if (!any) {
            any = true;
            // The whole batch goes up once and serves every camera and kind that follows. The
            // batch must therefore stay unchanged until uiUploaded_ is cleared again.
            if (!uiUploaded_) {
                glBindVertexArray(uiVao_);
                glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(UiVertex)), ui.vertices().data(),
                             GL_STREAM_DRAW);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices().size() * 4), ui.indices().data(),
                             GL_STREAM_DRAW);
                uiUploaded_ = true;
            }
            glUseProgram(uiProgram_.id);
            glUniformMatrix4fv(uiProgram_.viewProj, 1, GL_FALSE, glm::value_ptr(matrix));
            glUniform1i(uiProgram_.tex, 0);
            glBindVertexArray(uiVao_);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            if (depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            glActiveTexture(GL_TEXTURE0);
        }
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The origin is rounded down and the size up, which favours keeping a partly covered
            // edge pixel. Negative sizes become 0, because glScissor rejects them with an error.
            const float x = clipMap.x + c.clip.x * clipMap.z, y = clipMap.y + c.clip.y * clipMap.w;
            glScissor(static_cast<GLint>(std::floor(x)), static_cast<GLint>(std::floor(y)),
                      std::max(0, static_cast<GLint>(std::ceil(c.clip.width * clipMap.z))),
                      std::max(0, static_cast<GLint>(std::ceil(c.clip.height * clipMap.w))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureOf(c.texture));
        // The last argument is a byte offset into the bound index buffer: a command starting at
        // index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * 4));
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(c.indexCount / 3);
    }
    // Restores what cameras expect, since a depth mask left off would spoil the next depth clear.
    // Blending stays on, and DrawCamera switches it off itself.
    if (any) {
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
}

// Renders a camera on demand rather than as part of the running frame, then binds the frame again.
void GlRenderer::DrawCameraNow(const Camera& camera, const std::vector<Renderer*>& visible, UiBatch& ui, RenderStats& stats) {
    // Outside the frame the 2D buffers may hold another upload, and resources may have died since.
    ReleaseDeadResources();
    uiUploaded_ = false;
    DrawCamera(camera, visible, ui, stats);
    // The buffers now hold this call's vertices, so the next canvas draw has to upload its own.
    uiUploaded_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

// Draws overlay canvases over whatever the frame holds, without depth testing, in frame pixels
// with the origin at the lower left. Limiting the order range lets a caller draw the overlays in
// several passes.
void GlRenderer::DrawOverlay(UiBatch& ui, RenderStats& stats, int fromOrder, int toOrder) {
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameW_, frameH_);
    DrawUi(ui, static_cast<int>(UiTarget::Kind::Overlay), nullptr,
           glm::ortho(0.0f, static_cast<float>(frameW_), 0.0f, static_cast<float>(frameH_), -1.0f, 1.0f), Vec4(0, 0, 1, 1), false,
           stats, fromOrder, toOrder);
}

// Copies the finished frame into the given rectangle of the window, leaving black bars where the
// rectangle does not reach. Filtering is smooth unless the widths match, when pixels are copied
// exactly.
void GlRenderer::Present(int windowWidth, int windowHeight, const Rect& viewport) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both the clear and the blit obey the scissor box, so one left on would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
    glBlitFramebuffer(0, 0, frameW_, frameH_, x, y, x + static_cast<GLint>(viewport.width), y + static_cast<GLint>(viewport.height),
                      GL_COLOR_BUFFER_BIT, frameW_ == static_cast<int>(viewport.width) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    // One look per frame is enough to notice a fault without slowing every call down.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        Log::Error("OpenGL reported error 0x{:x} while drawing a frame; later errors are not reported.", static_cast<unsigned>(error));
    }
}

// Hands the queued commands to the driver without waiting for them to finish. It shares
// reportedError_ with Present, so the two log one error between them.
void GlRenderer::Flush() {
    glFlush();
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        Log::Error("OpenGL reported error 0x{:x} while drawing a frame; later errors are not reported.", static_cast<unsigned>(error));
    }
}

// Copies the frame into rgba, 4 bytes per pixel with the bottom row first, and waits for pending
// drawing to finish. The result is false if any GL error is waiting, including one raised by an
// earlier call.
bool GlRenderer::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = frameW_;
    height = frameH_;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// Copies a render texture's picture from the GPU into its CPU pixels and binds the frame again
// afterwards. It returns false, leaving those pixels alone, when no camera has drawn into the
// texture.
bool GlRenderer::ReadTarget(RenderTexture& target) {
    if (!target.hasContent) {
        Log::Warning("The render texture has not been drawn into yet; nothing to read.");
        return false;
    }
    GpuTarget& t = TargetOf(target);
    readback_.resize(static_cast<size_t>(target.width()) * target.height() * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // Rows arrive bottom first, the same order in which glTexImage2D takes them in TextureOf, so
    // they are passed on without a flip.
    glReadPixels(0, 0, target.width(), target.height(), GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    target.texture()->SetPixels(readback_.data(), readback_.size());
    // The GPU copy is the source of these pixels; uploading them back would be wasted work.
    target.texture()->ClearDirty();
    return true;
}

}  // namespace zk
