#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// Screens no tap reaches at a set time, opened by code for the screen gallery and the layout check: the prize
/// reveal of each rarity ("prize-common" … "prize-legendary"), the level-up reveal ("level-up"), the experience count after
/// a death ("experience"), and the hero boosting ("boost") or shielded ("shield"). The reveals open over any scene with
/// a prize panel; the others need a run under way.
const std::vector<std::string>& StageNames();
/// Opens the staged screen now; the reason when it cannot be opened here.
std::optional<std::string> OpenStage(std::string_view name);

}  // namespace zk
