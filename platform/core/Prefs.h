#pragma once
#include <string>

namespace zk {

/// The key-value preferences store: ints, floats and strings kept in "prefs.json" in the data
/// directory. Changes are written (atomically) at the end of the frame they were made in, or on Save().
class Prefs {
public:
    /// Reads the store from `path`; a damaged file is logged and the store starts empty. Anything but a
    /// regular file there (a pipe, a folder) is logged, left as it is and never written: the store lives in memory.
    static void Open(const std::string& path);
    static void Close();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void Save();
    static void SaveIfDirty();
};

}  // namespace zk
