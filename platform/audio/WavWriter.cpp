/*
 * Writes a header with a zero length, appends raw samples behind it, and rewrites the header once
 * the length is known. Open must succeed before Write does anything; Close also runs on reopening
 * and destruction. A null file_ means closed, and failed_ drops later samples until the next Open.
 */
#include "platform/audio/WavWriter.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace zk {
namespace {

// Stores the lowest byte first on any host and advances the caller's pointer: 44100 in 4 bytes
// becomes 44 AC 00 00.
void PutLe(unsigned char*& p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) *p++ = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int channels, int sampleRate) {
    Close();
    const int fd = OpenOutputFile(path);
    file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file_) {
        // When fdopen fails the descriptor still belongs to this code; after success fclose
        // releases it.
        if (fd >= 0) ::close(fd);
        Log::Error("Cannot write the audio capture {}", path);
        RunReport::Add("outputErrors", 1);
        return false;
    }
    path_ = path;
    channels_ = channels;
    sampleRate_ = sampleRate;
    frames_ = 0;
    failed_ = false;
    // Reserves the 44 bytes that Close overwrites in place, so samples must come after it.
    WriteHeader(0);
    return true;
}

void WavWriter::Write(const int16_t* samples, size_t frames) {
    if (!file_ || failed_) return;
    const size_t count = frames * static_cast<size_t>(channels_);
    // A short write ends the recording with one report, and its batch is left out of frames_.
    if (std::fwrite(samples, sizeof(int16_t), count, file_) != count) {
        failed_ = true;
        Log::Error("Writing the audio capture {} failed; the rest of the mix is not recorded.", path_);
        RunReport::Add("outputErrors", 1);
        return;
    }
    frames_ += frames;
}

void WavWriter::Close() {
    if (!file_) return;
    const uint64_t dataBytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    if (dataBytes > std::numeric_limits<uint32_t>::max() - 36)
        Log::Warning("The audio capture {} is longer than a WAV file can describe.", path_);
    // A terminal cannot seek back: its header keeps the sizes of an empty recording.
    if (std::fseek(file_, 0, SEEK_SET) == 0)
        WriteHeader(static_cast<uint32_t>(std::min<uint64_t>(dataBytes, std::numeric_limits<uint32_t>::max() - 36)));
    // Closing flushes buffered samples, so a full disk may only show here; failed_ prevents a
    // second report.
    if (std::fclose(file_) != 0 && !failed_) {
        Log::Error("Writing the audio capture {} failed.", path_);
        RunReport::Add("outputErrors", 1);
    }
    file_ = nullptr;
}

void WavWriter::WriteHeader(uint32_t dataBytes) {
    unsigned char header[44];
    unsigned char* p = header;
    auto tag = [&p](const char* t) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>(t[i]);
    };
    tag("RIFF");
    // Counts everything after this field: the 44 header bytes less the first 8, plus the data.
    PutLe(p, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(p, 16, 4);
    PutLe(p, 1, 2);
    PutLe(p, static_cast<uint32_t>(channels_), 2);
    PutLe(p, static_cast<uint32_t>(sampleRate_), 4);
    PutLe(p, static_cast<uint32_t>(sampleRate_ * channels_ * 2), 4);
    PutLe(p, static_cast<uint32_t>(channels_ * 2), 2);
    PutLe(p, 16, 2);
    tag("data");
    PutLe(p, dataBytes, 4);
    std::fwrite(header, 1, sizeof header, file_);
}

}  // namespace zk
