#pragma once
#include "tools/synth/Buffer.h"

#include <functional>
#include <string>
#include <vector>

namespace zk::synth {

/// One sound-effect file: where it goes under the assets root (without extension) and how to make it.
struct EffectRecipe {
    std::string path;
    std::function<StereoBuffer()> render;
};

/// Every effect clip of the game; a folder path with several files gives the variants of one effect.
std::vector<EffectRecipe> EffectRecipes();

}  // namespace zk::synth
