// Any text standing for one of the shipped tables must be read by each table's reader into values it can
// use or logged lines, never a throw or a crash: scene values, the pinball table and cases, colours, the
// select stage, the credits, the wheel, the catalogue, the bundles, character looks and a language table.
#include "characterselect/SelectScreenValues.h"
#include "credits/CreditsContent.h"
#include "customisation/CharacterLooks.h"
#include "customisation/ColorThemes.h"
#include "economy/RewardCatalogue.h"
#include "pinball/CaseTemplate.h"
#include "pinball/table/PinballTableConfig.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "run/RunSceneValues.h"
#include "shell/LanguageFile.h"
#include "store/BundleCatalogue.h"
#include "wheel/WheelTypes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;

    zk::RunSceneValues scene;
    if (zk::RunSceneValues::Parse("scene.json", text, scene, errors)) {
        if (!(scene.xBound > 0 && std::isfinite(scene.heroRadius) && std::isfinite(scene.magnetRadius))) std::abort();
        if (scene.runningPoses.empty() || scene.palettes.empty()) std::abort();
    }
    zk::PinballTableConfig::Parse(text, "table.json", errors);
    zk::CaseTemplates::Parse(text, "cases.json");
    zk::ColorThemes themes;
    zk::ColorThemes::Parse("palettes.json", text, themes, errors);
    zk::SelectScreenValues::Parse("screen.json", text, errors);
    zk::CreditsContent::Parse(text, "credits.json");
    const zk::WheelContent wheel = zk::WheelContent::Parse(text, "wheel.json");
    if (!(wheel.friction > 0.0f && wheel.friction < 1.0f && wheel.spinThreshold >= 0.0f)) std::abort();
    const zk::RewardCatalogue catalogue = zk::RewardCatalogue::Parse(
        {{"tracks.json", text}, {"accessories.json", text}, {"characters.json", text}, {"coins.json", text}});
    for (const auto& bundle :
         zk::BundleCatalogue::Parse(text, "bundles.json", [&](std::string_view id) { return catalogue.Find(id); }))
        if (bundle->unlockId.empty() || bundle->rewards.empty()) std::abort();
    std::string why;
    zk::LanguageFile::Read("English.json", text, why);
    if (const auto doc = zk::JsonReader("looks.json", errors).Parse(text)) {
        zk::CharacterLooks looks;
        looks.Read(*doc, "looks.json", errors);
    }
    return 0;
}
