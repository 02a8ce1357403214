/*
 * Turns one note into sound and adds it to a stereo buffer. RenderNote picks the voice for the
 * note's instrument; the voice sets up its own oscillators, noise and filters and hands Emit a
 * function that yields one mono sample per call. Emit applies velocity and pan and adds the
 * samples from the note's start frame on. Nothing is kept between notes, so equal notes sound
 * equal and may overlap freely. Noise voices take their randomness from the note's seed.
 */
#include "tools/synth/Instruments.h"

#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace zk::synth {
namespace {

constexpr double SR = SAMPLE_RATE;
constexpr size_t CONTROL_FRAMES = 16;

/// Runs `sample(t)` for `lengthSec` and pans the result into the buffer.
template <typename Fn>
size_t Emit(StereoBuffer& out, const Note& note, float lengthSec, Fn&& sample) {
    float gl = 0, gr = 0;
    PanGains(note.pan, gl, gr);
    const auto frames = static_cast<size_t>(lengthSec * SR);
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i / SR);
        const float s = sample(t) * note.velocity;
        out.Add(note.startFrame + i, s * gl, s * gr);
    }
    // The count runs from the note's own start, not from the start of the buffer, and does not
    // depend on how loud the note was.
    return frames;
}

/// A click-free percussive envelope: a 1 ms rise, then exponential decay, faded out at the end.
float Perc(float t, float decayPerSec, float lengthSec) {
    const float rise = std::min(1.0f, t / 0.001f);
    // Forces the level to 0 at `lengthSec` whatever the decay left over: with a length of 0.28 s,
    // t = 0.275 gives 0.5. A decay of 0 leaves just the rise and this fade, which is how Clap and
    // Shaker use it.
    const float fade = std::clamp((lengthSec - t) / 0.01f, 0.0f, 1.0f);
    return rise * std::exp(-t * decayPerSec) * fade;
}

// Keeps its phase in cycles from 0 to 1 and reads the wave before moving on, so a fresh Osc starts
// at phase 0. Passing `hz` on each call lets the pitch change without a break.
struct Osc {
    double phase = 0;
    float Next(Wave wave, double hz, float pulseWidth = 0.5f) {
        const double dt = hz / SR;
        const float v = WaveSample(wave, phase, dt, pulseWidth);
        phase += dt;
        phase -= std::floor(phase);
        return v;
    }
};

size_t Kick(StereoBuffer& out, const Note& note) {
    const float length = 0.42f;
    const double base = MidiToHz(note.midi);
    Osc osc;
    Noise noise(note.seed);
    // The pitch starts at 3.7 times the note and drops to it, which gives the punch: a 44 Hz note
    // begins near 163 Hz and is at about 88 Hz after 31 ms.
    return Emit(out, note, length, [&](float t) {
        // The note tunes the drum, so each track has a kick of its own.
        const double hz = base + base * 2.7 * std::exp(-t * 32.0);
        const float body = osc.Next(Wave::Sine, hz) * Perc(t, 7.5f, length);
        const float click = noise.Next() * Perc(t, 400.0f, length) * 0.25f;
        return std::tanh(1.6f * (body + click)) * 0.85f;
    });
}

size_t Snare(StereoBuffer& out, const Note& note) {
    const float length = 0.28f;
    Osc osc;
    Noise noise(note.seed);
    Svf band;
    band.Set(FilterType::Bandpass, 2600.0f, 0.25f);
    return Emit(out, note, length, [&](float t) {
        const float tone = osc.Next(Wave::Sine, 185.0 + 40.0 * std::exp(-t * 40.0)) * Perc(t, 28.0f, length) * 0.55f;
        const float rattle = band.Process(noise.Next()) * Perc(t, 16.0f, length) * 1.6f;
        return tone + rattle;
    });
}

