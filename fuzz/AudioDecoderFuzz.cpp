// Any byte sequence given to the clip decoder must end in a clean failure or whole frames of sound.
#include "platform/audio/AudioDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto pcm = zk::DecodeAudio(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!pcm) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (pcm->channels < 1 || pcm->samples.size() % static_cast<size_t>(pcm->channels) != 0) std::abort();
    return 0;
}
