#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace zk {

class GameObject;
class ObstacleManager;
class ObstacleSheet;

/// Reads the authored sheet files into inactive template sheets for the obstacle manager. Every
/// problem is reported as "<file>: <reason>" or "<file>: block <i>: <reason>"; the scene refuses
/// to start on any of them rather than play a broken track.
class SheetLoader {
public:
    /// Loads `root`/{easy,medium,hard}/group<N>/*.json, `root`/portal/*.json and `root`/powerup/*.json
    /// under `templatesParent` and fills the manager's tiers and special lists. False when any file
    /// failed or a list a draw can reach is empty; `errors` lists every problem found.
    static bool Load(const std::string& root, GameObject& templatesParent, ObstacleManager& manager, std::vector<std::string>& errors);

    /// Builds one template sheet from a parsed file (named `file` in errors) under `parent`; null with
    /// `error` set when an entry is wrong.
    static ObstacleSheet* BuildSheet(const std::string& file, const nlohmann::json& document, GameObject& parent, std::string& error);
    /// Reads and builds one file; null with `error` set when it cannot be read or parsed.
    static ObstacleSheet* LoadFile(const std::string& path, const std::string& shownName, GameObject& parent, std::string& error);
};

}  // namespace zk
