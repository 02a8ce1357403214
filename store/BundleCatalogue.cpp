/*
 * Reads the store's bundles from JSON, owns the resulting objects and lends plain pointers to them
 * to the unlocks. The bundles reach the unlocks in one of two ways: InstallAtBoot registers
 * LoadForUnlocks as their source, or Install hands them over later and resets the unlocks. Both go
 * through Load and Parse, which drop an entry that cannot be offered and carry on with the rest.
 * Find leads from a lent pointer back to the store's own type.
 */
#include "store/BundleCatalogue.h"

#include "economy/CurrencyJson.h"
#include "economy/UnlocksManager.h"
#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace zk {
namespace {

using nlohmann::json;
constexpr auto REQUIRED = JsonReader::Presence::Required;
// Eight bundles' worth of coins still fit the wallet's amounts.
constexpr int32_t MAX_AMOUNT = std::numeric_limits<int32_t>::max() / 8;
constexpr size_t MAX_NAME_BYTES = 256;

/// One entry of the list, or null (recorded) when it cannot be offered.
std::unique_ptr<BundleObject> ReadBundle(const JsonReader& read, const json& entry,
                                         const std::vector<std::unique_ptr<BundleObject>>& earlier,
                                         const BundleCatalogue::RewardLookup& findReward) {
    auto bundle = std::make_unique<BundleObject>();
    if (!read.Read(entry, "id", bundle->unlockId, MAX_NAME_BYTES, REQUIRED)) return nullptr;
    if (bundle->unlockId.empty()) {
        read.Fail("id", "an id that is not empty", &entry["id"]);
        return nullptr;
    }
    // Label, banner and premium are optional: their results are ignored, so a bad value here does
    // not drop the bundle.
    read.Read(entry, "label", bundle->bundleLabel, MAX_NAME_BYTES);
    read.Read(entry, "banner", bundle->banner, MAX_NAME_BYTES);
    read.Read(entry, "premium", bundle->isPremium);
    // A bad price or coin amount does drop it.
    if (!ReadCurrency(read, entry, "price", bundle->cost, MAX_AMOUNT) ||
        !ReadCurrency(read, entry, "coins", bundle->currency, MAX_AMOUNT))
        return nullptr;
    // Only accepted bundles are compared, so an id whose first entry was dropped can still be used
    // by a later one.
    const bool duplicate = std::any_of(earlier.begin(), earlier.end(),
                                       [&](const auto& other) { return other->unlockId == bundle->unlockId; });
    if (duplicate) {
        read.Fail("id", fmt::format("'{}' is used by an earlier bundle; this one is skipped", bundle->unlockId));
        return nullptr;
    }
    if (const json* rewards = read.Array(entry, "rewards", REQUIRED)) {
        const JsonReader in = read.In("rewards");
        for (size_t i = 0; i < rewards->size(); ++i) {
            std::string id;
            // An unreadable or unknown reward is left out alone: a bundle listing three with one
            // unknown is offered with two.
            if (!in.At(i).Text((*rewards)[i], id, MAX_NAME_BYTES)) continue;
            const RewardObject* reward = findReward ? findReward(id) : nullptr;
            if (!reward) {
                in.At(i).Fail("", fmt::format("'{}' is not in the catalogue; left out", id));
                continue;
            }
            bundle->rewards.push_back(reward);
        }
    }
    if (bundle->rewards.empty()) {
        read.Fail("rewards", fmt::format("'{}' has no known reward; skipped", bundle->unlockId));
        return nullptr;
    }
    return bundle;
}

}  // namespace

std::vector<std::unique_ptr<BundleObject>> BundleCatalogue::Load(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Warning("Bundles: no content at {}; no bundle is offered.", path);
        return {};
    }
    // The unlocks must exist by now; without them no reward is found and every bundle is dropped.
    const UnlocksManager* unlocks = UnlocksManager::instance;
    return Parse(*text, path, [unlocks](std::string_view id) { return unlocks ? unlocks->GetUnlockWithID(id) : nullptr; });
}

std::vector<std::unique_ptr<BundleObject>> BundleCatalogue::Parse(std::string_view text, const std::string& file,
                                                                  const RewardLookup& findReward) {
    std::vector<std::unique_ptr<BundleObject>> bundles;
    std::vector<std::string> errors;
    const JsonReader read(file, errors);
    const auto list = read.ParseArray(text);
    // Each entry is checked against those accepted before it, so the first of two equal ids wins.
    // A null list skips the loop and is reported below.
    for (size_t index = 0; list && index < list->size(); ++index)
        if (auto bundle = ReadBundle(read.At(index), (*list)[index], bundles, findReward)) bundles.push_back(std::move(bundle));
    LogReadErrors(errors);
    if (!list) Log::Error("Bundles: {} cannot be read; no bundle is offered.", file);
    return bundles;
}

void BundleCatalogue::Install() {
    UnlocksManager* unlocks = UnlocksManager::instance;
    // Bundles already there, such as those read at boot, must stay: loading again would destroy
    // the objects that the unlocks point to.
    if (!unlocks || !unlocks->bundles.empty()) return;
    unlocks->bundles = LoadForUnlocks();
    if (unlocks->bundles.empty()) return;
    // The unlocks first ran without bundles: now premium bundles' rewards become owned and the offer is picked.
    unlocks->Reset();
}

std::vector<const RewardBundle*> BundleCatalogue::LoadForUnlocks() {
    // Replacing the list frees the earlier bundles, so pointers handed out before this are no
    // longer valid.
    bundles_ = Load(contentPath.empty() ? JoinPath(JoinPath(Application::assetsPath(), "store"), "bundles.json") : contentPath);
    std::vector<const RewardBundle*> handed;
    handed.reserve(bundles_.size());
    // Each bundle has its own allocation, so its address holds for as long as bundles_ owns it.
    for (const auto& bundle : bundles_) handed.push_back(bundle.get());
    return handed;
}

// Only stores the function; the file is read when the unlocks call it.
void BundleCatalogue::InstallAtBoot() { UnlocksManager::bundleSource = LoadForUnlocks; }

const BundleObject* BundleCatalogue::Find(const RewardBundle* bundle) {
    if (!bundle) return nullptr;
    for (const auto& own : bundles_)
        if (own.get() == bundle) return own.get();
    return nullptr;
}

}  // namespace zk
