#pragma once

namespace zk {

class PrizeManager;
class Scene;

/// Builds the prize panel (canvas, texts, buttons, its own camera and model stage) in `scene` and returns its manager.
PrizeManager* AddPrizeManager(Scene& scene);

}  // namespace zk
