// Any text standing for an obstacle sheet must build a template sheet whose every block read its fields, or
// refuse the sheet with a reason, without a throw or a crash.
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "run/ObstacleSheet.h"
#include "run/SheetLoader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

/// A headless engine made once for the run: sheets build their blocks as game objects.
zk::GameObject& TemplatesParent() {
    static zk::GameObject* parent = [] {
        zk::Application::SetHeadless(true);
        zk::EngineConfig config;
        config.headless = true;
        static zk::Engine engine(config);
        zk::GameObject* templates = engine.scenes().targetScene().CreateGameObject("Templates");
        // Templates never wake, as in the game.
        templates->SetActive(false);
        return templates;
    }();
    return *parent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    zk::GameObject& parent = TemplatesParent();
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    std::string error;
    zk::ObstacleSheet* sheet = zk::SheetLoader::BuildSheet("sheet.json", document, parent, error);
    if (!sheet) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!(sheet->height > 0.0f)) std::abort();
    zk::GameObject::Destroy(&sheet->gameObject());
    zk::Engine::current()->Step(1.0f / 60.0f);
    return 0;
}
