#include "run/Lines.h"

#include "platform/core/Tween.h"

namespace zk {

void Lines::Setup(ObstacleBlock& _block) {
    if (auto* source = dynamic_cast<Lines*>(&_block)) {
        maxChildPosX = source->maxChildPosX;
        moveDuration = source->moveDuration;
        delayDuration = source->delayDuration;
    }
}

void Lines::Awake() {
    childLines.clear();
    for (size_t i = 0; i < transform().childCount(); ++i) childLines.push_back(transform().GetChild(i));
}

void Lines::OnEnable() {
    timer_.Start(0);
    StartPass();
}

void Lines::StartPass() {
    nextBar_ = 0;
    const bool atMax = !childLines.empty() && Mathf::Approximately(childLines.front()->localPosition().x, maxChildPosX);
    target_ = atMax ? -maxChildPosX : maxChildPosX;
}

void Lines::Update() {
    if (childLines.empty()) return;
    // Several steps may fall due in one long frame; each continues from the previous deadline. The
    // bound keeps zero durations from spinning forever: at most one pass per frame.
    for (size_t step = 0; step <= childLines.size() && timer_.Done(); ++step) {
        if (nextBar_ < childLines.size()) {
            GameObject& bar = childLines[nextBar_]->gameObject();
            Tween::Cancel(bar);
            Tween::MoveLocalX(bar, target_, moveDuration).SetEase(Ease::Spring);
            ++nextBar_;
            timer_.Chain(nextBar_ < childLines.size() ? delayDuration : moveDuration);
        } else {
            StartPass();
        }
    }
}

}  // namespace zk
