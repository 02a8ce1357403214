/*
 * Renders looping music tracks from text patterns in which each character is one step. RenderSong
 * walks the parts of a table entry: a part's pattern is written out over the loop, its characters
 * become scale degrees and then MIDI pitches, and RenderNote synthesises each note. Notes land on
 * a dry bus and a room send, with one pair for the plain track and another for the shield layer.
 * Once the parts are placed, the sends go through the reverb, and a single gain is measured and
 * applied to both versions. Chance comes from seeds fixed in the table, so the notes repeat from
 * run to run.
 */
#include "tools/synth/Music.h"

#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk::synth {
namespace {

constexpr size_t STEP_FRAMES = static_cast<size_t>(SAMPLE_RATE * 60.0 / TEMPO_BPM / 4.0);
constexpr size_t LOOP_STEPS = static_cast<size_t>(LOOP_BARS * STEPS_PER_BAR);
constexpr size_t LOOP_FRAMES = LOOP_STEPS * STEP_FRAMES;
// A level aimed at, not a promise: RenderSong also limits the peak, so a track with sharp peaks
// ends up quieter than this.
constexpr float TARGET_RMS = 0.16f;
// The cast in STEP_FRAMES would otherwise drop a fraction and every step would come out slightly
// short. At 48000 Hz and 120 BPM, for example, a step would be exactly 6000 frames.
static_assert(STEP_FRAMES * 4 * TEMPO_BPM == SAMPLE_RATE * 60.0, "a beat must be a whole number of frames");

using Scale = std::array<int, 7>;
// Semitones above the root for degrees 0 to 6. ScaleNote counts seven degrees to the octave, so a
// scale with another number of notes would not fit.
constexpr Scale MAJOR = {0, 2, 4, 5, 7, 9, 11};
constexpr Scale MINOR = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale DORIAN = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale PHRYGIAN = {0, 1, 3, 5, 7, 8, 10};
constexpr Scale LYDIAN = {0, 2, 4, 6, 7, 9, 11};

// Decides how RenderPart reads a pattern character. Rests and holds are skipped before the role is
// looked at, so '.' and '-' cannot strike a note in any role.
enum class Role {
    /// 'x' full hit, 'o' soft hit.
    Drum,
    /// 'R' root, 'T' third, 'F' fifth, 'S' seventh, 'O' octave; '-' holds, '.' rests.
    Bass,
    /// 'x' strikes the bar's whole chord; '-' holds.
    Chord,
    /// '0'..'3' a chord tone, '4'..'7' the same an octave up; '-' holds.
    Arp,
    /// 'x' the next note of the tune; '-' holds.
    Melody,
};

// The song table fills these fields by position and leaves off trailing ones that keep their
// defaults, so a new field belongs at the end; inserting one earlier would shift the values after
// it.
struct Part {
    Role role;
    Instrument instrument;
    /// Cycles over the loop; one character per sixteenth.
    const char* pattern;
    // Shifts the song's root by 12 semitones each: root 57 with octave -2 gives 33. Drum parts
    // ignore it and use drumMidi.
    int octave = 0;
    float gain = 1.0f;
    float pan = 0.0f;
    /// How much goes to the room.
    float send = 0.1f;
    /// Only in the shielded version.
    bool shieldLayer = false;
    /// Pitch of tuned percussion.
    float drumMidi = 60.0f;
    /// Replaces the pattern in the loop's last bar: a fill that leads back to the top.
    const char* lastBar = nullptr;
};

struct Song {
    const char* name;
    uint64_t seed;
    int rootMidi;
    Scale scale;
    // One chord per bar, given as the zero-based scale degree of its root. In C major, 4 is the
    // chord on G, seven semitones up.
    std::array<int, LOOP_BARS> chords;
    // Makes the fourth chord tone a seventh; otherwise it is the root an octave up.
    bool sevenths;
    /// Delay of the off sixteenths, in sixteenths.
    float swing;
    float roomSize;
    std::vector<Part> parts;
};

// clang-format off
const std::vector<Song>& Songs() {
    // Built on the first call and kept for the whole run, so references into it stay valid. The
    // order is the index RenderSong takes. A part's position feeds its note seeds, so moving a
    // part within a song alters its sound slightly.
    static const std::vector<Song> songs = {
        {"Zapkin Theme", 11, 60, MAJOR, {0, 4, 5, 3, 0, 4, 3, 4}, false, 0.0f, 0.6f, {
            {Role::Drum, Instrument::Kick, "x...x...x...x...", 0, 0.72f, 0.0f, 0.0f, false, 29.0f},
            {Role::Drum, Instrument::Clap, "....x.......x...", 0, 0.5f, 0.1f, 0.15f, false, 60.0f, "....x.......xoxx"},
            {Role::Drum, Instrument::HatClosed, "..x...x...x...x.", 0, 0.45f, 0.3f, 0.05f},
            {Role::Drum, Instrument::Shaker, "o.o.o.o.o.o.o.oo", 0, 0.35f, -0.35f, 0.05f},
            {Role::Bass, Instrument::Bass, "R.RO..R.R.RO.FR.", -2, 0.8f, 0.0f, 0.0f},
            {Role::Chord, Instrument::Pad, "x---------------", 0, 0.55f, 0.0f, 0.3f},
            {Role::Melody, Instrument::Pluck, "x.x.x...x.x-x...x.x.x.x.x---....x.x.x...x.x-x...x-x-x-x-x-------", 1, 0.75f, 0.1f, 0.25f},
            {Role::Arp, Instrument::Bell, "0.2.4.2.1.2.4.2.", 2, 0.5f, -0.3f, 0.4f, true},
            {Role::Chord, Instrument::Pad, "x---------------", 1, 0.35f, 0.25f, 0.5f, true},
        }},
        {"Electro Hip-Hop", 23, 57, MINOR, {0, 5, 2, 6, 0, 5, 2, 6}, true, 0.28f, 0.5f, {
            {Role::Drum, Instrument::Kick, "x.....x...x.....x.....x..xx.....", 0, 0.76f, 0.0f, 0.0f, false, 26.0f},
            {Role::Drum, Instrument::Snare, "....x.......x...", 0, 0.65f, 0.05f, 0.2f, false, 60.0f, "....x.....o.x.xx"},
            {Role::Drum, Instrument::HatClosed, "xoxoxoxoxoxoxoxx", 0, 0.4f, 0.3f, 0.05f},
            {Role::Bass, Instrument::SubBass, "R-----R-..R--F-.", -2, 0.75f, 0.0f, 0.0f},
            {Role::Chord, Instrument::EPiano, "x-----.x-----...", 0, 0.4f, -0.2f, 0.3f},
            {Role::Melody, Instrument::Lead, "x--.x-x.....x-..x-..x-.x--......x--.x-x.....x-..x.x.x.x-x-------", 1, 0.6f, 0.15f, 0.3f},
            {Role::Arp, Instrument::Glass, "4.6.5.7.4.6.5.3.", 1, 0.55f, -0.35f, 0.45f, true},
            {Role::Drum, Instrument::Shaker, "..o...o...o...oo", 0, 0.35f, 0.4f, 0.1f, true},
        }},
        {"Mind the Arrow", 37, 62, MINOR, {0, 0, 5, 6, 0, 0, 3, 4}, false, 0.0f, 0.55f, {
            {Role::Drum, Instrument::Kick, "x..x..x...x..x..", 0, 0.72f, 0.0f, 0.0f, false, 30.0f},
            {Role::Drum, Instrument::Snare, "....x.......x...", 0, 0.6f, 0.0f, 0.2f, false, 60.0f, "....x...o.o.xxxx"},
            {Role::Drum, Instrument::HatClosed, "xoooxoooxoooxooo", 0, 0.4f, -0.3f, 0.05f},
            {Role::Bass, Instrument::Bass, "RRORRORRRRORRFRO", -2, 0.7f, 0.0f, 0.0f},
            {Role::Arp, Instrument::Pluck, "0121012101210121", 0, 0.45f, 0.35f, 0.2f},
            {Role::Chord, Instrument::Pad, "x-------x-------", 0, 0.45f, -0.2f, 0.3f},
            {Role::Melody, Instrument::Lead, "x-------x---x---x-------x-------x-------x---x---x---x---x-------", 1, 0.55f, 0.0f, 0.35f},
        }},
        {"Gelato Flicker", 41, 65, MAJOR, {0, 5, 1, 4, 0, 5, 1, 4}, true, 0.12f, 0.65f, {
            {Role::Drum, Instrument::Kick, "x.......x.x.....", 0, 0.60f, 0.0f, 0.0f, false, 31.0f},
            {Role::Drum, Instrument::Clap, "....o.......o...", 0, 0.45f, 0.0f, 0.2f, false, 60.0f, "....o.......o.oo"},
            {Role::Drum, Instrument::Shaker, "oxoxoxoxoxoxoxox", 0, 0.35f, 0.35f, 0.05f},
            {Role::Bass, Instrument::Bass, "R..F..O.R..T..F.", -2, 0.7f, 0.0f, 0.0f},
            {Role::Chord, Instrument::EPiano, "x-----x-----x---", 0, 0.4f, -0.25f, 0.3f},
            {Role::Melody, Instrument::Bell, "x.x.x.x-x.......x.x.x.x-x-x-....x.x.x.x-x.......x.x.x.x-x-------", 1, 0.7f, 0.15f, 0.35f},
            {Role::Arp, Instrument::Glass, "0.1.2.3.2.1.0.1.", 2, 0.55f, -0.4f, 0.5f, true},
            {Role::Chord, Instrument::Pad, "x---------------", 1, 0.3f, 0.3f, 0.5f, true},
        }},
        {"Factory", 53, 52, PHRYGIAN, {0, 0, 1, 0, 0, 0, 1, 6}, false, 0.0f, 0.45f, {
            {Role::Drum, Instrument::Kick, "x...x...x...x...", 0, 0.76f, 0.0f, 0.0f, false, 28.0f},
            {Role::Drum, Instrument::Metal, "..x...x...x..x.x", 0, 0.6f, 0.3f, 0.3f, false, 76.0f, "..x...x...x.xxxx"},
            {Role::Drum, Instrument::Clap, "....x.......x...", 0, 0.5f, -0.1f, 0.2f},
            {Role::Drum, Instrument::HatClosed, "xoxoxoxoxoxoxoxo", 0, 0.4f, -0.35f, 0.05f},
            {Role::Bass, Instrument::Bass, "R.R.R.R.RORORFR.", -1, 0.7f, 0.0f, 0.0f},
            {Role::Chord, Instrument::Pad, "x---------------", -1, 0.5f, 0.0f, 0.3f},
            {Role::Melody, Instrument::Pluck, "x..x..x.x..x....x..x..x.x-x-....x..x..x.x..x....x..x..x.x-------", 0, 0.55f, 0.25f, 0.25f},
        }},
        {"Enterprise", 67, 55, MAJOR, {3, 4, 2, 5, 3, 4, 0, 0}, false, 0.0f, 0.6f, {
            {Role::Drum, Instrument::Kick, "x...x...x...x...", 0, 0.68f, 0.0f, 0.0f, false, 32.0f},
            {Role::Drum, Instrument::Clap, "....x.......x...", 0, 0.5f, 0.0f, 0.2f, false, 60.0f, "....x.......x.xx"},
            {Role::Drum, Instrument::HatOpen, "..x...x...x...x.", 0, 0.35f, 0.3f, 0.1f},
            {Role::Drum, Instrument::Shaker, "oooooooooooooooo", 0, 0.3f, -0.3f, 0.05f},
            {Role::Bass, Instrument::Bass, "R.OR.OR.R.OR.OR.", -1, 0.65f, 0.0f, 0.0f},
            {Role::Chord, Instrument::EPiano, "x-..x-..x-..x-..", 0, 0.35f, -0.2f, 0.3f},
            {Role::Melody, Instrument::Pluck, "x---x-x-x---x-..x-x-x-x-x-------x---x-x-x---x-..x-x-x-x-x-------", 1, 0.7f, 0.15f, 0.3f},
        }},
        {"The Beginning", 79, 63, LYDIAN, {0, 0, 4, 4, 5, 5, 3, 4}, true, 0.0f, 0.85f, {
            {Role::Drum, Instrument::Kick, "o.......................o.......", 0, 0.48f, 0.0f, 0.1f, false, 27.0f},
            {Role::Drum, Instrument::Shaker, "..o...o...o...o.", 0, 0.3f, 0.3f, 0.2f},
            {Role::Bass, Instrument::SubBass, "R---------------", -2, 0.6f, 0.0f, 0.0f},
            {Role::Chord, Instrument::Pad, "x---------------", 0, 0.6f, 0.0f, 0.5f},
            {Role::Melody, Instrument::Bell, "x-----x-x-------x-------x-------x-----x-x-------x---------------", 1, 0.6f, 0.1f, 0.5f},
            {Role::Arp, Instrument::Glass, "0...1...2...3...", 1, 0.5f, -0.35f, 0.6f},
        }},
        {"Collaboration", 97, 58, DORIAN, {0, 3, 0, 3, 0, 3, 4, 4}, true, 0.2f, 0.5f, {
            {Role::Drum, Instrument::Kick, "x..x..x...x.x...", 0, 0.72f, 0.0f, 0.0f, false, 33.0f},
            {Role::Drum, Instrument::Snare, "....x.......x..o", 0, 0.6f, 0.05f, 0.2f, false, 60.0f, "....x.......xoxx"},
            {Role::Drum, Instrument::HatClosed, "xoxoxoxoxoxoxoxo", 0, 0.4f, 0.3f, 0.05f},
            {Role::Bass, Instrument::Bass, "R.RO.R.FR..RO.TF", -2, 0.75f, 0.0f, 0.0f},
            {Role::Chord, Instrument::EPiano, "..x-..x-..x-..x-", 0, 0.4f, -0.25f, 0.25f},
            {Role::Melody, Instrument::Lead, "x-x.x-..x.x.x-..x-x.x-..x---....x-x.x-..x.x.x-..x.x.x.x.x-------", 1, 0.55f, 0.15f, 0.3f},
        }},
    };
    return songs;
}
// clang-format on

int ScaleNote(const Scale& scale, int degree) {
    // Rounds down for negative degrees too, which keeps the index below within 0 to 6. Degree 9 in
    // major is octave 1, entry 2, so 16 semitones; degree -1 is octave -1, entry 6, so -12 + 11 =
    // -1.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return 12 * octave + scale[static_cast<size_t>(degree - 7 * octave)];
}

std::array<int, 4> ChordDegrees(const Song& song, int bar) {
    const int d = song.chords[static_cast<size_t>(bar) % LOOP_BARS];
    // Stacks every other scale degree on the root. For d = 4 this gives 4, 6, 8 and then 10 with
    // sevenths or 11 without; degrees past 6 are left for ScaleNote to carry into the next octave.
    return {d, d + 2, d + 4, song.sevenths ? d + 6 : d + 7};
}

uint64_t Mix64(uint64_t x) {
    // Scatters neighbouring inputs over the whole 64-bit range. Without it the seeds of successive
    // steps would differ by one, and the velocity taken from them would climb as a ramp instead of
    // varying. Each operation is reversible, so different inputs never share a result.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

/// Steps a note lasts: its own plus the holds after it.
size_t HeldSteps(const std::string& pattern, size_t step) {
    // Looks past the end to the start of the pattern, so a hold there lengthens the loop's last
    // note. In "x-----.x-----..." the note at step 0 lasts 6 steps. The cap ends the count when
    // nothing but holds follows.
    size_t held = 1;
    while (held < LOOP_STEPS && pattern[(step + held) % pattern.size()] == '-') ++held;
    return held;
}

/// The tune of a melody part: a walk over the scale that lands on chord tones on the beats. The
/// second half of the loop replays the first half's contour and ends on the root.
std::vector<int> MelodyDegrees(const Song& song, const std::string& pattern) {
    std::vector<size_t> onsets;
    for (size_t step = 0; step < LOOP_STEPS; ++step)
        if (pattern[step % pattern.size()] == 'x') onsets.push_back(step);
    std::vector<int> degrees(onsets.size(), 0);
    const size_t half = LOOP_STEPS / 2;
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes start from the same seed and the same degree, which is what makes the second
        // half repeat the first half's random moves. The results may still differ where the chords
        // do, since beats snap to the chord of their own bar.
        Noise noise(song.seed * 7 + 3);
        int degree = 4;
        for (size_t i = 0; i < onsets.size(); ++i) {
            const size_t step = onsets[i];
            if ((step >= half) != (pass == 1)) continue;
            const float r = noise.Next();
            degree += r < -0.5f ? -2 : r < 0.0f ? -1 : r < 0.5f ? 1 : 2;
            degree = std::clamp(degree, 0, 9);
            // Only onsets on a beat are pulled to the nearest chord tone; those between move
            // freely along the scale. On a tie the tone tried first wins: with chord 4 and no
            // seventh, degree 5 lies between 4 and 6 and becomes 4.
            if (step % 4 == 0) {
                int best = degree, bestDistance = 99;
                for (int tone : ChordDegrees(song, static_cast<int>(step / STEPS_PER_BAR)))
                    for (int octave = -7; octave <= 7; octave += 7) {
                        const int candidate = tone + octave;
                        // Allows one degree more than the walk's own clamp, so a beat may land on
                        // 10; the next move is clamped back to 9 at most.
                        if (candidate < 0 || candidate > 10) continue;
                        if (std::abs(candidate - degree) < bestDistance) {
                            bestDistance = std::abs(candidate - degree);
                            best = candidate;
                        }
                    }
                degree = best;
            }
            degrees[i] = degree;
        }
    }
    // The closing note ignores its chord and takes the nearer root: 5 goes up to 7, 3 goes down to
    // 0.
    if (!degrees.empty()) degrees.back() = degrees.back() >= 4 ? 7 : 0;
    return degrees;
}

// Both buffers are one loop long and made to wrap, because a release or a swung last step can run
// past the loop's end and has to continue at its start.
struct Buses {
    StereoBuffer dry{LOOP_FRAMES, true};
    StereoBuffer send{LOOP_FRAMES, true};
};

/// The part's pattern written out over the whole loop, its fill in the last bar.
std::string LoopPattern(const Part& part) {
    const std::string pattern = part.pattern;
    std::string loop(LOOP_STEPS, '.');
    for (size_t step = 0; step < LOOP_STEPS; ++step) loop[step] = pattern[step % pattern.size()];
    if (part.lastBar) {
        const std::string fill = part.lastBar;
        // A fill shorter than a bar leaves the regular pattern in the remaining steps, and a
        // longer one is cut off.
        for (size_t i = 0; i < STEPS_PER_BAR && i < fill.size(); ++i) loop[LOOP_STEPS - STEPS_PER_BAR + i] = fill[i];
    }
    return loop;
}

void RenderPart(const Song& song, const Part& part, size_t partIndex, Buses& buses) {
    const std::string pattern = LoopPattern(part);
    const int base = song.rootMidi + 12 * part.octave;
    // Uses the written-out pattern, fill included, so the degrees match one for one the 'x' steps
    // met in the loop below.
    const std::vector<int> melody = part.role == Role::Melody ? MelodyDegrees(song, pattern) : std::vector<int>{};
    size_t melodyIndex = 0;
    // Longer than any note with its release.
    StereoBuffer scratch(static_cast<size_t>(SAMPLE_RATE * 4));
    const float stepSec = static_cast<float>(STEP_FRAMES) / SAMPLE_RATE;
    // Plays one note of this part. It relies on scratch being silent on entry and leaves it silent
    // again.
    auto place = [&](float midi, size_t step, float velocity, float pan) {
        Note note;
        note.instrument = part.instrument;
        const float swing = (step % 2 == 1) ? song.swing : 0.0f;
        note.startFrame = step * STEP_FRAMES + static_cast<size_t>(swing * STEP_FRAMES);
        // Stops the gate a little before the next step, so repeated notes stay distinct: a note
        // held for 6 steps sounds for 5.52.
        note.gateSec = static_cast<float>(HeldSteps(pattern, step)) * stepSec * 0.92f;
        note.midi = midi;
        // Song, part and step each enter the seed, so hits differ from one another. The tones of
        // one chord share a step and therefore a seed, and so get the same unevenness.
        note.seed = Mix64(song.seed * 1000003 + partIndex * 7919 + step);
        // A slight, repeatable unevenness, as a player would have.
        note.velocity = velocity * part.gain * (0.94f + 0.06f * static_cast<float>(note.seed % 1000) / 1000.0f);
        note.pan = pan;
        // Rendered once and laid into both buses, the room's share scaled down.
        const size_t start = note.startFrame;
        note.startFrame = 0;
        // The span can be longer than the scratch buffer, so it is capped before the copy reads
        // from it.
        const size_t frames = std::min(RenderNote(scratch, note), scratch.frames());
        for (size_t i = 0; i < frames; ++i) {
            buses.dry.Add(start + i, scratch.left[i], scratch.right[i]);
            if (part.send > 0) buses.send.Add(start + i, scratch.left[i] * part.send, scratch.right[i] * part.send);
            // RenderNote adds to what is there, so a frame left uncleared would sound again in the
            // next note.
            scratch.left[i] = scratch.right[i] = 0.0f;
        }
    };
    for (size_t step = 0; step < LOOP_STEPS; ++step) {
        const char c = pattern[step % pattern.size()];
        if (c == '.' || c == '-') continue;
        const auto chord = ChordDegrees(song, static_cast<int>(step / STEPS_PER_BAR));
        switch (part.role) {
            case Role::Drum: place(part.drumMidi, step, c == 'o' ? 0.55f : 1.0f, part.pan); break;
            case Role::Bass: {
                int degree = chord[0];
                if (c == 'T') degree = chord[1];
                if (c == 'F') degree = chord[2];
                // Counted from the root instead of taken from chord[3], which is the octave in
                // songs without sevenths.
                if (c == 'S') degree = chord[0] + 6;
                if (c == 'O') degree = chord[0] + 7;
                place(static_cast<float>(base + ScaleNote(song.scale, degree)), step, 1.0f, part.pan);
                break;
            }
            case Role::Chord:
                for (size_t i = 0; i < chord.size(); ++i) {
                    // Fans the four tones from left to right, at -0.375, -0.125, 0.125 and 0.375
                    // around the part's pan.
                    const float spread = (static_cast<float>(i) - 1.5f) * 0.25f;
                    place(static_cast<float>(base + ScaleNote(song.scale, chord[i])), step, 0.7f,
                          std::clamp(part.pan + spread, -1.0f, 1.0f));
                }
                break;
            case Role::Arp: {
                const int index = c - '0';
                if (index < 0 || index > 7) break;
                // Seven degrees make an octave: '6' is the chord's fifth plus 7, so over a minor
                // chord on degree 0 it is degree 11, or 19 semitones.
                const int degree = chord[static_cast<size_t>(index % 4)] + (index >= 4 ? 7 : 0);
                place(static_cast<float>(base + ScaleNote(song.scale, degree)), step, 1.0f, part.pan);
                break;
            }
            case Role::Melody:
                if (melodyIndex < melody.size())
                    place(static_cast<float>(base + ScaleNote(song.scale, melody[melodyIndex++])), step, 1.0f, part.pan);
                break;
        }
    }
}

/// The room over a looping send: the first lap only fills the reverb, so the second is the
/// steady state the loop has on every repeat.
StereoBuffer Room(const StereoBuffer& send, float roomSize) {
    // One reverb serves both laps and must not be recreated between them, as the tail it holds
    // after the first is what the second needs.
    Reverb reverb(roomSize, 0.5f, 23);
    StereoBuffer wet(send.frames(), true);
    for (int lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < send.frames(); ++i) {
            const float l = reverb.Process(send.left[i], 0);
            const float r = reverb.Process(send.right[i], 1);
            if (lap == 1) {
                wet.left[i] = l;
                wet.right[i] = r;
            }
        }
    return wet;
}

}  // namespace

