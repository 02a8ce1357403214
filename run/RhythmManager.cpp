/*
 * Ticks a repeating four-step beat pattern on frame time and switches the music between a track's
 * normal and shielded clips. A song change restarts the current interval but keeps beatCounter, so
 * the pattern carries on.
 */
#include "run/RhythmManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace zk {

void RhythmManager::Update() {
    if (timer >= timePerBeat) {
        timer = 0;
        // Count 5 gives index 1, a Half beat.
        currentBeat = beatOrder[static_cast<size_t>(beatCounter % 4)];
        OnBeatTick.Invoke(BeatEventArgs{currentBeat, beatCounter});
        ++beatCounter;
    }
    timer += Time::deltaTime();
}

const TrackRewardObject& RhythmManager::DefaultTrack() {
    static const TrackRewardObject track = [] {
        TrackRewardObject theme;
        theme.bgmType = static_cast<int32_t>(BGMType::Main_Theme);
        theme.shieldBgmType = static_cast<int32_t>(BGMType::Shielded_Main_Theme);
        return theme;
    }();
    return track;
}

void RhythmManager::ChangeSong(const TrackRewardObject& _track, bool _shield, bool _keepTime) {
    const BGMType wanted = static_cast<BGMType>(_shield ? _track.shieldBgmType : _track.bgmType);
    // The null test lets the first call through even when it wants the initial Main_Theme.
    if (currentTrack && currentBGMType == wanted) return;
    currentTrack = &_track;
    currentBGMType = wanted;
    AudioManager* audio = AudioManager::instance;
    if (audio) {
        // Read before PlayAudioClip, while the source still holds the old position.
        const float start = _keepTime && audio->BGMAudioSource ? audio->BGMAudioSource->time() : 0.0f;
        audio->PlayAudioClip(wanted, 1.0f, 1, start);
    }
    timer = 0;
    // Tempo 96 gives 0.3125 seconds between ticks.
    timePerBeat = 30.0f / tempo;
}

void RhythmManager::ChangeTempoByIndex(int index) {
    timer = 0;
    timePerBeat = 30.0f / tempo;
}

}  // namespace zk
