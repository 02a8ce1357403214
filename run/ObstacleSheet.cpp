/*
 * Turns a pool of blocks into whichever template a live sheet is given. Awake builds the pool
 * once; after that the cycle is CopyTemplate, Setup, then Reset before the next CopyTemplate, so
 * blocks are switched on and off instead of created. Within a category, the pooled block at an
 * index stands for the template block at the same index. templateList only points into the
 * template, which must therefore outlive its use here.
 */
#include "run/ObstacleSheet.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Tween.h"
#include "run/BlockRegistry.h"
#include "run/ObstacleBlock.h"
#include "run/ObstacleManager.h"

#include <algorithm>

namespace zk {

namespace {

// The list holds plain pointers, so the parts must live as long as it is used.
void KeepBuiltPoses(Transform& part, std::vector<ObstacleSheet::PartPose>& poses) {
    poses.push_back({&part, part.localPosition(), part.localRotation(), part.localScale()});
    for (size_t i = 0; i < part.childCount(); ++i) KeepBuiltPoses(*part.GetChild(i), poses);
}

}  // namespace

void ObstacleSheet::Awake() {
    if (!live) return;
    const size_t categories = blockPrefabs.size();
    maxObstacleCount.assign(categories, 0);
    if (ObstacleManager::instance) {
        for (const ObstacleSheet* sheet : ObstacleManager::instance->allSheets) {
            // A sheet shows one template at a time, so the largest count is enough: templates with
            // 4, 7 and 2 blocks of a category need 7.
            const auto& lists = *sheet->templateList;
            for (size_t i = 0; i < lists.size() && i < categories; ++i)
                maxObstacleCount[i] = std::max(maxObstacleCount[i], static_cast<int>(lists[i].obstacleBlocks.size()));
        }
    }
    obstacleList.clear();
    obstacleList.resize(categories);
    for (size_t j = 0; j < categories; ++j) {
        GameObject* group = gameObject().AddChild(std::string(BLOCK_CATEGORY_NAMES[j]));
        if (maxObstacleCount[j] > 0 && !blockPrefabs[j]) {
            Log::Error("Sheet '{}' has no block model for category {}.", gameObject().name(), BLOCK_CATEGORY_NAMES[j]);
            continue;
        }
        // Each block wakes once here and is put away: what a block sets up the first time it is used
        // (its colliders, particles, materials) is made while the scene is built, not mid-climb.
        for (int k = 0; k < maxObstacleCount[j]; ++k) {
            GameObject* block = Instantiate(blockPrefabs[j], fmt::format("{} ({})", BLOCK_CATEGORY_NAMES[j], k), group);
            block->SetActive(false);
            // Taken before any template is applied, so RewindPool does not return to a placed
            // pose.
            KeepBuiltPoses(block->transform(), builtPoses_);
            if (auto* component = block->GetComponentInChildren<ObstacleBlock>(true))
                obstacleList[j].obstacleBlocks.push_back(component);
            else
                Log::Error("The block model of {} has no block component.", BLOCK_CATEGORY_NAMES[j]);
        }
    }
    if (ObstacleManager::instance)
        for (const ObstacleSheet* sheet : ObstacleManager::instance->allSheets) {
            const auto& lists = *sheet->templateList;
            for (size_t i = 0; i < lists.size() && i < categories; ++i) {
                auto& pool = obstacleList[i].obstacleBlocks;
                const auto& placed = lists[i].obstacleBlocks;
                // Pairs blocks by index as Setup does, so a pooled block prepares for just the
                // template blocks it can stand for.
                for (size_t a = 0; a < placed.size() && a < pool.size(); ++a) pool[a]->Prepare(*placed[a]);
            }
        }
}

void ObstacleSheet::Start() {
    // Every pooled block starts with the scene, so one first placed mid-climb updates from that frame as a block an
    // earlier run used does, and a run plays the same whatever the runs before it placed.
    if (Engine* engine = Engine::current(); live && engine) engine->StartNow(gameObject());
}

void ObstacleSheet::CopyTemplate(const ObstacleSheet& _template) {
    templateList = _template.templateList;
    height = _template.height;
    gameObject().SetName(_template.sheetName);
}

void ObstacleSheet::Setup() {
    const auto& lists = *templateList;
    for (size_t i = 0; i < lists.size() && i < obstacleList.size(); ++i) {
        const auto& placed = lists[i].obstacleBlocks;
        auto& pool = obstacleList[i].obstacleBlocks;
        for (size_t a = 0; a < placed.size() && a < pool.size(); ++a) {
            // Copied before the block is activated, as OnEnable may read the parameters: Lines
            // picks its first target from maxChildPosX there.
            CopyBlock(*pool[a], *placed[a]);
            pool[a]->gameObject().SetActive(true);
        }
    }
    Scene* scene = gameObject().scene();
    if (scene && scene->name() == "Main") {
        // Five of the ten values 0 to 9 mirror the sheet. The scale is written either way, so a
        // reused sheet loses its former mirroring.
        if (Random::Range(0, 10) >= 5) reversed = true;
        transform().SetLocalScale(reversed ? Vec3(-1, 1, 1) : Vec3(1, 1, 1));
    }
}

// `_original` is the pooled block being written to. The kind's Setup runs last, on a block already
// in its new pose.
void ObstacleSheet::CopyBlock(ObstacleBlock& _original, ObstacleBlock& _template) {
    Transform& to = _original.transform();
    const Transform& from = _template.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    _original.Setup(_template);
}

// Goes by the template still set, so it must run before CopyTemplate: with 5 blocks in use and a
// next template of 2, the other 3 would otherwise stay active.
void ObstacleSheet::Reset() {
    const auto& lists = *templateList;
    for (size_t i = 0; i < lists.size() && i < obstacleList.size(); ++i) {
        auto& pool = obstacleList[i].obstacleBlocks;
        const size_t used = std::min(lists[i].obstacleBlocks.size(), pool.size());
        for (size_t a = 0; a < used; ++a) pool[a]->gameObject().SetActive(false);
    }
    reversed = false;
}

void ObstacleSheet::RewindPool() {
    for (const PartPose& pose : builtPoses_) {
        // Stopped first, or a running tween would move the part again after it is put back. This
        // is done for every part because blocks such as Lines animate their children.
        Tween::Cancel(pose.part->gameObject());
        pose.part->SetLocalPosition(pose.localPosition);
        pose.part->SetLocalRotation(pose.localRotation);
        pose.part->SetLocalScale(pose.localScale);
    }
    for (ObstacleList& list : obstacleList)
        for (ObstacleBlock* block : list.obstacleBlocks) block->Rewind();
}

ObstacleSheet* ObstacleSheet::OwnerOf(const GameObject& block) { return block.GetComponentInParent<ObstacleSheet>(); }

}  // namespace zk
