#include "tutorial/TutorialValues.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zk {

namespace {

bool Numbers(const nlohmann::json& value, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    return std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); });
}

class Reader {
public:
    Reader(const nlohmann::json& document, std::string file) : document_(document), file_(std::move(file)) {}

    void Float(const char* key, float& out) {
        if (const nlohmann::json* v = Find(key)) {
            if (v->is_number())
                out = v->get<float>();
            else
                Bad(key, "a number");
        }
    }
    void Vector(const char* key, Vec2& out) {
        if (const nlohmann::json* v = Find(key)) {
            if (Numbers(*v, 2))
                out = Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
            else
                Bad(key, "an array of two numbers");
        }
    }
    void Vector(const char* key, Vec3& out) {
        if (const nlohmann::json* v = Find(key)) {
            if (Numbers(*v, 3))
                out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
            else
                Bad(key, "an array of three numbers");
        }
    }
    void SafeSpots(const char* key, std::vector<float>& out) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_array() || v->empty() || !Numbers(*v, v->size())) return Bad(key, "a non-empty array of numbers");
        std::vector<float> spots;
        for (const nlohmann::json& s : *v) spots.push_back(s.get<float>());
        if (!std::is_sorted(spots.begin(), spots.end())) return Bad(key, "in ascending order");
        out = std::move(spots);
    }
    void Labels(const char* key, std::vector<std::string>& out, size_t count) {
        const nlohmann::json* v = Find(key);
        if (!v) return;
        if (!v->is_array() || v->size() != count ||
            !std::all_of(v->begin(), v->end(), [](const nlohmann::json& s) { return s.is_string(); }))
            return Bad(key, fmt::format("an array of {} labels", count));
        out.clear();
        for (const nlohmann::json& s : *v) out.push_back(s.get<std::string>());
    }

private:
    const nlohmann::json* Find(const char* key) {
        auto it = document_.find(key);
        return it == document_.end() ? nullptr : &*it;
    }
    void Bad(const char* key, const std::string& what) {
        Log::Warning("{}: \"{}\" must be {}; the default is kept.", file_, key, what);
    }
    const nlohmann::json& document_;
    std::string file_;
};

}  // namespace

TutorialValues TutorialValues::Load(const std::string& path) {
    TutorialValues values;
    auto text = ReadFile(path, 1u << 16);
    if (!text) {
        Log::Warning("{}: cannot be read; the tutorial uses its defaults.", path);
        return values;
    }
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        Log::Warning("{}: not a JSON object; the tutorial uses its defaults.", path);
        return values;
    }
    Reader read(document, path);
    read.SafeSpots("safeSpots", values.safeSpots);
    read.Labels("instructionLabels", values.instructionLabels, values.instructionLabels.size());
    read.Vector("batteryLargeScale", values.batteryLargeScale);
    read.Vector("batteryLargeAnchoredPosition", values.batteryLargeAnchoredPosition);
    read.Vector("batteryCoinsOffset", values.batteryCoinsOffset);
    read.Float("batteryCoinsScale", values.batteryCoinsScale);
    read.Vector("dragHandOffset", values.dragHandOffset);
    read.Float("dragHandSize", values.dragHandSize);
    read.Float("dragSwayX", values.dragSwayX);
    read.Float("dragSwaySeconds", values.dragSwaySeconds);
    return values;
}

}  // namespace zk
