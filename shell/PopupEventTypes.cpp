/*
 * Maps each popup kind to fixed text; PopupManager stores its show-once marks under it, so a
 * changed string forgets them.
 */
#include "shell/PopupEventTypes.h"

namespace zk {

std::string_view PopupEventTypeName(PopupEventTypes type) {
    switch (type) {
        case PopupEventTypes::Generic: return "Generic";
        case PopupEventTypes::FacebookLogin: return "FacebookLogin";
        case PopupEventTypes::ChangeLog: return "ChangeLog";
        case PopupEventTypes::RateUs: return "RateUs";
        case PopupEventTypes::Rental: return "Rental";
        case PopupEventTypes::Christmas: return "Christmas";
    }
    // Reached by 5, for example, which the enum skips.
    return "Unknown";
}

}  // namespace zk
