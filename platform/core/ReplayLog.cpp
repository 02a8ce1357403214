/*
 * Writes a run's recorded inputs as text and reads them back, with base64 and hashing helpers
 * beside it. Text and Parse share one line grammar, so a field added for a kind in one needs its
 * match in the other. Parse fills a separate log and moves it over this one after the last line
 * has passed, so an error leaves the old contents whole. The base64 pair trades three bytes for
 * four characters, and StateHash keeps a running value that depends on the order of the folds.
 */
#include "platform/core/ReplayLog.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zk {

namespace {

// Text and Parse both ask here, so the kinds written with a finger and position are the ones read
// with them.
bool NeedsPosition(char kind) { return kind == 'd' || kind == 'm' || kind == 'u'; }

}  // namespace

std::string ReplayLog::Text() const {
    std::string text = header;
    text += '\n';
    for (const Event& e : events) {
        text += fmt::format("{}{} {}", e.frame, e.late ? "+" : "", e.kind);
        // Nine significant digits bring a float back exactly; a double with more precision comes
        // back rounded.
        if (NeedsPosition(e.kind))
            text += fmt::format(" {} {:.9g} {:.9g}", e.index, e.x, e.y);
        else if (e.kind == 'p')
            text += fmt::format(" {}", e.index);
        else if (e.kind == 't')
            text += fmt::format(" {:.9g}", e.x);
        text += '\n';
    }
    return text;
}

std::optional<std::string> ReplayLog::Parse(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    // Just the first character is checked; the JSON itself is not parsed here.
    if (!std::getline(lines, line) || line.empty() || line.front() != '{') return std::string("line 1: expected the header");
    ReplayLog parsed;
    parsed.header = line;
    int lineNo = 1;
    uint32_t lastFrame = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // Blank lines are skipped but already counted, so error messages give the line as an
        // editor shows it.
        if (line.empty()) continue;
        auto fail = [&](std::string_view why) { return fmt::format("line {}: {}", lineNo, why); };
        std::istringstream words(line);
        std::string frame, kind;
        words >> frame >> kind;
        Event e;
        // For "12+" the mark is noted and removed, leaving "12" for the number check.
        e.late = !frame.empty() && frame.back() == '+';
        if (e.late) frame.pop_back();
        char* end = nullptr;
        const unsigned long long f = std::strtoull(frame.c_str(), &end, 10);
        // The whole word must be consumed, so "12x" fails. The cap keeps the value well inside
        // uint32_t, and an overflowing number, returned as the largest value, fails it too.
        if (frame.empty() || *end != '\0' || f > 100000000ull) return fail("expected a frame number");
        e.frame = static_cast<uint32_t>(f);
        // Equal frames pass, since one frame can hold several events; their order in the text is
        // kept.
        if (e.frame < lastFrame) return fail("frames go back");
        lastFrame = e.frame;
        if (kind.size() != 1) return fail("expected an event");
        e.kind = kind[0];
        if (NeedsPosition(e.kind)) {
            if (!(words >> e.index >> e.x >> e.y) || e.index < 0 || e.index > 31 || !std::isfinite(e.x) || !std::isfinite(e.y) ||
                std::fabs(e.x) > 4 || std::fabs(e.y) > 4)
                return fail("expected a finger and a position");
        } else if (e.kind == 'p') {
            if (!(words >> e.index) || e.index < 0 || e.index > 63) return fail("expected a button");
        } else if (e.kind == 't') {
            // Phrased as a negated range so that a NaN, which fails both comparisons, is refused.
            if (!(words >> e.x) || !(e.x > 0 && e.x <= 1)) return fail("expected a frame time");
        } else if (e.kind != 'k' && e.kind != 'K') {
            return fail("unknown event");
        }
        if (std::string rest; words >> rest) return fail("unexpected text at the end");
        parsed.events.push_back(e);
    }
    *this = std::move(parsed);
    return std::nullopt;
}

namespace {
constexpr std::string_view BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

void ToBase64(std::string_view bytes, std::string& out) {
    out.clear();
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Going through unsigned char stops bytes of 0x80 and above from sign-extending over the
        // other bits.
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += BASE64[(n >> 18) & 63];
        out += BASE64[(n >> 12) & 63];
        // Missing bytes become '='. The single byte "M" (0x4D) gives n = 0x4D0000, indices 19 and
        // 16, hence "TQ==".
        out += i + 1 < bytes.size() ? BASE64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? BASE64[n & 63] : '=';
    }
}

std::string ToBase64(std::string_view bytes) {
    std::string out;
    ToBase64(bytes, out);
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pads = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const size_t v = BASE64.find(c);
            // Padding counts only in the last two places of the final group, and nothing but
            // padding may follow it: "TQ=x" is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2)
                ++pads;
            else if (v == std::string_view::npos || pads > 0)
                return std::nullopt;
            n = (n << 6) | (c == '=' ? 0u : static_cast<uint32_t>(v));
        }
        out += static_cast<char>((n >> 16) & 0xff);
        // Each pad drops one output byte, so "TQ==" yields just 0x4D.
        if (pads < 2) out += static_cast<char>((n >> 8) & 0xff);
        if (pads < 1) out += static_cast<char>(n & 0xff);
    }
    return out;
}

// Takes the low byte first by shifting, so the result does not depend on the machine's byte order.
// The product wraps modulo 2^64 by design of the hash.
void StateHash::Fold(int64_t v) {
    uint64_t bits = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        value ^= bits & 0xffu;
        value *= 1099511628211ull;
        bits >>= 8;
    }
}

// 1.2341 and 1.2344 both fold as 1234. Infinities and NaN share one marker, because llround has no
// defined result for them.
void StateHash::FoldQuantised(double v) { Fold(std::isfinite(v) ? static_cast<int64_t>(std::llround(v * 1000.0)) : INT64_MIN); }

std::string StateHash::Hex() const { return fmt::format("{:016x}", value); }

}  // namespace zk
