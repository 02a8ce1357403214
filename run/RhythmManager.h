#pragma once
#include "customisation/BeatEvents.h"
#include "economy/RewardObject.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "shell/AudioManager.h"

#include <array>

namespace zk {

/// Plays the current track (or its shielded version) and ticks a beat clock.
class RhythmManager : public SceneInstance<RhythmManager> {
public:
    static inline Event<const BeatEventArgs&> OnBeatTick;
    static constexpr std::array<BeatType, 4> beatOrder = {BeatType::Quarter, BeatType::Half, BeatType::Quarter, BeatType::Full};

    void Awake() override { RegisterInstance(); }
    void Update() override;

    /// The main theme and its shielded version, until the character's own track is known.
    static const TrackRewardObject& DefaultTrack();
    void ChangeSong(const TrackRewardObject& _track, bool _shield, bool _keepTime);
    void ChangeTempoByIndex(int index);

    BeatType currentBeat = BeatType::Quarter;
    int beatCounter = 0;
    float tempo = 96.0f;
    float timer = 0;
    float timePerBeat = 30.0f / 96.0f;
    /// A catalogue entry (or the default track), held rather than copied so a song change never allocates.
    const TrackRewardObject* currentTrack = nullptr;
    BGMType currentBGMType = BGMType::Main_Theme;
};

}  // namespace zk
