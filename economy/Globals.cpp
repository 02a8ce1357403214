/*
 * Builds the save path once and hands out a reference to a static string, which is rewritten when
 * the directory changes.
 */
#include "economy/Globals.h"

#include "platform/core/Application.h"

namespace zk {

const std::string& GLOBALS::PATH_SAVE_DATA() {
    static std::string dataPath;
    static std::string path;
    if (path.empty() || dataPath != Application::persistentDataPath()) {
        dataPath = Application::persistentDataPath();
        path = dataPath + "/data.dat";
    }
    return path;
}

}  // namespace zk
