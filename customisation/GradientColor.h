#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/Gradient.h"

namespace zk {

class Image;

/// Cycles its image's colour through the gradient's keys forever: each key's time (× `timeMultiplier`)
/// is the length of the fade towards that key's colour.
class GradientColor : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Gradient colorGradient;
    float timeMultiplier = 1.0f;
    Image* image = nullptr;
    RoutineHandle mainRoutine;

private:
    Routine ColorRoutine();
};

}  // namespace zk
