/*
 * Checks the audio decoders against files built in memory. Wav assembles a file from chosen header
 * fields and raw bytes, which lets the tests state layouts and faults that EncodeWav would not
 * produce, while EncodeOggTone supplies the Vorbis input. Decoding returns samples as 16-bit PCM,
 * or no value and a reason in the error string. The last test damages valid files at random and
 * holds the decoder to that same contract.
 */
#include "platform/audio/AudioDecoder.h"
#include "tests/platform/audio/OggEncode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace zk::testing {
namespace {

// Appends the lowest `bytes` bytes of `v`, low byte first as RIFF stores its numbers: 0x1234 in
// two bytes becomes 34 12.
void Put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

/// A WAV file with the given format fields and raw sample bytes; `extraChunk` goes before "data".
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                const std::string& extraChunk = {}) {
    std::string fmt;
    Put(fmt, format, 2);
    Put(fmt, channels, 2);
    Put(fmt, rate, 4);
    Put(fmt, rate * channels * bits / 8, 4);
    Put(fmt, static_cast<uint32_t>(channels * bits / 8), 2);
    Put(fmt, bits, 2);
    std::string body = "WAVEfmt ";
    Put(body, static_cast<uint32_t>(fmt.size()), 4);
    // The extra chunk is inserted as it stands, so the caller must give it an id, a size and any
    // padding.
    body += fmt + extraChunk + "data";
    Put(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts everything after itself, including "WAVE", but not the eight bytes of
    // "RIFF" and the size field.
    Put(out, static_cast<uint32_t>(body.size()), 4);
    return out + body;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v & 0xFF));
    return out;
}

std::string FloatBytes(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) {
        uint32_t bits;
        // Copies the bit pattern rather than converting the value, so Put can write the IEEE bytes
        // in file order.
        std::memcpy(&bits, &f, 4);
        Put(out, bits, 4);
    }
    return out;
}

// One sample layout and the 16-bit values it must decode to. In `format`, 1 is integer PCM and 3
// is IEEE float.
struct FormatCase {
    const char* name;
    uint16_t format;
    uint16_t channels;
    uint16_t bits;
    std::string data;
    std::vector<int16_t> expected;
};

TEST(AudioDecoder, ReadsEveryIntegerAndFloatLayoutAs16Bit) {
    // Unsigned 8-bit samples are centred on 0x80, so 0xFF becomes 127 × 256. Wider integers keep
    // their top 16 bits: 55 34 12 is 0x123455 and gives 0x1234. Floats are clamped to ±1 and
    // scaled by 32767, so 0.5 gives 16383.5, rounded to 16384, and -2 gives -32767.
    const std::vector<FormatCase> cases = {
        {"8-bit unsigned mono", 1, 1, 8, Bytes({0x80, 0xFF, 0x00}), {0, 127 << 8, -32768}},
        {"16-bit stereo", 1, 2, 16, Bytes({0x01, 0x00, 0xFF, 0xFF}), {1, -1}},
        {"24-bit keeps the top 16 bits", 1, 1, 24, Bytes({0x55, 0x34, 0x12, 0x00, 0x00, 0x80}), {0x1234, -32768}},
        {"32-bit integer", 1, 1, 32, Bytes({0, 0, 0xFF, 0x7F}), {32767}},
        {"32-bit float clamps", 3, 1, 32, FloatBytes({0.5f, -2.0f}), {16384, -32767}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto pcm = DecodeWav(Wav(c.format, c.channels, 22050, c.bits, c.data), error);
        ASSERT_TRUE(pcm.has_value()) << c.name << ": " << error;
        EXPECT_EQ(pcm->channels, c.channels) << c.name;
        EXPECT_EQ(pcm->sampleRate, 22050) << c.name;
        EXPECT_EQ(pcm->samples, c.expected) << c.name;
    }
}

TEST(AudioDecoder, EncodedWavReadsBackUnchanged) {
    // Three stereo frames that include both ends of the 16-bit range, where a scaling or clamping
    // slip would show.
    PcmData pcm{2, 44100, {0, 1, -1, 32767, -32768, 1234}};
    std::string error;
    const auto back = DecodeWav(EncodeWav(pcm), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->sampleRate, 44100);
    EXPECT_EQ(back->samples, pcm.samples);
}

TEST(AudioDecoder, SkipsUnknownChunksWithOddSizes) {
    std::string list = "LIST";
    // The size says 3 and leaves out the padding byte. A reader that skipped only three bytes
    // would look for the next chunk one byte early and miss "data".
    Put(list, 3, 4);
    list += "abc";
    list += '\0';  // RIFF pads odd chunks to an even size
    std::string error;
    const auto pcm = DecodeWav(Wav(1, 1, 8000, 16, Bytes({0x10, 0x00}), list), error);
    ASSERT_TRUE(pcm.has_value()) << error;
    EXPECT_EQ(pcm->samples, std::vector<int16_t>{16});
}

TEST(AudioDecoder, FileCutShortKeepsTheWholeFramesThatArrived) {
    std::string file = Wav(1, 2, 8000, 16, Bytes({1, 0, 2, 0, 3, 0, 4, 0}));
    // Eight data bytes are two stereo frames. Losing three leaves five, which is one whole frame
    // of four bytes, although the header still claims eight.
    file.resize(file.size() - 3);
    std::string error;
    const auto pcm = DecodeWav(file, error);
    ASSERT_TRUE(pcm.has_value()) << error;
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{1, 2}));
}

