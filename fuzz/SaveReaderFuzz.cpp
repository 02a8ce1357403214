// Any byte sequence given to the save reader must end in a clean failure or a save; a save that
// loads must write out and read back to the same members, and once its values are brought into
// range, a second check finds nothing more to mend.
#include "economy/SaveFile.h"
#include "economy/SaveJson.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    std::string error;
    const auto save = zk::ReadSaveData(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!save) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = zk::WriteSaveData(*save);
    const auto again = zk::ReadSaveData(written, error);
    if (!again) std::abort();
    // Compared as text: a NaN setting is null there, and odd bytes in strings are replaced alike.
    const auto text = [](const zk::SaveData& d) {
        return zk::SaveDataToJson(d).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    if (text(*again) != text(*save)) std::abort();
    if (zk::WriteSaveData(*again) != written) std::abort();
    zk::CheckRanges(*again);
    for (const std::string& line : zk::CheckRanges(*again))
        if (line.find("are kept as they are") == std::string::npos) std::abort();
    return 0;
}
