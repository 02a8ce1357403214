#include "run/Mole.h"

#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "run/BlockLook.h"

namespace zk {

void Mole::Setup(ObstacleBlock& _block) {
    if (auto* source = dynamic_cast<Mole*>(&_block)) {
        startRaised = source->startRaised;
        changeFrequency = source->changeFrequency;
    }
    isRaised = startRaised;
    changeTimer = 0;
    if (!mole) return;
    // A pooled mole reset mid-move must not have the old move finish over its new pose.
    Tween::Cancel(*mole);
    isAnimating = false;
    mole->transform().SetLocalPosition(GetMoleLocalPositionForState(isRaised, mole->transform()));
    SetLookLit(*mole, isRaised);
}

Vec3 Mole::GetMoleLocalPositionForState(bool raised, const Transform& moleTransform) {
    Vec3 p = moleTransform.localPosition();
    p.z = raised ? MOLE_DOWN_POS : MOLE_UP_POS;
    return p;
}

void Mole::Update() {
    changeTimer += Time::deltaTime();
    if (changeTimer < changeFrequency || isAnimating || !mole) return;
    isAnimating = true;
    // Seen from the front a raised and a lowered mole differ little: it glows while it can hit, from
    // the start of its rise to the end of its fall.
    if (!isRaised) SetLookLit(*mole, true);
    Tween::MoveLocal(*mole, GetMoleLocalPositionForState(!isRaised, mole->transform()), 0.15f).SetOnComplete([this] {
        OnAnimationComplete();
    });
}

void Mole::OnAnimationComplete() {
    isAnimating = false;
    changeTimer = 0;
    isRaised = !isRaised;
    if (mole && !isRaised) SetLookLit(*mole, false);
}

}  // namespace zk
