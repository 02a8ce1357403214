#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace zk {

/// Figures a run reports at exit (`--report FILE`); any part of the game may add its own.
class RunReport {
public:
    static nlohmann::json& figures() { return data; }
    template <typename T>
    static void Set(const std::string& key, T value) {
        data[key] = std::move(value);
    }
    static void Add(const std::string& key, double amount) { data[key] = data.value(key, 0.0) + amount; }
    static void Clear() { data = nlohmann::json::object(); }
    /// Writes the figures where the user pointed (see `WriteOutputFile`); false, logged, when it cannot.
    static bool Write(const std::string& path);

private:
    static inline nlohmann::json data = nlohmann::json::object();
};

}  // namespace zk
