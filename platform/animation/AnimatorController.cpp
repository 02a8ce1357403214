/*
 * Finds states and parameters by exact name in a linear scan; of duplicates the first wins, and a
 * miss gives -1 or an empty optional.
 */
#include "platform/animation/AnimatorController.h"

namespace zk {

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::optional<size_t> AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return i;
    return std::nullopt;
}

}  // namespace zk
