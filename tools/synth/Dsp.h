#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk::synth {

constexpr int SAMPLE_RATE = 48000;
constexpr double PI = 3.14159265358979323846;

/// Deterministic white noise: the same seed gives the same sound on every build.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    /// Uniform in [-1, 1).
    float Next();

private:
    uint64_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };

/// One sample of a band-limited waveform at `phase` in [0, 1) advancing `dt` per sample.
float WaveSample(Wave wave, double phase, double dt, float pulseWidth);

/// Attack, decay, sustain, release. Curves are exponential after a linear attack and end at
/// exactly zero, so no note starts or stops with a click.
struct Adsr {
    float attackSec = 0.005f;
    float decaySec = 0.2f;
    float sustain = 0.7f;
    float releaseSec = 0.1f;

    /// Level `tSec` after the note starts, for a note held `gateSec`.
    float Level(float tSec, float gateSec) const;
    float Length(float gateSec) const { return gateSec + releaseSec; }
};

enum class FilterType { None, Lowpass, Highpass, Bandpass };

/// Zero-delay-feedback state-variable filter; stable under fast cutoff sweeps.
class Svf {
public:
    void Set(FilterType type, float cutoffHz, float resonance01);
    float Process(float x);

private:
    FilterType type_ = FilterType::None;
    float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 2;
    float ic1_ = 0, ic2_ = 0;
};

/// A Schroeder-Moorer room (eight damped combs, four allpasses) per channel.
class Reverb {
public:
    Reverb(float size01, float damp01, int stereoSpread);
    float Process(float x, int channel);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t pos = 0;
    };
    float feedback_;
    float damp_;
    Comb combs_[2][8];
    Allpass allpasses_[2][4];
};

/// A feedback echo with a darkening repeat; the right channel's echo is offset for width.
class Echo {
public:
    Echo(int delayFrames, float feedback01, float toneHz);
    float Process(float x, int channel);

private:
    std::vector<float> line_[2];
    size_t pos_[2] = {0, 0};
    float feedback_;
    Svf tone_[2];
};

/// Equal-power pan: -1 left, 0 centre, 1 right.
void PanGains(float pan, float& left, float& right);

float MidiToHz(float midi);

}  // namespace zk::synth
