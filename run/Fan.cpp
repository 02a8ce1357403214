#include "run/Fan.h"

#include "platform/core/Time.h"

#include <fmt/format.h>

namespace zk {

void Fan::Setup(ObstacleBlock& _block) {
    auto* source = dynamic_cast<Fan*>(&_block);
    if (!source) return;
    spinRate = source->spinRate;
    bladeCount = source->bladeCount;
    useCurveForRate = source->useCurveForRate;
    spinMovement = source->spinMovement;
    BladeOrganizer();
}

void Fan::BladeOrganizer() {
    if (!bladeList) {
        bladeList.emplace();
        return;
    }
    if (!bladesParent || !bladePrefab) return;
    auto& blades = *bladeList;
    while (static_cast<int>(blades.size()) < bladeCount) {
        GameObject* blade = Instantiate(bladePrefab, fmt::format("Blade {}", blades.size()), &bladesParent->gameObject());
        blade->SetActive(true);
        blades.push_back(blade);
    }
    while (static_cast<int>(blades.size()) > std::max(bladeCount, 0)) {
        // Destruction waits for the frame's end; hidden now, the extra blade neither shows nor collides.
        blades.back()->SetActive(false);
        GameObject::Destroy(blades.back());
        blades.pop_back();
    }
    BladeDistributor();
}

void Fan::BladeDistributor() {
    if (!bladeList || bladeCount <= 0) return;
    const Vec3 fanAngles = transform().eulerAngles();
    auto& blades = *bladeList;
    for (size_t i = 0; i < blades.size(); ++i) {
        const int step = static_cast<int>(i) * 360 / bladeCount;
        blades[i]->transform().SetEulerAngles(fanAngles + Vec3(0, 0, static_cast<float>(step)));
        blades[i]->transform().SetLocalScale(Vec3(1));
    }
}

void Fan::SpinBehaviour() {
    if (bladesParent) bladesParent->Rotate(Vec3(0, 0, spinRate));
    if (useCurveForRate) {
        spinRate = spinMovement.Evaluate(time);
        time += Time::deltaTime();
    }
}

void Fan::BladeListReset() {
    bladeCount = 4;
    if (bladeList) {
        for (GameObject* blade : *bladeList) {
            blade->SetActive(false);
            GameObject::Destroy(blade);
        }
    }
    bladeList.emplace();
    BladeOrganizer();
}

void Fan::LateUpdate() { SpinBehaviour(); }

}  // namespace zk
