#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// Decoded sound: interleaved signed 16-bit samples.
struct PcmData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

/// RIFF WAVE with 8, 16, 24 or 32-bit integer or 32-bit float samples, mono or stereo.
std::optional<PcmData> DecodeWav(std::string_view bytes, std::string& error);
/// Ogg Vorbis, mono or stereo.
std::optional<PcmData> DecodeOgg(std::string_view bytes, std::string& error);
/// Picks the decoder by the file's signature.
std::optional<PcmData> DecodeAudio(std::string_view bytes, std::string& error);

/// A 16-bit PCM WAV file of `pcm`.
std::string EncodeWav(const PcmData& pcm);

}  // namespace zk
