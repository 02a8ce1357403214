/*
 * Building blocks for synthesis: oscillators, noise, envelope, filter, reverb, echo and pan. Each
 * processor handles one sample per call and keeps its history in its members, so samples must
 * arrive in order, with separate state for each channel. The echo runs its repeats through the
 * same filter that is available on its own.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace zk::synth {
namespace {

// Smooths a jump at the phase wrap over one sample on either side. The value rises from 0 to 1
// just before the wrap, restarts at -1 and returns to 0. At phase 0 a saw is -1, and subtracting
// -1 gives 0, the middle of its jump.
double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// Reaching 1/e in a quarter of the stage length, so a stage is nearly done when its time is up.
float ExpApproach(float tSec, float lengthSec) {
    if (lengthSec <= 0) return 1.0f;
    return 1.0f - std::exp(-4.0f * tSec / lengthSec);
}

// Lengths are in frames at 44.1 kHz; the Reverb constructor rescales them, so 1116 becomes 1214 at
// 48 kHz.
constexpr int COMB_FRAMES[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_FRAMES[4] = {556, 441, 341, 225};

}  // namespace

// A xorshift generator whose top 53 bits are scaled to the output range. A state of zero would
// stay zero for good; the constant added in the constructor lets seed 0 start elsewhere.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

float WaveSample(Wave wave, double phase, double dt, float pulseWidth) {
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * PI * phase));
        case Wave::Triangle: return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
        case Wave::Square: {
            const double pw = std::clamp(static_cast<double>(pulseWidth), 0.05, 0.95);
            double v = phase < pw ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // Shifts the phase so that the falling edge at pw lands on 0, and subtracts because
            // this jump goes down.
            v -= PolyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
            return static_cast<float>(v);
        }
        // Noise has no phase to derive a sample from; it comes from the Noise class.
        case Wave::Noise: return 0.0f;
    }
    return 0.0f;
}

float Adsr::Level(float tSec, float gateSec) const {
    if (tSec < 0) return 0;
    const float attack = std::max(attackSec, 0.002f);
    auto held = [&](float t) {
        if (t < attack) return t / attack;
        return 1.0f + (sustain - 1.0f) * ExpApproach(t - attack, decaySec);
    };
    if (tSec < gateSec) return held(tSec);
    const float release = std::max(releaseSec, 0.004f);
    const float sinceRelease = tSec - gateSec;
    if (sinceRelease >= release) return 0;
    // The exponential tail is pulled to zero by a linear ramp so the last sample is silent.
    const float from = held(gateSec);
    // The release starts from the level reached at the gate's end, even in mid-attack. With the
    // defaults and a gate of 0.5 s, it starts near 0.7 and halfway through is 0.7 * 0.135 * 0.5,
    // about 0.047.
    return from * (1.0f - ExpApproach(sinceRelease, release)) * (1.0f - sinceRelease / release);
}

// Leaves the integrator state alone, so the cutoff can move during a sound. The upper clamp, 21600
// Hz, keeps tan away from its pole at 24000, and k_ stays at 0.05 or more so that full resonance
// still decays.
void Svf::Set(FilterType type, float cutoffHz, float resonance01) {
    type_ = type;
    const float fc = std::clamp(cutoffHz, 20.0f, 0.45f * SAMPLE_RATE);
    const float g = static_cast<float>(std::tan(PI * fc / SAMPLE_RATE));
    k_ = 2.0f - 1.95f * std::clamp(resonance01, 0.0f, 1.0f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float Svf::Process(float x) {
    if (type_ == FilterType::None) return x;
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (type_) {
        case FilterType::Lowpass: return v2;
        case FilterType::Highpass: return x - k_ * v1 - v2;
        case FilterType::Bandpass: return v1;
        case FilterType::None: break;
    }
    return x;
}

// Feedback runs from 0.7 to 0.98, below 1 so that the tail dies out. The spread must stay above
// -225, or the shortest allpass line would be empty when Process reads it.
Reverb::Reverb(float size01, float damp01, int stereoSpread)
    : feedback_(0.7f + 0.28f * std::clamp(size01, 0.0f, 1.0f)), damp_(0.4f * std::clamp(damp01, 0.0f, 1.0f)) {
    const double scale = SAMPLE_RATE / 44100.0;
    for (int c = 0; c < 2; ++c) {
        const int spread = c == 0 ? 0 : stereoSpread;
        for (int i = 0; i < 8; ++i) combs_[c][i].line.assign(static_cast<size_t>((COMB_FRAMES[i] + spread) * scale), 0.0f);
        for (int i = 0; i < 4; ++i) allpasses_[c][i].line.assign(static_cast<size_t>((ALLPASS_FRAMES[i] + spread) * scale), 0.0f);
    }
}

// Returns only the wet signal. The combs run in parallel and are summed, hence the small input
// gain; the allpasses then run in series.
float Reverb::Process(float x, int channel) {
    const float in = x * 0.015f;
    float out = 0;
    for (auto& comb : combs_[channel]) {
        const float y = comb.line[comb.pos];
        comb.store = y * (1.0f - damp_) + comb.store * damp_;
        // Feeding back the smoothed value instead of y makes high frequencies fade faster with
        // each pass.
        comb.line[comb.pos] = in + comb.store * feedback_;
        if (++comb.pos == comb.line.size()) comb.pos = 0;
        out += y;
    }
    for (auto& ap : allpasses_[channel]) {
        const float buffered = ap.line[ap.pos];
        // Must be stored before out is overwritten, since the line needs this stage's input.
        ap.line[ap.pos] = out + buffered * 0.5f;
        out = buffered - out;
        if (++ap.pos == ap.line.size()) ap.pos = 0;
    }
    return out;
}

Echo::Echo(int delayFrames, float feedback01, float toneHz) : feedback_(std::clamp(feedback01, 0.0f, 0.9f)) {
    const auto frames = static_cast<size_t>(std::max(1, delayFrames));
    line_[0].assign(frames, 0.0f);
    // The right echo trails by a few milliseconds: wide without a second rhythm.
    line_[1].assign(frames + SAMPLE_RATE / 90, 0.0f);
    for (auto& t : tone_) t.Set(FilterType::Lowpass, toneHz, 0.0f);
}

float Echo::Process(float x, int channel) {
    auto& line = line_[channel];
    size_t& pos = pos_[channel];
    const float y = line[pos];
    // The filter sits in the feedback path only, so the first echo is unfiltered and each later
    // one is darker.
    line[pos] = x + tone_[channel].Process(y) * feedback_;
    if (++pos == line.size()) pos = 0;
    return y;
}

void PanGains(float pan, float& left, float& right) {
    // Maps pan to an angle from 0 to a quarter turn, so the squared gains add up to 1; the centre
    // gives about 0.707 on both sides.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * PI / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractions detune.
float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

}  // namespace zk::synth
