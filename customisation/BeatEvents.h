#pragma once
#include <cstdint>

namespace zk {

/// The beat clock's vocabulary (the clock itself is the run's `RhythmManager`); here so the character
/// models' animation, built with the models, can follow it.
enum class BeatType : int32_t { Quarter = 1, Half = 2, Full = 3 };

struct BeatEventArgs {
    BeatType beatType = BeatType::Quarter;
    int beatCounter = 0;
};

}  // namespace zk
