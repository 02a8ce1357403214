/*
 * Synthesizes sound effects from oscillators, noise, filters and instrument notes, and lists them
 * as recipes that pair an output path with a render function. Short percussive sounds compute one
 * mono sample per moment through Render, while melodic ones place notes in a stereo buffer and add
 * reverb. Either way Finish comes last, because it sets the final peak and fades the end. Phases,
 * filters and noise carry state from sample to sample, so each render creates its own and must
 * step them once per frame, in order. Noise seeds are fixed, which keeps repeated renders alike.
 */
#include "tools/synth/Effects.h"

#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <cmath>

namespace zk::synth {
namespace {

// A double, so that dividing a frame index by it keeps the fraction; dividing by the integer
// SAMPLE_RATE would give 0 for the whole first second.
constexpr double SR = SAMPLE_RATE;

size_t Frames(float seconds) { return static_cast<size_t>(seconds * SR); }

/// A mono sound from `sample(t)`, centred.
template <typename Fn>
StereoBuffer Render(float seconds, Fn&& sample) {
    StereoBuffer out(Frames(seconds));
    for (size_t i = 0; i < out.frames(); ++i) {
        // Time is computed from the index instead of summed up, so rounding errors do not build up
        // over the clip.
        const float s = sample(static_cast<float>(i / SR));
        out.left[i] = s;
        out.right[i] = s;
    }
    return out;
}

Note At(Instrument instrument, float startSec, float gateSec, float midi, float velocity = 1.0f, float pan = 0.0f) {
    Note note;
    note.instrument = instrument;
    note.startFrame = Frames(startSec);
    note.gateSec = gateSec;
    note.midi = midi;
    note.velocity = velocity;
    note.pan = pan;
    return note;
}

void AddNotes(StereoBuffer& out, const std::vector<Note>& notes) {
    for (const Note& note : notes) RenderNote(out, note);
}

// Adds the reverb on top of the dry signal, with separate state for each channel. The buffer does
// not grow, so callers must leave room after their last note or the tail is cut off.
void AddRoom(StereoBuffer& out, float amount, float size) {
    Reverb reverb(size, 0.45f, 23);
    for (size_t i = 0; i < out.frames(); ++i) {
        out.left[i] += reverb.Process(out.left[i], 0) * amount;
        out.right[i] += reverb.Process(out.right[i], 1) * amount;
    }
}

/// Scales to `peak` and fades the last few milliseconds, so a clip never ends on a click.
StereoBuffer Finish(StereoBuffer out, float peak) {
    const float current = out.Peak();
    // A silent buffer has a peak of 0 and is left alone, which avoids dividing by zero.
    if (current > 0) out.Scale(peak / current);
    const size_t fade = std::min(out.frames(), Frames(0.006f));
    for (size_t i = 0; i < fade; ++i) {
        // Counts back from the end: the last sample is multiplied by 0, and with a 288-frame fade
        // the one 144 frames earlier by 0.5.
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        out.left[out.frames() - 1 - i] *= g;
        out.right[out.frames() - 1 - i] *= g;
    }
    return out;
}

// Starts at exactly 0, rises in a straight line over 1.5 ms to avoid a click, and falls
// exponentially throughout. With perSec at 38 the exponential drops to about 37% in 26 ms.
float Decay(float t, float perSec) { return std::min(1.0f, t / 0.0015f) * std::exp(-t * perSec); }

// Glides by equal ratios rather than equal steps, as pitch is heard: from 220 to 880 Hz the
// halfway point is 440, not 550. After overSec it holds toHz. Both frequencies must be above zero.
double Sweep(double fromHz, double toHz, float t, float overSec) {
    return fromHz * std::pow(toHz / fromHz, std::min(1.0f, t / overSec));
}

// An oscillator position counted in cycles, not radians. Each step adds to the last position, so
// the frequency may change on every sample without a jump in the wave.
struct Phase {
    double value = 0;
    double Advance(double hz) {
        value += hz / SR;
        // Keeps the position in [0, 1), the range WaveSample expects, and stops precision from
        // fading as the count grows.
        value -= std::floor(value);
        return value;
    }
    float Sine(double hz) { return static_cast<float>(std::sin(2.0 * PI * Advance(hz))); }
};

// Falling lead notes end on a longer one that starts together with a pad chord at 0.54 s. The pads
// are held until 1.34 s, leaving 0.66 s of the buffer for release and reverb.
StereoBuffer GameLose() {
    StereoBuffer out(Frames(2.0f));
    AddNotes(out,
             {At(Instrument::Lead, 0.0f, 0.14f, 67), At(Instrument::Lead, 0.18f, 0.14f, 64), At(Instrument::Lead, 0.36f, 0.14f, 60),
              At(Instrument::Lead, 0.54f, 0.7f, 59), At(Instrument::Pad, 0.54f, 0.8f, 47, 0.8f),
              At(Instrument::Pad, 0.54f, 0.8f, 50, 0.8f), At(Instrument::Pad, 0.54f, 0.8f, 55, 0.8f)});
    AddRoom(out, 0.5f, 0.6f);
    return Finish(out, 0.8f);
}

StereoBuffer Collision(int variant) {
    const double body = 80.0 + 12.0 * variant;
    // Adding the variant gives each one different noise. Every effect here seeds from its own
    // hundred, so no two share a sequence.
    Noise noise(100 + static_cast<uint64_t>(variant));
    Svf low;
    low.Set(FilterType::Lowpass, 900.0f + 350.0f * static_cast<float>(variant), 0.2f);
    Phase phase;
    return Finish(Render(0.45f,
                         [&](float t) {
                             // The pitch drops quickly onto the body tone: variant 0 starts at 300
                             // Hz and settles towards 80.
                             const float thump = phase.Sine(body + 220.0 * std::exp(-t * 30.0)) * Decay(t, 11.0f);
                             const float crunch = low.Process(noise.Next()) * Decay(t, 26.0f) * 1.4f;
                             // tanh rounds off the peaks where thump and crunch add up, keeping
                             // the sum within -1 and 1 before Finish scales it.
                             return std::tanh(1.5f * (thump + crunch));
                         }),
                  0.85f);
}

StereoBuffer Button(int variant) {
    const double top = variant == 0 ? 1250.0 : 1420.0;
    Phase phase, overtone;
    return Finish(Render(0.12f,
                         [&](float t) {
                             // Falls to 58% of the top pitch within 50 ms, so variant 0 goes from
                             // 1250 to 725 Hz and stays there.
                             const double hz = Sweep(top, top * 0.58, t, 0.05f);
                             return (phase.Sine(hz) + 0.2f * overtone.Sine(hz * 2.0)) * Decay(t, 38.0f);
                         }),
                  0.6f);
}

StereoBuffer StartGame() {
    StereoBuffer out(Frames(1.7f));
    Phase saw;
    Svf low;
    // The sweep fills the first half second and stops where the chord below begins.
    for (size_t i = 0; i < Frames(0.5f); ++i) {
        const float t = static_cast<float>(i / SR);
        const double hz = Sweep(220.0, 880.0, t, 0.5f);
        low.Set(FilterType::Lowpass, static_cast<float>(Sweep(300.0, 4500.0, t, 0.5f)), 0.4f);
        // Rises over 50 ms while a second factor falls steadily from 1 to 0.5 across the sweep; at
        // 0.25 s the level is 0.75.
        const float env = std::min(1.0f, t / 0.05f) * (1.0f - 0.5f * t / 0.5f);
        // The third argument must be the step that Advance just made, hz / SR, because WaveSample
        // uses it to limit the band.
        const float s = low.Process(WaveSample(Wave::Saw, saw.Advance(hz), hz / SR, 0.5f)) * env * 0.35f;
        out.Add(i, s, s);
    }
    AddNotes(out, {At(Instrument::Pluck, 0.5f, 0.5f, 72, 1.0f, -0.3f), At(Instrument::Pluck, 0.5f, 0.5f, 76, 1.0f, 0.0f),
                   At(Instrument::Pluck, 0.5f, 0.5f, 79, 1.0f, 0.3f), At(Instrument::Bell, 0.5f, 0.6f, 84, 1.2f),
                   At(Instrument::Glass, 0.62f, 0.4f, 91, 0.8f, 0.4f)});
    AddRoom(out, 0.4f, 0.6f);
    return Finish(out, 0.8f);
}

StereoBuffer Collect(int variant) {
    StereoBuffer out(Frames(0.5f));
    // Both variants keep the same root pitch: the coin sources play them up a melody.
    if (variant == 0) {
        AddNotes(out, {At(Instrument::Bell, 0.0f, 0.2f, 84), At(Instrument::Glass, 0.0f, 0.2f, 96, 0.7f)});
    } else {
        Phase square;
        // Stops after 0.35 s, when Decay is down to about 2%, which leaves the rest of the buffer
        // to the glass note and the reverb.
        for (size_t i = 0; i < Frames(0.35f); ++i) {
            const float t = static_cast<float>(i / SR);
            const double hz = MidiToHz(84.0f);
            const float s = WaveSample(Wave::Square, square.Advance(hz), hz / SR, 0.25f) * Decay(t, 11.0f) * 0.3f;
            out.Add(i, s, s);
        }
        AddNotes(out, {At(Instrument::Glass, 0.0f, 0.2f, 96, 0.6f)});
    }
    AddRoom(out, 0.25f, 0.4f);
    return Finish(out, 0.7f);
}

StereoBuffer Paddle(int variant) {
    Noise noise(200 + static_cast<uint64_t>(variant));
    Svf high;
    high.Set(FilterType::Highpass, 2500.0f, 0.1f);
    Phase phase;
    const double body = 150.0 + 25.0 * variant;
    return Finish(Render(0.18f,
                         [&](float t) {
                             // The click fades about eight times as fast as the thunk, so the
                             // noise marks only the moment of contact.
                             const float click = high.Process(noise.Next()) * Decay(t, 260.0f);
                             const float thunk = phase.Sine(Sweep(body, body * 0.6, t, 0.06f)) * Decay(t, 32.0f);
                             return click * 0.8f + thunk;
                         }),
                  0.8f);
}

StereoBuffer Bumper(int variant) {
    const double hz = 620.0 + 95.0 * variant;
    Phase carrier, modulator, sub;
    Noise noise(300 + static_cast<uint64_t>(variant));
    return Finish(Render(0.55f,
                         [&](float t) {
                             // Starts 25% sharp and settles within a fraction of a second: variant
                             // 0 begins at 775 Hz and ends near 620.
                             const double glide = 1.0 + 0.25 * std::exp(-t * 45.0);
                             // Modulates the carrier's phase. The ratio 1.41 is not a whole
                             // number, so the overtones do not line up as a harmonic series and
                             // sound like struck metal. The depth starts at 2.5 and dies away,
                             // leaving almost a plain sine.
                             const double mod = std::sin(2.0 * PI * modulator.Advance(hz * glide * 1.41)) * 2.5 * std::exp(-t * 12.0);
                             const float bong = static_cast<float>(std::sin(2.0 * PI * carrier.Advance(hz * glide) + mod)) *
                                                Decay(t, 8.5f);
                             // Adds a tone an octave below, and a noise tick that is gone after a
                             // few milliseconds.
                             return bong + 0.4f * sub.Sine(hz * 0.5) * Decay(t, 14.0f) + noise.Next() * Decay(t, 500.0f) * 0.3f;
                         }),
                  0.8f);
}

StereoBuffer Plunger() {
    Noise noise(401);
    Svf band;
    Phase phase;
    return Finish(Render(0.6f,
                         [&](float t) {
                             band.Set(FilterType::Bandpass, static_cast<float>(Sweep(400.0, 3200.0, t, 0.25f)), 0.5f);
                             // Both branches take one noise sample and one filter step, so the
                             // sound runs on unbroken across 0.25 s. The level is already full at
                             // 0.2 s and meets the exponential fall at the same value.
                             const float swoosh = t < 0.25f ? band.Process(noise.Next()) * std::min(1.0f, t / 0.2f) * 1.5f
                                                            : band.Process(noise.Next()) * std::exp(-(t - 0.25f) * 30.0f) * 1.5f;
                             // The release runs on its own clock, t - 0.25, so that Decay starts
                             // from 0 there. The phase does not advance before that moment.
                             const float thump = t >= 0.25f ? phase.Sine(Sweep(160.0, 70.0, t - 0.25f, 0.1f)) * Decay(t - 0.25f, 14.0f)
                                                            : 0.0f;
                             return swoosh + thump;
                         }),
                  0.8f);
}

StereoBuffer Pump() {
    Noise noise(501);
    Svf high;
    high.Set(FilterType::Highpass, 1800.0f, 0.2f);
    Phase phase;
    return Finish(Render(0.45f,
                         [&](float t) {
                             // One envelope shapes both the hiss and the tone, with a 30 ms rise.
                             // The tone reaches its top pitch at 0.3 s, when the level is down to
                             // about 12%.
                             const float env = std::min(1.0f, t / 0.03f) * std::exp(-t * 7.0f);
                             return high.Process(noise.Next()) * env * 0.7f + phase.Sine(Sweep(200.0, 520.0, t, 0.3f)) * env * 0.5f;
                         }),
                  0.75f);
}

StereoBuffer WallHit(int variant) {
    const double hz = 290.0 + 45.0 * variant;
    Noise noise(600 + static_cast<uint64_t>(variant));
    Svf band;
    band.Set(FilterType::Bandpass, 1800.0f, 0.3f);
    Phase phase;
    return Finish(Render(0.13f,
                         [&](float t) {
                             // The noise decays nearly three times as fast as the tone, so it is
                             // heard as a tick at the start. The tone itself drops to 80% of its
                             // pitch in 50 ms.
                             return phase.Sine(Sweep(hz, hz * 0.8, t, 0.05f)) * Decay(t, 42.0f) +
                                    band.Process(noise.Next()) * Decay(t, 120.0f);
                         }),
                  0.7f);
}

StereoBuffer GoodPrize() {
    StereoBuffer out(Frames(2.2f));
    const float notes[] = {72, 76, 79, 84, 88};
    std::vector<Note> sequence;
    sequence.reserve(14);  // every note below
    // Runs up the five notes 90 ms apart while the pan moves from -0.4 to 0.4 in steps of 0.2.
    for (int i = 0; i < 5; ++i)
        sequence.push_back(
            At(Instrument::Pluck, 0.09f * static_cast<float>(i), 0.12f, notes[i], 0.9f, -0.4f + 0.2f * static_cast<float>(i)));
    // The chord enters at 0.45 s, one 90 ms step after the last plucked note, and repeats the
    // first four pitches.
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) sequence.push_back(At(Instrument::Pad, 0.45f, 0.9f, midi, 0.9f));
    // Alternates between 103 on the left and 99 on the right, every 120 ms from 0.5 s.
    for (int i = 0; i < 4; ++i)
        sequence.push_back(At(Instrument::Glass, 0.5f + 0.12f * static_cast<float>(i), 0.2f, 96.0f + (i % 2 ? 3.0f : 7.0f), 0.6f,
                              i % 2 ? 0.5f : -0.5f));
    sequence.push_back(At(Instrument::Bell, 0.45f, 0.8f, 88));
    AddNotes(out, sequence);
    AddRoom(out, 0.45f, 0.7f);
    return Finish(out, 0.8f);
}

StereoBuffer ElectricZap(int variant) {
    // Two generators keep the jumps apart from the audible noise: how often one is drawn from does
    // not shift the other's sequence. Ten or more variants would make their seeds overlap.
    Noise jitter(700 + static_cast<uint64_t>(variant)), crackle(710 + static_cast<uint64_t>(variant));
    Svf band;
    band.Set(FilterType::Bandpass, 3500.0f, 0.4f);
    Phase buzz;
    const double base = 100.0 * (1.0 + 0.12 * variant);
    double hz = base;
    float gate = 1.0f;
    // Counts calls rather than reading t. It is 0 on the first sample, so pitch and gate are drawn
    // before their first use.
    size_t frame = 0;
    return Finish(Render(0.45f,
                         [&](float t) {
                             // The arc jumps in pitch and flickers every 15 ms.
                             if (frame++ % Frames(0.015f) == 0) {
                                 // The absolute value allows jumps only upwards from the base,
                                 // between 100 and 150 Hz for variant 0.
                                 hz = base * (1.0 + 0.5 * std::abs(jitter.Next()));
                                 // Next is uniform in [-1, 1), so about four jumps in five play at
                                 // full level and the rest at 0.3.
                                 gate = jitter.Next() > -0.6f ? 1.0f : 0.3f;
                             }
                             const float env = std::min(1.0f, t / 0.005f) * std::exp(-t * 6.0f);
                             const float tone = WaveSample(Wave::Square, buzz.Advance(hz), hz / SR, 0.5f) * 0.5f;
                             // The envelope and gate are applied after tanh, so they change the
                             // loudness but not the amount of distortion.
                             return std::tanh(2.0f * (tone + band.Process(crackle.Next()) * 1.2f)) * env * gate;
                         }),
                  0.75f);
}

StereoBuffer ChargeUp() {
    Phase saw, tremolo;
    Svf low;
    return Finish(Render(1.1f,
                         [&](float t) {
                             const double hz = Sweep(110.0, 880.0, t, 1.0f);
                             low.Set(FilterType::Lowpass, static_cast<float>(Sweep(400.0, 6000.0, t, 1.0f)), 0.5f);
                             // The level swings between 0.5 and 1, and the swing speeds up from 6
                             // Hz to nearly 28 Hz at the end.
                             const float wobble = 0.75f + 0.25f * tremolo.Sine(6.0 + 20.0 * t);
                             // There is a rise but no decay: the sound stays loud to its end,
                             // where the fade in Finish closes it. Pitch and cutoff stop climbing
                             // at 1.0 s and hold for the last tenth.
                             const float env = std::min(1.0f, t / 0.1f);
                             return low.Process(WaveSample(Wave::Saw, saw.Advance(hz), hz / SR, 0.5f)) * wobble * env;
                         }),
                  0.7f);
}

StereoBuffer ChargeBlast() {
    Noise noise(801);
    Svf low, high;
    high.Set(FilterType::Highpass, 3000.0f, 0.1f);
    Phase boom;
    StereoBuffer out = Render(1.1f, [&](float t) {
        low.Set(FilterType::Lowpass, static_cast<float>(Sweep(3500.0, 180.0, t, 0.6f)), 0.2f);
        // Drawn once and fed to both filters, so rumble and crack are the low and high parts of
        // the same noise.
        const float n = noise.Next();
        const float rumble = low.Process(n) * Decay(t, 4.0f) * 1.5f;
        const float crack = high.Process(n) * Decay(t, 40.0f) * 0.8f;
        const float thump = boom.Sine(Sweep(110.0, 42.0, t, 0.2f)) * Decay(t, 5.0f);
        return std::tanh(1.4f * (rumble + crack + thump));
    });
    AddRoom(out, 0.35f, 0.6f);
    return Finish(out, 0.85f);
}

// Rising bells over a held pad chord. The pads are released at 1.4 s, leaving 1.2 s for the
// largest room used here to ring out.
StereoBuffer Splash() {
    StereoBuffer out(Frames(2.6f));
    AddNotes(out, {At(Instrument::Bell, 0.0f, 0.5f, 79, 0.8f, -0.3f), At(Instrument::Bell, 0.16f, 0.5f, 84, 0.9f, 0.3f),
                   At(Instrument::Bell, 0.32f, 0.9f, 88, 1.0f), At(Instrument::Pad, 0.0f, 1.4f, 60, 0.8f),
                   At(Instrument::Pad, 0.0f, 1.4f, 64, 0.8f), At(Instrument::Pad, 0.0f, 1.4f, 67, 0.8f),
                   At(Instrument::Glass, 0.5f, 0.3f, 100, 0.5f, 0.5f)});
    AddRoom(out, 0.6f, 0.85f);
    return Finish(out, 0.8f);
}

// Names count from 1 but render counts from 0, so "Button 1" is variant 0. The lambda copies the
// function pointer and the index because it is called after this loop has ended.
void Variants(std::vector<EffectRecipe>& out, const std::string& folder, const std::string& name, int count,
              StereoBuffer (*render)(int)) {
    for (int i = 0; i < count; ++i)
        out.push_back({folder + "/" + name + " " + std::to_string(i + 1), [render, i] { return render(i); }});
}

}  // namespace

