/*
 * Turns WAV or Ogg Vorbis bytes held in memory into interleaved 16-bit samples, and writes such
 * samples out as WAV. DecodeAudio picks the decoder from the first four bytes. A decoder that can
 * deliver nothing returns nullopt and sets the error, while a damaged Ogg stream may return
 * samples and set it too. Vorbisfile reads through the Mem callbacks, which move a cursor over the
 * caller's bytes, so those must stay alive during the decode.
 */
#include "platform/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace zk {
namespace {

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// Builds the value byte by byte, whatever the machine's byte order: 0x34 0x12 gives 0x1234. The
// cast to uint8_t stops a signed char from spreading its sign bits. `bytes` is at most 4, and the
// caller checks that they exist.
uint32_t ReadLe(const char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

// Full scale maps to 32767 and -32767, so -32768 is not produced. Louder input is clamped, since
// it would not fit the result.
int16_t FloatToPcm16(float f) {
    const float clamped = std::clamp(f, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lrint(clamped * 32767.0f));
}

struct WavFormat {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

// Wider integer samples keep their top 16 bits: the low bytes come first, so 24-bit skips one and
// 32-bit skips two. 8-bit WAV is unsigned around 128, so 128 becomes 0, 255 becomes 32512 and 0
// becomes -32768.
int16_t ConvertSample(const char* p, const WavFormat& fmt) {
    switch (fmt.bitsPerSample) {
        case 8: return static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(*p)) - 128) << 8);
        case 16: return static_cast<int16_t>(ReadLe(p, 2));
        case 24: return static_cast<int16_t>(ReadLe(p + 1, 2));
        case 32:
            if (fmt.format == WAVE_FORMAT_FLOAT) {
                const uint32_t bits = ReadLe(p, 4);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return FloatToPcm16(f);
            }
            return static_cast<int16_t>(ReadLe(p + 2, 2));
        default: return 0;
    }
}

struct MemoryStream {
    std::string_view bytes;
    size_t pos = 0;
};

size_t MemRead(void* dst, size_t size, size_t count, void* src) {
    auto* s = static_cast<MemoryStream*>(src);
    const size_t want = size * count;
    // pos never passes the end, because MemSeek refuses such targets, so the subtraction cannot
    // wrap.
    const size_t got = std::min(want, s->bytes.size() - s->pos);
    std::memcpy(dst, s->bytes.data() + s->pos, got);
    s->pos += got;
    // Counts whole items, as fread does; 0 tells vorbisfile that the data has ended.
    return size ? got / size : 0;
}

int MemSeek(void* src, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(src);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->bytes.size());
    const ogg_int64_t target = base + offset;
    // The end itself is a valid target, which vorbisfile needs to find the stream's length. A
    // refused seek leaves pos where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<MemoryStream*>(src)->pos); }