size_t Clap(StereoBuffer& out, const Note& note) {
    const float length = 0.3f;
    Noise noise(note.seed);
    Svf band;
    band.Set(FilterType::Bandpass, 1400.0f, 0.35f);
    return Emit(out, note, length, [&](float t) {
        float env = 0;
        // Three bursts 11 ms apart sound like several hands, and from 30 ms a slower tail takes
        // over. Taking the maximum, not the sum, keeps the envelope at or below 1 where they
        // overlap.
        for (float at : {0.0f, 0.011f, 0.022f})
            if (t >= at) env = std::max(env, std::exp(-(t - at) * 180.0f));
        if (t >= 0.03f) env = std::max(env, 0.7f * std::exp(-(t - 0.03f) * 22.0f));
        return band.Process(noise.Next()) * env * Perc(t, 0.0f, length) * 2.2f;
    });
}

size_t Hat(StereoBuffer& out, const Note& note, float decay, float length) {
    Noise noise(note.seed);
    Svf high;
    high.Set(FilterType::Highpass, 7500.0f, 0.2f);
    return Emit(out, note, length, [&](float t) { return high.Process(noise.Next()) * Perc(t, decay, length) * 0.55f; });
}

size_t Shaker(StereoBuffer& out, const Note& note) {
    const float length = 0.11f;
    Noise noise(note.seed);
    Svf band;
    band.Set(FilterType::Bandpass, 6200.0f, 0.3f);
    return Emit(out, note, length, [&](float t) {
        const float env = std::min(1.0f, t / 0.012f) * std::exp(-std::max(0.0f, t - 0.012f) * 45.0f);
        return band.Process(noise.Next()) * env * Perc(t, 0.0f, length) * 0.8f;
    });
}

size_t Metal(StereoBuffer& out, const Note& note) {
    const float length = 0.5f;
    Osc a, b, c;
    Svf high;
    high.Set(FilterType::Highpass, 900.0f, 0.1f);
    const double base = MidiToHz(note.midi);
    return Emit(out, note, length, [&](float t) {
        // The factors 1.483 and 2.171 are not whole multiples, so the partials do not fuse into
        // one pitch and the sound clangs like struck metal.
        const float ring = a.Next(Wave::Square, base, 0.4f) + b.Next(Wave::Square, base * 1.483, 0.5f) * 0.8f +
                           c.Next(Wave::Sine, base * 2.171) * 0.6f;
        return high.Process(ring) * Perc(t, 11.0f, length) * 0.16f;
    });
}

size_t Bass(StereoBuffer& out, const Note& note, bool sub) {
    const Adsr env{0.004f, 0.25f, sub ? 0.9f : 0.55f, 0.06f};
    const float length = env.Length(note.gateSec);
    const double hz = MidiToHz(note.midi);
    Osc one, two, subOsc;
    Svf low;
    size_t frame = 0;
    return Emit(out, note, length, [&](float t) {
        if (sub) return (subOsc.Next(Wave::Sine, hz) + 0.15f * subOsc.Next(Wave::Triangle, hz)) * env.Level(t, note.gateSec) * 0.7f;
        // The filter sweep is set every CONTROL_FRAMES samples: far cheaper, and no one hears the steps.
        if (frame++ % CONTROL_FRAMES == 0) low.Set(FilterType::Lowpass, 260.0f + 1500.0f * std::exp(-t * 14.0f), 0.35f);
        const float raw = one.Next(Wave::Saw, hz) * 0.6f + two.Next(Wave::Square, hz * 0.5, 0.5f) * 0.4f;
        return low.Process(raw) * env.Level(t, note.gateSec) * 0.75f;
    });
}

size_t Pad(StereoBuffer& out, const Note& note) {
    const Adsr env{0.35f, 0.6f, 0.8f, 0.7f};
    const float length = env.Length(note.gateSec);
    const double hz = MidiToHz(note.midi);
    Osc o[3];
    Svf low;
    low.Set(FilterType::Lowpass, 1500.0f, 0.15f);
    return Emit(out, note, length, [&](float t) {
        // The outer saws are about 8 cents off on either side. For a 440 Hz note they sit near 438
        // and 442 Hz, and their slow beating against the middle one widens the sound.
        const float raw = o[0].Next(Wave::Saw, hz * 0.9954) + o[1].Next(Wave::Saw, hz) + o[2].Next(Wave::Saw, hz * 1.0046);
        return low.Process(raw) * env.Level(t, note.gateSec) * 0.12f;
    });
}