// Names come in table order, so a name's position is the index to pass to RenderSong.
std::vector<std::string> SongNames() {
    std::vector<std::string> names;
    for (const Song& song : Songs()) names.emplace_back(song.name);
    return names;
}

RenderedSong RenderSong(size_t index) {
    // An index outside the table throws std::out_of_range.
    const Song& song = Songs().at(index);
    Buses plain, shield;
    bool hasShield = false;
    for (size_t i = 0; i < song.parts.size(); ++i) {
        const Part& part = song.parts[i];
        hasShield = hasShield || part.shieldLayer;
        RenderPart(song, part, i, part.shieldLayer ? shield : plain);
    }
    // The shielded buffer stays at zero frames when no part belongs to the shield layer.
    RenderedSong out{song.name, StereoBuffer(0), StereoBuffer(0)};
    out.plain = plain.dry;
    out.plain.Mix(Room(plain.send, song.roomSize), 1.0f);
    if (hasShield) {
        // The room is linear, so plain + layer is exactly the plain track with the layer on top:
        // switching between the two at the same time is seamless.
        out.shielded = out.plain;
        out.shielded.Mix(shield.dry, 1.0f);
        // The sum only matches a single shared room because both sends use the same room size and
        // settings.
        out.shielded.Mix(Room(shield.send, song.roomSize), 1.0f);
    }
    // Every track at about the same loudness, without clipping; the shielded version sets the
    // gain for both so a switch between them does not jump in level.
    const StereoBuffer& loudest = hasShield ? out.shielded : out.plain;
    const float peak = loudest.Peak();
    const float rms = loudest.Rms();
    // The stricter limit wins. With RMS 0.1 and peak 0.8 the loudness asks for 1.6, but the peak
    // allows only about 1.11. A silent track keeps gain 1, which avoids dividing by zero.
    const float gain = peak > 0 && rms > 0 ? std::min(TARGET_RMS / rms, 0.89f / peak) : 1.0f;
    out.plain.Scale(gain);
    out.shielded.Scale(gain);
    // The copies took the wrap setting over from the buses; the finished clips are handed out
    // without it.
    out.plain.wrap = out.shielded.wrap = false;
    return out;
}

}  // namespace zk::synth
