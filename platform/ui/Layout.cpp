/*
 * Reads a screen's layout from JSON into tables of named values and answers lookups by name. Load
 * settles the screen shape and passes the file's text to Parse, which reads the base tables first
 * and then the block for that shape over them, so the order decides which value wins. A bad entry
 * is left out while the rest still load, and problems are collected and logged together. A value
 * lookup that finds nothing goes through Missing and returns a plain default.
 */
#include "platform/ui/Layout.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace zk {

namespace {

using json = nlohmann::json;

// Layout coordinates are reference pixels of the 540 x 960 canvas; anything far beyond is a typing slip.
constexpr float MAX_COORD = 4000.0f;

// Reads into a local rectangle and writes `out` only when no field failed, so a half-valid entry
// never gets through. A "stretch" key takes precedence: anchor, position, size and pivot are then
// not read.
bool ReadRect(const JsonReader& read, const json& value, LayoutRect& out) {
    if (!value.is_object()) {
        read.Fail("", "a rectangle object", &value);
        return false;
    }
    LayoutRect rect;
    // The error count is shared by the whole file, so only errors added after this point may
    // reject this rectangle.
    const size_t before = read.errorCount();
    if (const auto stretch = value.find("stretch"); stretch != value.end()) {
        Vec4 insets{0, 0, 0, 0};
        if (!stretch->is_array() || stretch->size() != 4) {
            read.Fail("stretch", "four insets [left, bottom, right, top]", &*stretch);
            return false;
        }
        for (size_t i = 0; i < 4; ++i) read.In("stretch").Number((*stretch)[i], insets[static_cast<int>(i)], -MAX_COORD, MAX_COORD);
        rect.stretch = true;
        // The insets are split in file order: [10, 20, 30, 40] gives offsetMin (10, 20) and
        // offsetMax (30, 40).
        rect.offsetMin = {insets.x, insets.y};
        rect.offsetMax = {insets.z, insets.w};
    } else {
        // Anchor and size must be given, while position and pivot may be omitted. The range lets
        // an anchor or pivot lie outside the parent's 0 to 1.
        read.Read(value, "anchor", rect.anchor, -1.0f, 2.0f, JsonReader::Presence::Required);
        read.Read(value, "position", rect.position, -MAX_COORD, MAX_COORD);
        read.Read(value, "size", rect.size, -MAX_COORD, MAX_COORD, JsonReader::Presence::Required);
        read.Read(value, "pivot", rect.pivot, -1.0f, 2.0f);
    }
    if (!read.CleanSince(before)) return false;
    out = rect;
    return true;
}

/// Reads one table of entries ("rects", "numbers", ...) of `doc` into `out`, an entry of the same name replacing the last.
template <typename T, typename ReadOne>
void ReadTable(const JsonReader& read, const json& doc, std::string_view key, std::map<std::string, T, std::less<>>& out,
               ReadOne readOne) {
    const json* table = read.Object(doc, key);
    if (!table) return;
    const JsonReader in = read.In(key);
    for (const auto& [name, value] : table->items()) {
        // Starts from a fresh value, so an override replaces the base entry whole: one that omits
        // the pivot does not inherit the base's. An override that fails to read is not stored, and
        // the base entry stays.
        T entry{};
        if (readOne(in.In(name), value, entry)) out.insert_or_assign(name, entry);
    }
}

// Null for Standard means there is no override block to look for.
const char* ShapeKey(Layout::Shape shape) {
    switch (shape) {
        case Layout::Shape::Tall: return "tall";
        case Layout::Shape::Wide: return "wide";
        case Layout::Shape::Standard: break;
    }
    return nullptr;
}

}  // namespace

void LayoutRect::ApplyTo(RectTransform& rect) const {
    if (stretch) {
        rect.Stretch(offsetMin, offsetMax);
        return;
    }
    rect.Place(anchor, position, size, pivot);
}

// Compares height over width: 1080 x 2340 gives 2.17 and is Tall, 1080 x 1920 gives 1.78 and is
// Standard, 1536 x 2048 gives 1.33 and is Wide, as is a landscape window. A size of zero or less
// counts as Standard, which also avoids the division.
Layout::Shape Layout::ShapeOf(int width, int height) {
    if (width <= 0 || height <= 0) return Shape::Standard;
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    if (aspect > 17.5f / 9.0f) return Shape::Tall;
    if (aspect < 1.5f) return Shape::Wide;
    return Shape::Standard;
}

