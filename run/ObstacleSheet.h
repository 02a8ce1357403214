#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace zk {

class ObstacleBlock;

/// The blocks of one category on a sheet.
struct ObstacleList {
    std::vector<ObstacleBlock*> obstacleBlocks;
};

/// A band of the lane filled with blocks. A template sheet holds its placed blocks in `templateList`; a
/// live sheet is a pool with enough blocks of every category to copy any template of the scene.
class ObstacleSheet : public Component {
public:
    /// Live sheets build their pool here, sized over every template the manager knows.
    void Awake() override;
    void Start() override;

    /// Poses and activates the pooled blocks the current template uses, then mirrors half the sheets.
    void Setup();
    /// Deactivates the pooled blocks the current template used.
    void Reset();
    /// Puts every pooled block back as the scene built it (its parts' poses, their tweens stopped, its own state),
    /// so a run restarted in place plays on the blocks a run from the menu finds, whatever the last run left mid-move.
    void RewindPool();
    /// Copies the template block's local pose onto the pooled block, then its kind's parameters.
    static void CopyBlock(ObstacleBlock& _original, ObstacleBlock& _template);
    /// Points the live sheet at a template: its blocks, height and name.
    void CopyTemplate(const ObstacleSheet& _template);

    /// The sheet that owns a block object (a template's or a live one), or null.
    static ObstacleSheet* OwnerOf(const GameObject& block);

    std::string sheetName;
    /// Live sheet: the pool, one list per category.
    std::vector<ObstacleList> obstacleList;
    /// The placed blocks of the template shown (a template points at its own `placedBlocks`).
    const std::vector<ObstacleList>* templateList = &placedBlocks;
    /// Template: the blocks placed on it, one list per category.
    std::vector<ObstacleList> placedBlocks;
    /// Live sheet: one block model per category, in category order (empty for a category with no model).
    std::vector<Prefab> blockPrefabs;
    float height = 0;
    bool reversed = false;
    std::vector<int> maxObstacleCount;
    /// True on the sheets that are instantiated as pools.
    bool live = false;

    struct PartPose {
        Transform* part = nullptr;
        Vec3 localPosition{0};
        Quat localRotation{1, 0, 0, 0};
        Vec3 localScale{1};
    };

private:
    /// Every part of every pooled block as it was built.
    std::vector<PartPose> builtPoses_;
};

}  // namespace zk
