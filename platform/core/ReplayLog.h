#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// The inputs of one recorded run, by frame from the run's start, under a header line of JSON that the run keeps.
/// Text: the header, then one event per line, `<frame>[+] <kind> ...`, where `+` marks an input fed during the
/// frame's updates (the frame's later components and the next frame see it) and the kinds are
///   d|m|u <finger> <x> <y>   a finger down, moved or up, x and y fractions of the window from the bottom-left
///   k | K                    the back key down | up
///   p <button>               a button the bot pressed by code (its number is the run's to name)
///   t <seconds>              the frame time from this frame on
struct ReplayLog {
    struct Event {
        uint32_t frame = 0;
        bool late = false;
        char kind = 'd';
        int index = 0;
        double x = 0, y = 0;
    };
    std::string header;
    std::vector<Event> events;

    std::string Text() const;
    /// Reads a log; a damaged one returns what is wrong ("line N: ...") and leaves this as it was.
    std::optional<std::string> Parse(std::string_view text);
};

/// Bytes as base64 text (a snapshot in a header line), and back; nothing when the text is not base64.
std::string ToBase64(std::string_view bytes);
/// The same into `out`, which keeps its room (a snapshot taken mid-game allocates nothing).
void ToBase64(std::string_view bytes, std::string& out);
std::optional<std::string> FromBase64(std::string_view text);

/// A 64-bit running hash of whole numbers (FNV-1a over their bytes), for comparing two runs frame by frame.
struct StateHash {
    uint64_t value = 14695981039346656037ull;
    void Fold(int64_t v);
    /// Folds a measure rounded to thousandths, so the last bits of a float never decide.
    void FoldQuantised(double v);
    std::string Hex() const;
};

}  // namespace zk
