#include "wheel/WheelTypes.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

namespace zk {
namespace {

// A release faster than this many degrees a frame is needed to spin; beyond it no flick could ever spin the wheel.
constexpr float MAX_SPIN_THRESHOLD = 360.0f;

bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + digit;
    }
    out = Color(((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f, 1.0f);
    return true;
}

}  // namespace

WheelContent WheelContent::Defaults() {
    WheelContent content;
    const Color palette[SEGMENTS] = {Color(0.96f, 0.36f, 0.42f, 1), Color(0.99f, 0.72f, 0.25f, 1), Color(0.40f, 0.85f, 0.45f, 1),
                                     Color(0.26f, 0.70f, 0.96f, 1), Color(0.62f, 0.45f, 0.95f, 1), Color(0.98f, 0.52f, 0.80f, 1)};
    for (int day = 0; day < DAYS; ++day) {
        DailyPrizeChunkList chunks;
        ColorList colors;
        for (int i = 0; i < SEGMENTS; ++i) {
            const bool universal = i == SEGMENTS - 1;
            chunks.dailyPrizeChunks.push_back({universal ? 10 + 5 * day : 20 + 10 * day + 10 * i, universal});
            colors.colors.push_back(palette[i]);
        }
        content.dailyPrizeCoinRewards.push_back(chunks);
        content.dailyPrizeColors.push_back(colors);
    }
    return content;
}

WheelContent WheelContent::Load(const std::string& path) {
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Warning("Wheel: no content at {}; the built-in prizes are used.", path);
        return Defaults();
    }
    return Parse(*text, path);
}

WheelContent WheelContent::Parse(const std::string& text, const std::string& path) {
    WheelContent content = Defaults();
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Wheel: {} is not a JSON object; the built-in prizes are used.", path);
        return content;
    }
    if (j.contains("spinThreshold") && j["spinThreshold"].is_number() && j["spinThreshold"].get<double>() >= 0.0 &&
        j["spinThreshold"].get<double>() <= MAX_SPIN_THRESHOLD)
        content.spinThreshold = j["spinThreshold"].get<float>();
    else Log::Warning("Wheel: {} has no usable spinThreshold (a number from 0 to {}); {} is used.", path, MAX_SPIN_THRESHOLD,
                      content.spinThreshold);
    // A friction outside (0, 1) would spin the wheel forever or backwards.
    if (j.contains("friction") && j["friction"].is_number() && j["friction"].get<float>() > 0.0f && j["friction"].get<float>() < 1.0f)
        content.friction = j["friction"].get<float>();
    else Log::Warning("Wheel: {} has no usable friction; {} is used.", path, content.friction);

    const nlohmann::json& days = j.contains("days") ? j["days"] : nlohmann::json();
    if (!days.is_array() || days.size() != DAYS) {
        Log::Error("Wheel: {} needs \"days\" with {} entries; the built-in prizes are used.", path, DAYS);
        return content;
    }
    for (size_t day = 0; day < days.size(); ++day) {
        const nlohmann::json& segments = days[day];
        if (!segments.is_array() || segments.size() != SEGMENTS) {
            Log::Error("Wheel: day {} of {} needs {} segments; that day keeps the built-in prizes.", day + 1, path, SEGMENTS);
            continue;
        }
        DailyPrizeChunkList chunks;
        ColorList colors;
        bool good = true;
        for (const nlohmann::json& segment : segments) {
            Color color;
            if (!segment.is_object() || !segment.contains("amount") || !segment["amount"].is_number_integer() ||
                segment["amount"].get<int64_t>() <= 0 || segment["amount"].get<int64_t>() > 1'000'000 || !segment.contains("color") ||
                !segment["color"].is_string() || !ParseHexColor(segment["color"].get<std::string>(), color)) {
                good = false;
                break;
            }
            const bool universal = segment.contains("universal") && segment["universal"].is_boolean() && segment["universal"].get<bool>();
            chunks.dailyPrizeChunks.push_back({segment["amount"].get<int32_t>(), universal});
            colors.colors.push_back(color);
        }
        if (!good) {
            Log::Error("Wheel: day {} of {} has a segment without a positive amount and a \"#rrggbb\" colour; that day keeps the built-in prizes.",
                       day + 1, path);
            continue;
        }
        content.dailyPrizeCoinRewards[day] = chunks;
        content.dailyPrizeColors[day] = colors;
    }
    return content;
}

}  // namespace zk
