#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The key-value preferences store: ints, floats and strings kept in "prefs.json" in the data
/// directory. Changes are written (atomically) at the end of the frame they were made in, or on Save().
class Prefs {
public:
    /// Reads the store from `path`. A file that does not read cleanly is logged and kept aside (".bad"); the
    /// values that did read are kept and written back in its place. Anything but a regular file there (a pipe,
    /// a folder) is logged, left as it is and never written: the store lives in memory.
    static void Open(const std::string& path);
    /// Replaces the values with those in `text` (a file's contents), recording in `errors` each that cannot be
    /// kept. Answers whether the text was a store at all.
    static bool Read(std::string_view text, std::vector<std::string>& errors);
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
