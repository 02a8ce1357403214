#pragma once
#include "platform/core/Time.h"

namespace zk {

/// A game-time deadline for blocks that step their timelines in Update: pooled blocks are re-enabled
/// on every recycle, and a routine per enable would allocate its frame each time.
struct BlockTimer {
    double deadline = 0;

    void Start(float seconds) { deadline = Time::time() + seconds; }
    /// Continues from the last deadline, so a chain of waits does not drift by a frame each.
    void Chain(float seconds) { deadline += seconds; }
    /// Same tolerance as a routine's WaitForSeconds.
    bool Done() const { return Time::time() >= deadline - 1e-6; }
};

}  // namespace zk
