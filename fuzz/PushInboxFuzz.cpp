// Any text in "push_inbox.json" must read as the messages it could hold, or as a damaged inbox that says
// why, without a throw.
#include "platform/core/Log.h"
#include "services/CloudMessagingManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    std::vector<std::string> errors;
    const auto messages = zk::PushMessagingClient::ParseInbox(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    if (!messages && errors.empty()) std::abort();
    return 0;
}