// Builds the list without rendering anything; a sound is computed when its recipe is called. The
// path in each entry identifies the clip, so renaming one changes where it belongs.
std::vector<EffectRecipe> EffectRecipes() {
    std::vector<EffectRecipe> recipes = {
        {"Audio/SFX/Game_Lose", GameLose},
        {"Audio/SFX/zapkin_startgame", StartGame},
        {"Audio/SFX/Pinball/Plunger", Plunger},
        {"Audio/SFX/Pinball/Pump", Pump},
        {"Audio/SFX/Pinball/Good Prize", GoodPrize},
        {"Audio/SFX/Obstacles/Charge-up", ChargeUp},
        {"Audio/SFX/Obstacles/Charge-blast", ChargeBlast},
        {"Audio/SFX/SplashSound", Splash},
    };
    Variants(recipes, "Audio/SFX/Collision", "Collision", 3, Collision);
    // Button and Collect only tell variant 0 from the rest, so a count above 2 would add identical
    // sounds under new names. The other effects compute their pitch from the variant number.
    Variants(recipes, "Audio/SFX/UI/Button", "Button", 2, Button);
    Variants(recipes, "Audio/SFX/Collect", "Collect", 2, Collect);
    Variants(recipes, "Audio/SFX/Pinball/Paddle", "Paddle", 2, Paddle);
    Variants(recipes, "Audio/SFX/Pinball/Bumper", "Bumper", 3, Bumper);
    Variants(recipes, "Audio/SFX/Pinball/WallHit", "WallHit", 3, WallHit);
    Variants(recipes, "Audio/SFX/Obstacles/Electric-zap", "Electric-zap", 3, ElectricZap);
    return recipes;
}

}  // namespace zk::synth
