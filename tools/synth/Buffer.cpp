/*
 * Level operations on stereo sample buffers, and the step that turns a finished buffer into a WAV
 * file. WriteWav builds the whole file in memory, converting each float through ToPcm and PutLe,
 * and only then touches the disk, writing a temporary file that is renamed over the target.
 */
#include "tools/synth/Buffer.h"

#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace zk::synth {
namespace {

// Appends the low bytes of v, least significant first, as WAV requires: 0x1234 in 2 bytes becomes
// 34 12.
void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

// The clamp comes first because a louder sample would not fit 16 bits. Scaling by 32767 keeps both
// signs symmetric, so -1 gives -32767.
int16_t ToPcm(float x) { return static_cast<int16_t>(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

void StereoBuffer::Mix(const StereoBuffer& other, float gain) {
    // Frames beyond the shorter buffer are dropped; unlike Add, this never wraps.
    const size_t n = std::min(frames(), other.frames());
    for (size_t i = 0; i < n; ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

void StereoBuffer::Scale(float gain) {
    for (auto& s : left) s *= gain;
    for (auto& s : right) s *= gain;
}

float StereoBuffer::Peak() const {
    float peak = 0.0f;
    for (size_t i = 0; i < frames(); ++i) peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    return peak;
}

float StereoBuffer::Rms() const {
    // An empty buffer would otherwise divide zero by zero.
    if (left.empty()) return 0.0f;
    double sum = 0;
    // Summing in double keeps small squares from being lost against a large total in long clips.
    for (size_t i = 0; i < frames(); ++i) sum += static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i];
    return static_cast<float>(std::sqrt(sum / (2.0 * static_cast<double>(frames()))));
}

bool WriteWav(const std::string& path, const StereoBuffer& buffer) {
    const auto dataBytes = static_cast<uint32_t>(buffer.frames() * 4);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size leaves out the first 8 bytes of the file: 44 of header less 8 is 36.
    PutLe(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, SAMPLE_RATE, 4);
    PutLe(out, SAMPLE_RATE * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    PutLe(out, dataBytes, 4);
    for (size_t i = 0; i < buffer.frames(); ++i) {
        PutLe(out, static_cast<uint16_t>(ToPcm(buffer.left[i])), 2);
        PutLe(out, static_cast<uint16_t>(ToPcm(buffer.right[i])), 2);
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is not reported, since a missing directory makes fopen fail just below. A bare
    // file name has no parent, and still works.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::string temp = path + ".part";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "zapkin_synth: cannot write %s\n", temp.c_str());
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing flushes buffered data, so a full disk may show only here. It runs even after a short
    // write, which releases the handle before the file is removed.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "zapkin_synth: writing %s failed\n", temp.c_str());
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        std::fprintf(stderr, "zapkin_synth: cannot move %s into place: %s\n", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace zk::synth
