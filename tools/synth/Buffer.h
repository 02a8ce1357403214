#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zk::synth {

/// Stereo float samples. A looping buffer wraps writes past its end onto its start, so release
/// tails and echoes cross the loop point the way they will when the clip repeats.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
    bool wrap = false;

    explicit StereoBuffer(size_t frames = 0, bool wrapAround = false) : left(frames, 0.0f), right(frames, 0.0f), wrap(wrapAround) {}
    size_t frames() const { return left.size(); }
    void Add(size_t frame, float l, float r) {
        if (frame >= left.size()) {
            if (!wrap || left.empty()) return;
            frame %= left.size();
        }
        left[frame] += l;
        right[frame] += r;
    }
    void Mix(const StereoBuffer& other, float gain);
    void Scale(float gain);
    float Peak() const;
    /// Root mean square over both channels.
    float Rms() const;
};

/// Writes a 16-bit stereo WAV at the synth's sample rate through a temporary file, so a reader
/// never sees half a clip. False with a message on stderr when the file cannot be written.
bool WriteWav(const std::string& path, const StereoBuffer& buffer);

}  // namespace zk::synth
