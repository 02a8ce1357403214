#pragma once
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// Clips and animator controllers read from JSON files: a file's "clips" and "animators" sections.
/// A controller may extend another and swap the clips of states by name, so models that move alike
/// share one state machine.
class AnimationLibrary {
public:
    /// The library of the assets folder's "animation", read at first use.
    static AnimationLibrary& Shared();
    /// Replaces the shared library (a test's own content).
    static void SetShared(std::unique_ptr<AnimationLibrary> library);

    /// Reads every .json file of the folder, then builds the controllers. Bad entries are logged with
    /// their file and left out; false when the folder gave nothing.
    bool LoadDirectory(const std::string& dir);
    /// Reads the text of one file (its clips, and its controllers for `Build`); false, recorded, when
    /// the text is no JSON object.
    bool ReadText(std::string_view text, const std::string& source, std::vector<std::string>& errors);
    /// Reads one file's clips and keeps its controllers for `Build`.
    void Read(const nlohmann::json& doc, const std::string& source, std::vector<std::string>& errors);
    /// Builds every controller read so far (a controller may name clips and bases from any file).
    void Build(std::vector<std::string>& errors);

    const AnimationClip* FindClip(std::string_view name) const;
    const AnimatorController* FindController(std::string_view name) const;

private:
    struct PendingController;
    bool BuildController(const std::string& name, std::vector<std::string>& errors, int depth);

    std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<PendingController>, std::less<>> pending_;
};

}  // namespace zk