TEST(AudioDecoder, RejectsDamagedOrUnsupportedFilesWithAReason) {
    std::string noData = Wav(1, 1, 8000, 16, "");
    // Cuts off the empty data chunk's id and size, so the file ends right after the format chunk.
    noData.resize(noData.size() - 8);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not RIFF", "RIFX0000WAVE"},
        {"header only", Wav(1, 1, 8000, 16, "").substr(0, 12)},
        {"no data chunk", noData},
        {"ADPCM", Wav(2, 1, 8000, 4, Bytes({0, 0}))},
        {"three channels", Wav(1, 3, 8000, 16, Bytes({0, 0, 0, 0, 0, 0}))},
        {"absurd rate", Wav(1, 1, 10, 16, Bytes({0, 0}))},
        {"12-bit", Wav(1, 1, 8000, 12, Bytes({0, 0}))},
    };
    for (const auto& [name, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(DecodeAudio(bytes, error).has_value()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(AudioDecoder, OggVorbisDecodesToItsExactLength) {
    const std::string ogg = EncodeOggTone(440.0f, 24000, 48000, 2);
    std::string error;
    const auto pcm = DecodeAudio(ogg, error);
    ASSERT_TRUE(pcm.has_value()) << error;
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->sampleRate, 48000);
    EXPECT_EQ(pcm->frames(), 24000u);
    // One rising crossing per cycle on the left channel: 440 Hz over half a second is 220, with a
    // little room for the lossy codec and the ends.
    int crossings = 0;
    for (size_t i = 1; i < pcm->frames(); ++i)
        if (pcm->samples[(i - 1) * 2] < 0 && pcm->samples[i * 2] >= 0) ++crossings;
    EXPECT_NEAR(crossings, 220, 3);
}

TEST(AudioDecoder, DamagedOggIsRefusedOrKeepsWhatDecoded) {
    const std::string ogg = EncodeOggTone(440.0f, 4 * 48000, 48000, 1);
    std::string error;
    // Forty bytes end inside the first header page, so there is nothing to decode.
    EXPECT_FALSE(DecodeAudio(ogg.substr(0, 40), error).has_value());
    EXPECT_FALSE(error.empty());

    // Cut in the middle of the audio, past the headers: the first part still plays.
    const std::string damaged = ogg.substr(0, ogg.size() * 2 / 3);
    // Clears the reason left by the refusal above, so a failure message below can show only this
    // decode's own.
    error.clear();
    const auto partial = DecodeAudio(damaged, error);
    ASSERT_TRUE(partial.has_value()) << error;
    // The bounds are loose because bytes do not map evenly to time: more than one second must
    // survive, but not all four.
    EXPECT_GT(partial->frames(), 48000u);
    EXPECT_LT(partial->frames(), 4u * 48000u);
}

// Damaged downloads and half-written files: whatever the bytes, the decoder answers with samples or a reason.
TEST(AudioDecoder, SurvivesRandomDamageToValidFiles) {
    // A fixed seed gives the same random numbers on each run.
    std::mt19937 random(12345);
    const std::vector<std::pair<std::string, int>> originals = {
        {EncodeWav(PcmData{2, 22050, std::vector<int16_t>(400, 1000)}), 3000},
        {Wav(3, 1, 8000, 32, FloatBytes({0.1f, 0.2f, -0.3f})), 2000},
        {EncodeOggTone(330.0f, 4000, 22050, 2), 300},
    };
    for (const auto& [original, rounds] : originals) {
        int decoded = 0, refused = 0;
        for (int round = 0; round < rounds; ++round) {
            std::string bytes = original;
            // Between one and eight edits per round, each overwriting a byte, cutting the tail or
            // inserting up to sixteen copies of one byte.
            const int damage = 1 + static_cast<int>(random() % 8);
            for (int d = 0; d < damage; ++d) {
                const size_t at = random() % bytes.size();
                switch (random() % 3) {
                    case 0: bytes[at] = static_cast<char>(random() & 0xFF); break;
                    case 1: bytes.resize(at); break;
                    case 2: bytes.insert(at, 1 + random() % 16, static_cast<char>(random() & 0xFF)); break;
                }
                // A cut at position 0 empties the string, and the next edit would then take a
                // remainder by zero.
                if (bytes.empty()) bytes = "R";
            }
            std::string error;
            const auto pcm = DecodeAudio(bytes, error);
            if (!pcm) {
                ++refused;
                EXPECT_FALSE(error.empty());
                continue;
            }
            ++decoded;
            EXPECT_TRUE(pcm->channels == 1 || pcm->channels == 2);
            // Even damaged input must yield whole frames, with no channel left short at the end.
            EXPECT_EQ(pcm->samples.size() % static_cast<size_t>(pcm->channels), 0u);
        }
        // Both outcomes were reached, so the damage went where it matters.
        EXPECT_GT(decoded, 0);
        EXPECT_GT(refused, 0);
    }
}

}  // namespace
}  // namespace zk::testing