// The shape is taken once, at load; a layout already loaded does not follow a later change of
// window size.
Layout Layout::Load(std::string_view name) { return Load(name, ShapeOf(Application::screenWidth(), Application::screenHeight())); }

Layout Layout::Load(std::string_view name, Shape shape) {
    const std::string path = JoinPath(JoinPath(Application::assetsPath(), "layouts"), std::string(name) + ".json");
    std::vector<std::string> errors;
    Layout layout;
    // Set before reading so that warnings about missing entries can name the file even if the
    // callback never replaces this layout.
    layout.file_ = path;
    ReadContentFile(
        path, errors, [&](std::string_view text) { layout = Parse(path, text, shape, errors); }, 64u << 20,
        "the screen is laid out with plain defaults");
    LogReadErrors(errors);
    return layout;
}

Layout Layout::Parse(std::string file, std::string_view text, Shape shape, std::vector<std::string>& errors) {
    Layout layout;
    // Copied before `file` is moved into the reader below; swapping the two would leave the name
    // empty or unspecified.
    layout.file_ = file;
    const JsonReader read(std::move(file), errors);
    const auto doc = read.ParseObject(text);
    // Text that does not parse still yields a layout with its file name, whose lookups then give
    // defaults.
    if (!doc) return layout;
    const auto readNumber = [](const JsonReader& at, const json& value, float& out) {
        return at.Number(value, out, -MAX_COORD, MAX_COORD);
    };
    const auto readPoint = [](const JsonReader& at, const json& value, Vec2& out) {
        return at.Vector(value, out, -MAX_COORD, MAX_COORD);
    };
    const auto readColour = [](const JsonReader& at, const json& value, Color& out) { return at.HexColor(value, out); };
    const auto readAll = [&](const JsonReader& at, const json& tables) {
        ReadTable(at, tables, "rects", layout.rects_, ReadRect);
        ReadTable(at, tables, "numbers", layout.numbers_, readNumber);
        ReadTable(at, tables, "points", layout.points_, readPoint);
        ReadTable(at, tables, "colours", layout.colours_, readColour);
    };
    readAll(read, *doc);
    // With a base number of 16 and 24 under "tall", a tall screen gets 24 and the others keep 16.
    if (const char* key = ShapeKey(shape))
        if (const json* overrides = read.Object(*doc, key)) readAll(read.In(key), *overrides);
    return layout;
}

// Logs a missing entry once per layout object, since screens may ask for it repeatedly. The kind
// is part of the key, so the same name missing from "numbers" and from "points" is reported for
// both.
void Layout::Missing(std::string_view kind, std::string_view name) const {
    const std::string key = std::string(kind) + "." + std::string(name);
    if (reported_.contains(key)) return;
    reported_.insert(key);
    Log::Warning("{}: {} \"{}\" is missing; a plain default is used", file_, kind, name);
}

// Looks at rectangles only, and logs nothing, so it suits optional elements.
bool Layout::Has(std::string_view name) const { return rects_.contains(name); }

LayoutRect Layout::Rect(std::string_view name) const {
    if (const auto it = rects_.find(name); it != rects_.end()) return it->second;
    Missing("rects", name);
    return {};
}

void Layout::Place(RectTransform& rect, std::string_view name) const { Rect(name).ApplyTo(rect); }

// FontSize reads through this and truncates: 13.9 becomes 13, and a missing size becomes 0.
float Layout::Number(std::string_view name) const {
    if (const auto it = numbers_.find(name); it != numbers_.end()) return it->second;
    Missing("numbers", name);
    return 0.0f;
}

Vec2 Layout::Point(std::string_view name) const {
    if (const auto it = points_.find(name); it != points_.end()) return it->second;
    Missing("points", name);
    return {0, 0};
}

Color Layout::Colour(std::string_view name) const {
    if (const auto it = colours_.find(name); it != colours_.end()) return it->second;
    Missing("colours", name);
    return Color::White();
}

}  // namespace zk