size_t Pluck(StereoBuffer& out, const Note& note) {
    const Adsr env{0.002f, 0.3f, 0.15f, 0.18f};
    const float length = env.Length(note.gateSec);
    const double hz = MidiToHz(note.midi);
    Osc saw, sq;
    Svf low;
    size_t frame = 0;
    return Emit(out, note, length, [&](float t) {
        // The counter starts at 0, so the filter is tuned before its first sample. The cutoff
        // falls from 4700 Hz towards 500 Hz, which gives the bright attack and the dull ring after
        // it.
        if (frame++ % CONTROL_FRAMES == 0) low.Set(FilterType::Lowpass, 500.0f + 4200.0f * std::exp(-t * 18.0f), 0.2f);
        const float raw = saw.Next(Wave::Saw, hz) * 0.6f + sq.Next(Wave::Square, hz * 1.003, 0.3f) * 0.4f;
        return low.Process(raw) * env.Level(t, note.gateSec) * 0.4f;
    });
}

size_t Lead(StereoBuffer& out, const Note& note) {
    const Adsr env{0.012f, 0.25f, 0.7f, 0.12f};
    const float length = env.Length(note.gateSec);
    const double hz = MidiToHz(note.midi);
    Osc sq, lfo;
    Svf low;
    low.Set(FilterType::Lowpass, 2800.0f, 0.2f);
    return Emit(out, note, length, [&](float t) {
        // The LFO does not run before 0.18 s, so it starts from a sine of 0 and the pitch does not
        // jump. Shorter notes stay straight.
        const float vibrato = t > 0.18f ? 0.006f * lfo.Next(Wave::Sine, 5.5) : 0.0f;
        const float pw = 0.5f + 0.18f * std::sin(static_cast<float>(2.0 * PI * 0.7) * t);
        return low.Process(sq.Next(Wave::Square, hz * (1.0 + vibrato), pw)) * env.Level(t, note.gateSec) * 0.22f;
    });
}

/// Two-operator FM: `ratio` sets the brightness, the index falls as the note rings.
size_t Fm(StereoBuffer& out, const Note& note, double ratio, float index, float decay, float length, float gain) {
    const double hz = MidiToHz(note.midi);
    double carrier = 0, modulator = 0;
    return Emit(out, note, length, [&](float t) {
        // The depth falls half as fast again as the loudness, so the note loses its overtones
        // first and ends as a nearly pure sine.
        const double mod = std::sin(2.0 * PI * modulator) * index * std::exp(-t * decay * 1.5f);
        const float v = static_cast<float>(std::sin(2.0 * PI * carrier + mod));
        carrier += hz / SR;
        modulator += hz * ratio / SR;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        return v * Perc(t, decay, length) * gain;
    });
}

}  // namespace

size_t RenderNote(StereoBuffer& out, const Note& note) {
    // There is no default case, so a compiler that checks enum switches can warn when a new
    // instrument is not handled.
    switch (note.instrument) {
        case Instrument::Kick: return Kick(out, note);
        case Instrument::Snare: return Snare(out, note);
        case Instrument::Clap: return Clap(out, note);
        case Instrument::HatClosed: return Hat(out, note, 55.0f, 0.09f);
        case Instrument::HatOpen: return Hat(out, note, 9.0f, 0.4f);
        case Instrument::Shaker: return Shaker(out, note);
        case Instrument::Metal: return Metal(out, note);
        case Instrument::Bass: return Bass(out, note, false);
        case Instrument::SubBass: return Bass(out, note, true);
        case Instrument::Pad: return Pad(out, note);
        case Instrument::Pluck: return Pluck(out, note);
        case Instrument::Lead: return Lead(out, note);
        // Bell and Glass have fixed lengths and ignore gateSec. Of the FM voices only EPiano
        // follows it: a gate of 0.1 s gives the 0.6 s minimum, a gate of 1 s gives 1.4 s.
        case Instrument::Bell: return Fm(out, note, 3.5, 2.2f, 3.2f, 1.4f, 0.22f);
        case Instrument::EPiano: return Fm(out, note, 1.0, 1.6f, 2.4f, std::max(0.6f, note.gateSec + 0.4f), 0.3f);
        case Instrument::Glass: return Fm(out, note, 5.01, 1.2f, 4.5f, 0.9f, 0.14f);
    }
    return 0;
}

}  // namespace zk::synth
