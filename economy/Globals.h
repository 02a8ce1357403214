#pragma once
#include <string>

namespace zk {

struct GLOBALS {
    /// The save file: the persistent data directory followed by "/data.dat". Worked out on first use,
    /// and again only if the data directory is moved (tests give each case its own).
    static const std::string& PATH_SAVE_DATA();
};

}  // namespace zk
