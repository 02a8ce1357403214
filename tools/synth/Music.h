#pragma once
#include "tools/synth/Buffer.h"

#include <string>
#include <vector>

namespace zk::synth {

constexpr double TEMPO_BPM = 96.0;
constexpr int STEPS_PER_BAR = 16;
constexpr int LOOP_BARS = 8;

/// A track as it is written to disk: a plain loop and, for some, the same loop with an extra layer.
struct RenderedSong {
    std::string name;
    StereoBuffer plain;
    /// Empty when the track has no shielded version.
    StereoBuffer shielded;
};

/// Names of every track, in the order RenderSong takes them.
std::vector<std::string> SongNames();
/// Renders track `index` as seamless loops of LOOP_BARS bars at TEMPO_BPM.
RenderedSong RenderSong(size_t index);

}  // namespace zk::synth
