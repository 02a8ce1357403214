#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace zk {

/// Streams 16-bit PCM into a WAV file; the header's sizes are filled in when it closes.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int channels, int sampleRate);
    /// Appends interleaved frames; does not allocate.
    void Write(const int16_t* samples, size_t frames);
    void Close();

    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    void WriteHeader(uint32_t dataBytes);

    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    uint64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace zk
