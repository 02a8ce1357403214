#pragma once
#include "tools/synth/Buffer.h"

#include <cstdint>

namespace zk::synth {

enum class Instrument {
    Kick,
    Snare,
    Clap,
    HatClosed,
    HatOpen,
    Shaker,
    Metal,
    Bass,
    SubBass,
    Pad,
    Pluck,
    Lead,
    Bell,
    EPiano,
    Glass,
};

/// One note as the sequencer places it; drums ignore the pitch.
struct Note {
    Instrument instrument = Instrument::Pluck;
    size_t startFrame = 0;
    float gateSec = 0.1f;
    float midi = 60.0f;
    float velocity = 1.0f;
    float pan = 0.0f;
    /// Drives the noise of drums, so each hit differs slightly but every build sounds the same.
    uint64_t seed = 1;
};

/// Adds the note, release tail included, into `out`; returns how many frames it spans.
size_t RenderNote(StereoBuffer& out, const Note& note);

}  // namespace zk::synth
