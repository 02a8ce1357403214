/*
 * Builds one populated save in memory, so that tests which store and reload it have something to
 * lose in each part. The caller owns the result and may alter it before use; the two counts set
 * how large the unlock and new-item collections become. Values are constants or come from loop
 * indices, so equal arguments give equal contents.
 */
#pragma once
#include "economy/SaveData.h"

#include <fmt/format.h>

#include <memory>

namespace zk::testing {

/// A save with something in every member: `unlocks` owned-or-not entries, a dozen characters, new
/// items, bundles and four cases, and dates of all three kinds.
inline std::unique_ptr<SaveData> FilledSave(int unlocks = 300, int newItems = 40) {
    auto s = std::make_unique<SaveData>();
    s->tutorialStep = TutorialStep::Complete;
    s->player_currency = Currency(120, 35, 7, 999);
    s->player_highScore = 4321;
    s->player_characterSelected = "C_000003";
    s->loginCount = 57;
    s->player_consent = true;
    s->sfxSetting = 0.3f;
    s->bgmSetting = 0.75f;
    s->languageSetting = Language::German;
    s->currentExp = 123456;
    s->friendsPassed = 12;
    s->currentBundleID = "B_000002";
    s->player_first_open = DateTime(638'448'822'000'000'000, DateTimeKind::Local);
    s->lastCaseGeneration = DateTime(630'822'816'000'000'000, DateTimeKind::Utc);
    s->lastBundlePicked = DateTime(630'548'640'000'000'000, DateTimeKind::Unspecified);
    // Every third entry is owned, starting with U_000000, so both true and false get stored.
    for (int i = 0; i < unlocks; ++i) s->player_unlocks->Set(fmt::format("U_{:06}", i), i % 3 == 0);
    for (int i = 0; i < 12; ++i)
        s->player_characters->Set(
            fmt::format("C_{:06}", i),
            std::make_shared<CharacterSaveData>(fmt::format("T_{}", i % 4), fmt::format("S_{}", i),
                                                i % 2 == 0 ? CharacterSaveData::Id(fmt::format("A_{}", i)) : std::nullopt));
    // The added one keeps the divisor above zero when `unlocks` is 0. With 50 unlocks and 8 items
    // the numbers run 0, 7, 14 up to 49.
    for (int i = 0; i < newItems; ++i) s->player_newItems->Add(fmt::format("U_{:06}", i * 7 % (unlocks + 1)));
    s->player_bundles->Set("B_000000", true);
    s->player_bundles->Set("B_000001", false);
    for (auto* list : {s->greenCaseRewards.get(), s->yellowCaseRewards.get(), s->redCaseRewards.get(), s->multiCaseRewards.get()})
        for (int i = 0; i < 5; ++i) list->Add(fmt::format("U_{:06}", i * 11));
    return s;
}

}  // namespace zk::testing
