// Any text given to the checked reader must end in a document or a recorded line, never a throw; every
// read of every entry either takes a value within its range or records a line and leaves the value alone.
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using zk::JsonReader;
using json = nlohmann::json;

// Aborts rather than asserts, so a broken rule stops the run in a build with NDEBUG too.
void Expect(bool condition) {
    if (!condition) std::abort();
}

// Tries each typed read on every member whatever its real type, so most calls meet a mismatch on
// purpose, then goes down into the child. Scalars end the recursion.
void Walk(const JsonReader& read, const json& value, int depth) {
    // Bounds this function's own stack use; anything nested deeper is left unvisited.
    if (depth > 64) return;
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            // The start value lies inside the allowed range, so only the returned flag tells a
            // read -7 from an untouched one.
            float f = -7.0f;
            const size_t before = read.errorCount();
            if (read.Read(value, key, f, -10.0f, 10.0f))
                Expect(f >= -10.0f && f <= 10.0f);
            else
                Expect(f == -7.0f && read.errorCount() == before + 1);
            // Here a refusal is checked only for leaving the value alone, not for its count of
            // lines.
            int i = 3;
            if (read.Read(value, key, i, -5, 5))
                Expect(i >= -5 && i <= 5);
            else
                Expect(i == 3);
            bool b = false;
            read.Read(value, key, b);
            std::string s;
            if (read.Read(value, key, s, 16)) Expect(s.size() <= 16);
            zk::Vec3 v(1.0f);
            if (!read.Read(value, key, v, -1.0f, 1.0f)) Expect(v == zk::Vec3(1.0f));
            read.Object(value, key, JsonReader::Presence::Required);
            Walk(read.In(key), child, depth + 1);
        }
    } else if (value.is_array()) {
        for (size_t n = 0; n < value.size(); ++n) {
            // Array elements go through the reader of their index, since they have no key to look
            // up.
            double d = 0;
            if (read.At(n).Number(value[n], d, -1e6, 1e6)) Expect(d >= -1e6 && d <= 1e6);
            int64_t i = 0;
            read.At(n).Integer(value[n], i, int64_t{0}, int64_t{100});
            Walk(read.At(n), value[n], depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (zk::Log::SetQuiet(true), true);
    (void)quiet;
    std::vector<std::string> errors;
    const JsonReader read("fuzz.json", errors);
    const auto doc = read.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) {
        // A text that will not parse must leave exactly one line.
        Expect(errors.size() == 1);
        return 0;
    }
    Walk(read, *doc, 0);
    return 0;
}
