/*
 * Cycles the left and right arrows together through three lit steps and a dark one, paced by a
 * timer that each enable restarts.
 */
#include "run/Portal.h"

#include "run/BlockLook.h"

namespace zk {

void Portal::OnEnable() {
    step_ = 0;
    ShowStep(0);
    timer_.Start(betweenTime);
}

void Portal::ShowStep(int step) {
    const int lit = LitArrowOfStep(step);
    for (int i = 0; i < 3; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (leftArrows[k]) SetLookLit(*leftArrows[k], i == lit);
        if (rightArrows[k]) SetLookLit(*rightArrows[k], i == lit);
    }
}

void Portal::Update() {
    // At most four steps, one full cycle, run in a single frame.
    for (int guard = 0; guard < 4 && timer_.Done(); ++guard) {
        step_ = (step_ + 1) % 4;
        ShowStep(step_);
        timer_.Chain(step_ == 3 ? betweenTime + restTime : betweenTime);
    }
}

}  // namespace zk
