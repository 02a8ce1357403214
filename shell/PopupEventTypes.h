#pragma once
#include <string_view>

namespace zk {

/// The kind of a popup; its name is also the popup's key in the preferences store.
enum class PopupEventTypes {
    Generic = 0,
    FacebookLogin = 1,
    ChangeLog = 2,
    RateUs = 3,
    Rental = 4,
    Christmas = 6,
};

/// "RateUs" for RateUs, …; "Unknown" for a value outside the list.
std::string_view PopupEventTypeName(PopupEventTypes type);

}  // namespace zk
