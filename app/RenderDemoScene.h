#pragma once

namespace zk {

class Scene;

/// "RenderDemo": rows of lit boxes fading into fog, a fountain of particles, a sphere drawing a
/// trail, a few procedural shapes and a 2D panel, to see the renderer at work.
void BuildRenderDemoScene(Scene& scene);

}  // namespace zk
