#include "store/BundleCatalogue.h"

#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace zk {
namespace {

bool ReadCurrency(const nlohmann::json& entry, const char* key, Currency& out) {
    if (!entry.contains(key)) return true;
    const nlohmann::json& v = entry[key];
    if (!v.is_array() || v.size() != 4) return false;
    int32_t parts[4]{};
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number_integer() || v[i].get<int64_t>() < 0 || v[i].get<int64_t>() > std::numeric_limits<int32_t>::max() / 8)
            return false;
        parts[i] = v[i].get<int32_t>();
    }
    out = Currency(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

}  // namespace

std::vector<std::unique_ptr<BundleObject>> BundleCatalogue::Load(const std::string& path) {
    std::vector<std::unique_ptr<BundleObject>> bundles;
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Warning("Bundles: no content at {}; no bundle is offered.", path);
        return bundles;
    }
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        Log::Error("Bundles: {} is not a JSON list; no bundle is offered.", path);
        return bundles;
    }
    const UnlocksManager* unlocks = UnlocksManager::instance;
    for (size_t index = 0; index < j.size(); ++index) {
        const nlohmann::json& entry = j[index];
        auto bundle = std::make_unique<BundleObject>();
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>().empty()) {
            Log::Error("Bundles: entry {} of {} has no id; skipped.", index, path);
            continue;
        }
        bundle->unlockId = entry["id"].get<std::string>();
        if (entry.contains("label") && entry["label"].is_string()) bundle->bundleLabel = entry["label"].get<std::string>();
        if (entry.contains("banner") && entry["banner"].is_string()) bundle->banner = entry["banner"].get<std::string>();
        bundle->isPremium = entry.contains("premium") && entry["premium"].is_boolean() && entry["premium"].get<bool>();
        if (!ReadCurrency(entry, "price", bundle->cost) || !ReadCurrency(entry, "coins", bundle->currency)) {
            Log::Error("Bundles: '{}' in {} has a price or coins that are not four amounts of 0 or more; skipped.", bundle->unlockId, path);
            continue;
        }
        bool duplicate = false;
        for (const auto& other : bundles) duplicate = duplicate || other->unlockId == bundle->unlockId;
        if (duplicate) {
            Log::Error("Bundles: '{}' appears twice in {}; the second is skipped.", bundle->unlockId, path);
            continue;
        }
        const nlohmann::json rewards = entry.contains("rewards") ? entry["rewards"] : nlohmann::json::array();
        for (const nlohmann::json& id : rewards.is_array() ? rewards : nlohmann::json::array()) {
            const RewardObject* reward = id.is_string() && unlocks ? unlocks->GetUnlockWithID(id.get<std::string>()) : nullptr;
            if (!reward) {
                Log::Error("Bundles: '{}' in {} names a reward {} that is not in the catalogue; left out.", bundle->unlockId, path,
                           id.dump());
                continue;
            }
            bundle->rewards.push_back(reward);
        }
        if (bundle->rewards.empty()) {
            Log::Error("Bundles: '{}' in {} has no known rewards; skipped.", bundle->unlockId, path);
            continue;
        }
        bundles.push_back(std::move(bundle));
    }
    return bundles;
}

void BundleCatalogue::Install() {
    UnlocksManager* unlocks = UnlocksManager::instance;
    if (!unlocks || !unlocks->bundles.empty()) return;
    unlocks->bundles = LoadForUnlocks();
    if (unlocks->bundles.empty()) return;
    // The unlocks first ran without bundles: now premium bundles' rewards become owned and the offer is picked.
    unlocks->Reset();
}

std::vector<const RewardBundle*> BundleCatalogue::LoadForUnlocks() {
    bundles_ = Load(contentPath.empty() ? JoinPath(JoinPath(Application::assetsPath(), "store"), "bundles.json") : contentPath);
    std::vector<const RewardBundle*> handed;
    for (const auto& bundle : bundles_) handed.push_back(bundle.get());
    return handed;
}

void BundleCatalogue::InstallAtBoot() { UnlocksManager::bundleSource = LoadForUnlocks; }

const BundleObject* BundleCatalogue::Find(const RewardBundle* bundle) {
    if (!bundle) return nullptr;
    for (const auto& own : bundles_)
        if (own.get() == bundle) return own.get();
    return nullptr;
}

}  // namespace zk
