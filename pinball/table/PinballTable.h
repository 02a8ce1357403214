#pragma once
#include <string>

namespace zk {

class PinballController;
class Scene;

struct PinballTableSetup {
    /// The layout file; empty reads assets/pinball/table.json.
    std::string configPath;
    /// Screen halves press the flippers.
    bool touchFlippers = true;
    bool buildCamera = true;
    bool buildLight = true;
    /// A pump button, prizes from the catalogue and a round that starts by itself (the development scene).
    bool devControls = false;
};

/// Builds the whole table into the scene under "Pinball Table" and returns its controller.
PinballController* BuildPinballTable(Scene& scene, const PinballTableSetup& setup = {});

/// The development scene "PinballTable": the table on its own, playable in the window.
void RegisterPinballTableScenes();

}  // namespace zk
