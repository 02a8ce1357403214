/*
 * Keeps the number of visible blades equal to bladeCount and turns their parent each frame. Blades
 * are reused: Prepare stocks a hidden spare list, BladeOrganizer moves blades between it and the
 * shown list, and BladeDistributor spaces the shown ones evenly.
 */
#include "run/Fan.h"

#include "platform/core/Time.h"

#include <algorithm>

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

void Fan::Prepare(const ObstacleBlock& _block) {
    const auto* source = dynamic_cast<const Fan*>(&_block);
    if (!source || !bladesParent || !bladePrefab) return;
    const size_t wanted = static_cast<size_t>(std::max(source->bladeCount, 0));
    // Room for every blade a fan may have, so moving blades between the lists in a frame never grows them.
    const size_t room = std::max(wanted, static_cast<size_t>(MAX_BLADES));
    if (bladeList) bladeList->reserve(room);
    spareBlades_.reserve(room);
    spinMovement.Reserve(std::max(spinMovement.keys().capacity(), source->spinMovement.keys().size()));
    while ((bladeList ? bladeList->size() : 0) + spareBlades_.size() < wanted) {
        GameObject* blade = NewBlade();
        blade->SetActive(false);
        spareBlades_.push_back(blade);
    }
}

GameObject* Fan::NewBlade() {
    const size_t made = (bladeList ? bladeList->size() : 0) + spareBlades_.size();
    return Instantiate(bladePrefab, fmt::format("Blade {}", made), &bladesParent->gameObject());
}

void Fan::BladeOrganizer() {
    // The first call only creates the empty list; blades are placed from the next call on.
    if (!bladeList) {
        bladeList.emplace();
        return;
    }
    if (!bladesParent || !bladePrefab) return;
    auto& blades = *bladeList;
    while (static_cast<int>(blades.size()) < bladeCount) {
        GameObject* blade = nullptr;
        if (!spareBlades_.empty()) {
            blade = spareBlades_.back();
            spareBlades_.pop_back();
        } else {
            blade = NewBlade();
        }
        blade->SetActive(true);
        blades.push_back(blade);
    }
    while (static_cast<int>(blades.size()) > std::max(bladeCount, 0)) {
        // Hidden now, the extra blade neither shows nor collides; it waits for a fan with more blades.
        blades.back()->SetActive(false);
        spareBlades_.push_back(blades.back());
        blades.pop_back();
    }
    BladeDistributor();
}

void Fan::BladeDistributor() {
    if (!bladeList || bladeCount <= 0) return;
    const Vec3 fanAngles = transform().eulerAngles();
    auto& blades = *bladeList;
    for (size_t i = 0; i < blades.size(); ++i) {
        // Multiplying before dividing keeps the rounding error under one degree. With 7 blades,
        // the last stands at 2160 / 7 = 308 degrees, where adding up steps of 51 would give 306.
        const int step = static_cast<int>(i) * 360 / bladeCount;
        blades[i]->transform().SetEulerAngles(fanAngles + Vec3(0, 0, static_cast<float>(step)));
        blades[i]->transform().SetLocalScale(Vec3(1));
    }
}

void Fan::SpinBehaviour() {
    // The turn comes before the curve is read, so a rate taken from the curve takes effect on the
    // next frame.
    if (bladesParent) bladesParent->Rotate(Vec3(0, 0, spinRate));
    if (useCurveForRate) {
        spinRate = spinMovement.Evaluate(time);
        time += Time::deltaTime();
    }
}

// Every shown blade goes back to the spares first, so BladeOrganizer can take four from there
// before it makes new ones. Creating a missing list here also gets past the early return in
// BladeOrganizer, so the blades are placed in this same call.
void Fan::BladeListReset() {
    bladeCount = 4;
    if (bladeList) {
        for (GameObject* blade : *bladeList) {
            blade->SetActive(false);
            spareBlades_.push_back(blade);
        }
        bladeList->clear();
    } else {
        bladeList.emplace();
    }
    BladeOrganizer();
}

void Fan::LateUpdate() { SpinBehaviour(); }

}  // namespace zk