void PutLe(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<PcmData> DecodeWav(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    WavFormat fmt;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(pos, 4);
        const size_t size = ReadLe(bytes.data() + pos + 4, 4);
        const size_t body = pos + 8;
        // The declared size may run past the end of the file, so reads are limited to the bytes
        // present.
        const size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            const char* p = bytes.data() + body;
            fmt.format = static_cast<uint16_t>(ReadLe(p, 2));
            fmt.channels = static_cast<uint16_t>(ReadLe(p + 2, 2));
            fmt.sampleRate = ReadLe(p + 4, 4);
            fmt.bitsPerSample = static_cast<uint16_t>(ReadLe(p + 14, 2));
            // The extensible layout keeps the real format code in the first two bytes of its
            // sub-format field, 24 bytes into the chunk.
            if (fmt.format == WAVE_FORMAT_EXTENSIBLE && available >= 26) fmt.format = static_cast<uint16_t>(ReadLe(p + 24, 2));
            haveFormat = true;
        } else if (id == "data") {
            // A file cut short keeps the samples that arrived.
            data = bytes.substr(body, available);
            haveData = true;
        }
        // Chunks are padded to an even length: one of 5 bytes at 12 has its body at 20, and the
        // next starts at 26. A chunk cut short puts pos past the end and so ends the loop.
        pos = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return std::nullopt;
    }
    const bool integer = fmt.format == WAVE_FORMAT_PCM &&
                         (fmt.bitsPerSample == 8 || fmt.bitsPerSample == 16 || fmt.bitsPerSample == 24 || fmt.bitsPerSample == 32);
    const bool floating = fmt.format == WAVE_FORMAT_FLOAT && fmt.bitsPerSample == 32;
    if (!integer && !floating) {
        error = "unsupported sample format " + std::to_string(fmt.format) + " with " + std::to_string(fmt.bitsPerSample) + " bits";
        return std::nullopt;
    }
    // Besides bounding the layout, this keeps the frame size below from being zero.
    if (fmt.channels < 1 || fmt.channels > 2 || fmt.sampleRate < 1000 || fmt.sampleRate > 384000) {
        error = "unsupported layout: " + std::to_string(fmt.channels) + " channels at " + std::to_string(fmt.sampleRate) + " Hz";
        return std::nullopt;
    }
    const size_t bytesPerSample = fmt.bitsPerSample / 8u;
    const size_t frameBytes = bytesPerSample * fmt.channels;
    // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo make 2 frames. An
    // empty data chunk succeeds with no samples, whereas DecodeOgg treats that as an error.
    const size_t frames = data.size() / frameBytes;
    PcmData pcm;
    pcm.channels = fmt.channels;
    pcm.sampleRate = static_cast<int>(fmt.sampleRate);
    pcm.samples.resize(frames * fmt.channels);
    if (fmt.format == WAVE_FORMAT_PCM && fmt.bitsPerSample == 16 && std::endian::native == std::endian::little) {
        // The common case (every clip the game ships) is already our layout: one copy.
        if (!pcm.samples.empty()) std::memcpy(pcm.samples.data(), data.data(), pcm.samples.size() * sizeof(int16_t));
        return pcm;
    }
    for (size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = ConvertSample(data.data() + i * bytesPerSample, fmt);
    return pcm;
}

std::optional<PcmData> DecodeOgg(std::string_view bytes, std::string& error) {
    MemoryStream stream{bytes};
    OggVorbis_File vf;
    // The close callback is null because the stream is a local view that owns nothing.
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    // Once the open has succeeded, every way out must call ov_clear, or the decoder's memory
    // leaks.
    if (!info || info->channels < 1 || info->channels > 2) {
        error = "unsupported channel count";
        ov_clear(&vf);
        return std::nullopt;
    }
    PcmData pcm;
    pcm.channels = info->channels;
    pcm.sampleRate = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0) pcm.samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(pcm.channels));
    char chunk[16384];
    int section = 0;
    for (;;) {
        // Asks for little-endian, two-byte, signed samples. The result is a byte count, often less
        // than the chunk holds, so the loop appends what came until it gets 0.
        const long got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section);
        if (got == 0) break;
        // A hole is a gap in the data after which decoding can go on; other negative results end
        // the loop.
        if (got == OV_HOLE) continue;
        if (got < 0) {
            // A damaged tail: keep what decoded so far.
            error = "stream damaged after " + std::to_string(pcm.frames()) + " frames";
            break;
        }
        const size_t count = static_cast<size_t>(got) / 2;
        const size_t base = pcm.samples.size();
        pcm.samples.resize(base + count);
        std::memcpy(pcm.samples.data() + base, chunk, count * 2);
    }
    ov_clear(&vf);
    if (pcm.samples.empty()) {
        if (error.empty()) error = "no samples";
        return std::nullopt;
    }
    pcm.samples.resize(pcm.frames() * static_cast<size_t>(pcm.channels));
    return pcm;
}

std::optional<PcmData> DecodeAudio(std::string_view bytes, std::string& error) {
    // substr shortens to what is there, so input under four bytes matches neither tag and ends in
    // the error below.
    if (bytes.substr(0, 4) == "RIFF") return DecodeWav(bytes, error);
    if (bytes.substr(0, 4) == "OggS") return DecodeOgg(bytes, error);
    error = "neither WAV nor Ogg Vorbis";
    return std::nullopt;
}

// The header takes 44 bytes, and the RIFF size leaves out its own first 8, hence 36 plus the data.
// 100 stereo frames give 400 data bytes, a RIFF size of 436 and 444 bytes in all.
std::string EncodeWav(const PcmData& pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, WAVE_FORMAT_PCM, 2);
    PutLe(out, static_cast<uint32_t>(pcm.channels), 2);
    PutLe(out, static_cast<uint32_t>(pcm.sampleRate), 4);
    PutLe(out, static_cast<uint32_t>(pcm.sampleRate * pcm.channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(pcm.channels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (int16_t s : pcm.samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace zk
