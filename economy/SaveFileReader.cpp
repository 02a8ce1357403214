/*
 * Turns the bytes of a save into a SaveData and repairs values that are out of range. ReadSaveData
 * parses the bytes into a graph, then SaveReader walks it from the root and reads each member it
 * knows by name. A member of the wrong type throws FormatError, which ReadSaveData turns into an
 * error text and a null result, so a save loads whole or not at all. Objects already built are
 * kept in a table by graph index, which preserves sharing. CheckRanges is a separate pass over a
 * finished SaveData that ReadSaveData does not run itself; it corrects numbers in place and leaves
 * ids alone.
 */
#include "economy/SaveFile.h"

#include "platform/serialization/NrbfGraph.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zk {

namespace {

using nrbf::FormatError;
using nrbf::Graph;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

/// Whether a stream's class name names `name`, ignoring any namespace or outer class another writer put before it.
bool IsClass(std::string_view streamName, std::string_view name) {
    if (streamName == name) return true;
    // The length test guarantees a character before the suffix, which must be a separator:
    // "Game.SaveData" and "Outer+SaveData" match, "MySaveData" does not.
    if (streamName.size() <= name.size() || !streamName.ends_with(name)) return false;
    const char before = streamName[streamName.size() - name.size() - 1];
    return before == '.' || before == '+';
}

/// Turns one stream's graph into the game's objects. Objects reached twice come out as one shared object.
class SaveReader {
public:
    // One slot per object of the graph, so the result of IndexOf can be used directly without
    // growing the table.
    explicit SaveReader(const Graph& graph) : graph_(graph), shared_(graph.objectCount()) {}

    std::unique_ptr<SaveData> Read() {
        const Object* root = graph_.root();
        if (!root || root->kind != Object::Kind::Class) throw FormatError("the root object is not a class");
        const std::string_view rootName = graph_.Class(*root).name;
        if (!IsClass(rootName, "SaveData")) throw FormatError(fmt::format("the root object is a {}, not a SaveData", rootName));

        // Starting from a new game's defaults instead would give absent members values such as
        // volume 1 or the current date.
        auto data = std::make_unique<SaveData>(SaveData::Empty{});
        const auto names = graph_.MemberNames(*root);
        const auto values = graph_.Values(*root);
        // Names and values run in parallel. Members are matched by name, so their order in the
        // stream does not matter.
        for (size_t i = 0; i < names.size(); ++i) ReadMember(*data, names[i], values[i]);
        return data;
    }

private:
    [[noreturn]] static void Wrong(std::string_view member, std::string_view expected) {
        throw FormatError(fmt::format("member {} is not {}", member, expected));
    }

    int32_t Int32(std::string_view member, const Value& v) const {
        if (!v.isPrimitive(PrimitiveType::Int32)) Wrong(member, "an Int32");
        // `bits` holds the raw pattern; the step through uint32_t keeps the low 32 bits, so
        // 0xFFFFFFFF comes out as -1.
        return static_cast<int32_t>(static_cast<uint32_t>(v.bits));
    }
    bool Boolean(std::string_view member, const Value& v) const {
        if (!v.isPrimitive(PrimitiveType::Boolean)) Wrong(member, "a Boolean");
        return v.bits != 0;
    }
    float Single(std::string_view member, const Value& v) const {
        if (!v.isPrimitive(PrimitiveType::Single)) Wrong(member, "a Single");
        const auto bits = static_cast<uint32_t>(v.bits);
        float f;
        // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0, not
        // 1065353216.0.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    DateTime Date(std::string_view member, const Value& v) const {
        if (!v.isPrimitive(PrimitiveType::DateTime)) Wrong(member, "a DateTime");
        return DateTime::FromBinary(v.bits);
    }
    std::optional<std::string> String(std::string_view member, const Value& v) const {
        if (v.isNull()) return std::nullopt;
        const Object* o = graph_.Deref(v);
        if (!o || o->kind != Object::Kind::String) Wrong(member, "a string");
        return std::string(graph_.Text(*o));
    }
    static size_t IndexOf(std::span<const std::string_view> names, std::string_view owner, std::string_view name) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        throw FormatError(fmt::format("{} has no member {}", owner, name));
    }

    /// A key: a string the graph holds, viewed rather than copied.
    std::string_view Key(std::string_view member, const Value& v) const {
        const Object* o = graph_.Deref(v);
        if (!o || o->kind != Object::Kind::String)
            throw FormatError(fmt::format("dictionary {} has a key that is not a string", member));
        return graph_.Text(*o);
    }
    const Object& ClassObject(std::string_view member, const Value& v) const {
        const Object* o = graph_.Deref(v);
        if (!o || o->kind != Object::Kind::Class) Wrong(member, "an object");
        return *o;
    }
    // For members the object must have. Optional ones call graph_.Member directly and fall back to
    // 0 or null.
    const Value& Field(const Object& o, std::string_view owner, std::string_view name) const {
        const Value* v = graph_.Member(o, name);
        if (!v) throw FormatError(fmt::format("{} has no member {}", owner, name));
        return *v;
    }

    /// An enumeration value: an object of the enumeration's class holding "value__", or a bare Int32.
    int32_t Enum(std::string_view member, const Value& v) const {
        if (v.kind == Value::Kind::Primitive) return Int32(member, v);
        // Null reads as 0. No range is checked here, so the cast in ReadMember can give a value
        // outside the enumeration until CheckRanges has run.
        if (v.isNull()) return 0;
        const Object& o = ClassObject(member, v);
        return Int32(member, Field(o, member, "value__"));
    }

    Currency ReadCurrency(std::string_view member, const Value& v) const {
        // A missing wallet reads as an empty one: nothing the game does can use a null wallet.
        if (v.isNull()) return {};
        const Object& o = ClassObject(member, v);
        // An absent part counts as 0, but one that is present with another type still throws.
        auto part = [&](std::string_view name) {
            const Value* field = graph_.Member(o, name);
            return field ? Int32(name, *field) : 0;
        };
        return {part("green"), part("yellow"), part("red"), part("universal")};
    }

    template <typename T>
    std::shared_ptr<T> Shared(const Object& o, std::string_view member) {
        // The slot's shared_ptr<void> has lost its type, so the recorded one is compared before
        // the cast. An empty slot gives null, which tells the caller to build the object. One list
        // named by two members passes; one object used as both player_unlocks and
        // player_characters throws.
        auto& slot = shared_[graph_.IndexOf(o)];
        if (slot.object && slot.type != &typeid(T)) Wrong(member, "the same kind of object everywhere it is referred to");
        return std::static_pointer_cast<T>(slot.object);
    }
    template <typename T>
    void Remember(const Object& o, const std::shared_ptr<T>& object) {
        shared_[graph_.IndexOf(o)] = {object, &typeid(T)};
    }

    std::shared_ptr<StringList> List(std::string_view member, const Value& v) {
        if (v.isNull()) return nullptr;
        const Object& o = ClassObject(member, v);
        if (auto known = Shared<StringList>(o, member)) return known;

        const int32_t size = Int32(member, Field(o, member, "_size"));
        const Value* versionValue = graph_.Member(o, "_version");
        const int32_t version = versionValue ? Int32(member, *versionValue) : 0;
        const Value& itemsValue = Field(o, member, "_items");
        std::vector<StringList::Item> items;
        int32_t capacity = 0;
        if (!itemsValue.isNull()) {
            const Object* array = graph_.Deref(itemsValue);
            if (!array || array->kind != Object::Kind::Array) Wrong(member, "a list with an item array");
            const auto slots = graph_.Values(*array);
            // The array's length is the list's capacity; slots beyond `size` are counted but not
            // read. With `_size` 2 and four slots, slots 0 and 1 are read and the capacity is 4.
            capacity = static_cast<int32_t>(slots.size());
            // Comes before the reserve and the loop: a negative size would become a huge size_t,
            // and one above the capacity would read past the slots.
            if (size < 0 || size > capacity)
                throw FormatError(fmt::format("list {} holds {} items in {} slots", member, size, capacity));
            items.reserve(static_cast<size_t>(size));
            for (int32_t i = 0; i < size; ++i) items.push_back(String(member, slots[static_cast<size_t>(i)]));
        } else if (size != 0) {
            // A list without an item array can be accepted only when it claims no items.
            throw FormatError(fmt::format("list {} holds {} items and no item array", member, size));
        }
        auto list = std::make_shared<StringList>(StringList::Restore(std::move(items), capacity, version));
        // Can wait until the list is built, because its items are strings and cannot refer back to
        // it.
        Remember(o, list);
        return list;
    }

    std::shared_ptr<CharacterSaveData> Character(std::string_view member, const Value& v) {
        if (v.isNull()) return nullptr;
        const Object& o = ClassObject(member, v);
        // The class name is checked here, whereas List and Dictionary go by the members they find.
        if (!IsClass(graph_.Class(o).name, "CharacterSaveData"))
            throw FormatError(fmt::format("{} holds a {}, not a CharacterSaveData", member, graph_.Class(o).name));
        if (auto known = Shared<CharacterSaveData>(o, member)) return known;
        auto part = [&](std::string_view name) -> std::optional<std::string> {
            const Value* field = graph_.Member(o, name);
            return field ? String(name, *field) : std::nullopt;
        };
        auto character = std::make_shared<CharacterSaveData>(part("character_track"), part("character_skin"),
                                                             part("character_accessory"));
        Remember(o, character);
        return character;
    }

    template <typename V>
    std::shared_ptr<StringDictionary<V>> Dictionary(std::string_view member, const Value& v) {
        if (v.isNull()) return nullptr;
        const Object& o = ClassObject(member, v);
        if (auto known = Shared<StringDictionary<V>>(o, member)) return known;

        const Value* versionValue = graph_.Member(o, "Version");
        const Value* hashValue = graph_.Member(o, "HashSize");
        const int32_t version = versionValue ? Int32(member, *versionValue) : 0;
        const int32_t hashSize = hashValue ? Int32(member, *hashValue) : 0;
        auto dictionary = std::make_shared<StringDictionary<V>>();
        // Remembered before the pairs are read, so a pair that refers back to it does not read it again.
        Remember(o, dictionary);
        if (hashSize < 0) throw FormatError(fmt::format("dictionary {} has {} buckets", member, hashSize));
        const Value* pairsValue = graph_.Member(o, "KeyValuePairs");
        // No buckets or no pairs means an empty dictionary, which still takes the saved version.
        if (hashSize == 0 || !pairsValue || pairsValue->isNull()) {
            dictionary->EndRestore(version);
            return dictionary;
        }
        const Object* array = graph_.Deref(*pairsValue);
        if (!array || array->kind != Object::Kind::Array) Wrong(member, "a dictionary with a pair array");
        const auto pairs = graph_.Values(*array);
        // The order matters: buckets first, then the pairs, then EndRestore with the saved version
        // once every Add is done.
        dictionary->BeginRestore(hashSize);
        dictionary->Reserve(pairs.size());
        // Every pair of an array shares one layout: find "key" and "value" once per layout.
        uint32_t layout = UINT32_MAX;
        size_t keyAt = 0, valueAt = 0;
        for (const Value& pairValue : pairs) {
            const Object& pair = ClassObject(member, pairValue);
            // `layout` starts at UINT32_MAX so that the first pair triggers the lookup; later
            // pairs repeat it only when their class index differs, which keeps the positions right
            // in an array of mixed classes.
            if (pair.classIndex != layout) {
                const auto names = graph_.MemberNames(pair);
                keyAt = IndexOf(names, member, "key");
                valueAt = IndexOf(names, member, "value");
                layout = pair.classIndex;
            }
            const auto fields = graph_.Values(pair);
            const std::string_view key = Key(member, fields[keyAt]);
            const Value& value = fields[valueAt];
            bool added;
            // V decides at compile time how the value is read: a plain Boolean, or a
            // CharacterSaveData that may be null or shared with another key.
            if constexpr (std::is_same_v<V, bool>)
                added = dictionary->Add(key, Boolean(member, value));
            else
                added = dictionary->Add(key, Character(member, value));
            // A repeated key makes the whole load fail instead of silently dropping one of the two
            // values.
            if (!added) throw FormatError(fmt::format("dictionary {} has the key \"{}\" twice", member, key));
        }
        dictionary->EndRestore(version);
        return dictionary;
    }

    // Each known name is tied to one type, and a mismatch ends the whole read. A name given twice
    // would keep its last value. A new SaveData member needs a branch here as well as in the
    // writer, or it is silently lost on load.
    void ReadMember(SaveData& d, std::string_view name, const Value& v) {
        if (name == "tutorialStep")
            d.tutorialStep = static_cast<TutorialStep>(Enum(name, v));
        else if (name == "player_currency")
            d.player_currency = ReadCurrency(name, v);
        else if (name == "player_highScore")
            d.player_highScore = Int32(name, v);
        else if (name == "player_highscore_character")
            d.player_highscore_character = String(name, v);
        else if (name == "player_characterSelected")
            d.player_characterSelected = String(name, v);
        else if (name == "player_newItems")
            d.player_newItems = List(name, v);
        else if (name == "player_unlocks")
            d.player_unlocks = Dictionary<bool>(name, v);
        else if (name == "player_characters")
            d.player_characters = Dictionary<std::shared_ptr<CharacterSaveData>>(name, v);
        else if (name == "player_consent")
            d.player_consent = Boolean(name, v);
        else if (name == "loginCount")
            d.loginCount = Int32(name, v);
        else if (name == "moreGamesPressed")
            d.moreGamesPressed = Boolean(name, v);
        else if (name == "player_bundles")
            d.player_bundles = Dictionary<bool>(name, v);
        else if (name == "player_first_open")
            d.player_first_open = Date(name, v);
        else if (name == "sfxSetting")
            d.sfxSetting = Single(name, v);
        else if (name == "bgmSetting")
            d.bgmSetting = Single(name, v);
        else if (name == "bloomSetting")
            d.bloomSetting = Int32(name, v);
        else if (name == "facebookAutoLogin")
            d.facebookAutoLogin = Boolean(name, v);
        else if (name == "languageSetting")
            d.languageSetting = static_cast<Language>(Enum(name, v));
        else if (name == "lastCaseGeneration")
            d.lastCaseGeneration = Date(name, v);
        else if (name == "startEasyCaseIndex")
            d.startEasyCaseIndex = Int32(name, v);
        else if (name == "multiCaseIndex")
            d.multiCaseIndex = Int32(name, v);
        else if (name == "greenCaseRewards")
            d.greenCaseRewards = List(name, v);
        else if (name == "yellowCaseRewards")
            d.yellowCaseRewards = List(name, v);
        else if (name == "redCaseRewards")
            d.redCaseRewards = List(name, v);
        else if (name == "multiCaseRewards")
            d.multiCaseRewards = List(name, v);
        else if (name == "friendsPassed")
            d.friendsPassed = Int32(name, v);
        else if (name == "currentExp")
            d.currentExp = Int32(name, v);
        else if (name == "currentBundleID")
            d.currentBundleID = String(name, v);
        else if (name == "lastBundlePicked")
            d.lastBundlePicked = Date(name, v);
        // Any other member belongs to another version of the class and is skipped.
    }

    struct SharedSlot {
        std::shared_ptr<void> object;
        const std::type_info* type = nullptr;
    };

    const Graph& graph_;
    std::vector<SharedSlot> shared_;
};

/// Whether `text` is UTF-8 without control characters, as every id the game writes is.
bool IsText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return false;
        // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2
        // >> 4 is 0xE, so three; 0xF0 >> 3 is 0x1E, so four. A stray continuation byte such as
        // 0x80 fits none of these and gives 0.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Stops at a sequence cut off by the end of the text before its missing bytes are read.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

/// The id as a log line can show it: bytes that are not printable text as \xNN.
std::string Shown(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so an escape in the log cannot be confused with the same
        // characters in the id: a line feed gives \x0A, a backslash \x5C.
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out += ch;
        else
            out += fmt::format("\\x{:02X}", c);
    }
    return out;
}

// Collects findings while it repairs values: Enum, Count and Volume change the value they are
// given and add a line at once, whereas ids are counted and reported together by Finish.
class RangeCheck {
public:
    explicit RangeCheck(std::vector<std::string>& lines) : lines_(lines) {}

    template <typename E>
    void Enum(const char* member, E& value, E first, E last, E fallback) {
        if (value >= first && value <= last) return;
        lines_.push_back(fmt::format("{} {} is not one of its values; it is read as {}", member, static_cast<int32_t>(value),
                                     static_cast<int32_t>(fallback)));
        value = fallback;
    }
    void Count(const char* member, int32_t& value) {
        if (value >= 0) return;
        lines_.push_back(fmt::format("{} {} is negative; it is read as 0", member, value));
        value = 0;
    }
    void Volume(const char* member, float& value) {
        if (value >= 0.0f && value <= 1.0f) return;
        // NaN fails both comparisons and so arrives here, and clamp would not bring it into range,
        // hence its own case, full volume. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
        const float read = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
        lines_.push_back(fmt::format("{} {} is not from 0 to 1; it is read as {}", member, value, read));
        value = read;
    }
    void Id(const char* member, const std::optional<std::string>& id) {
        if (id) Text(member, *id);
    }
    void Text(const char* member, std::string_view id) {
        if (IsText(id)) return;
        // Only the first bad id is kept as an example, so a badly damaged save adds one line, not
        // one per id.
        if (badIds_++ == 0) firstBad_ = fmt::format("{} \"{}\"", member, Shown(id));
    }
    void List(const char* member, const std::shared_ptr<StringList>& list) {
        if (!list) return;
        for (const auto& item : *list) Id(member, item);
    }
    template <typename V>
    void Keys(const char* member, const std::shared_ptr<StringDictionary<V>>& dictionary) {
        if (!dictionary) return;
        for (const auto& [key, value] : *dictionary) Text(member, key);
    }
    // Has to be called after the last id check, or later ids are missing from the count.
    void Finish() {
        if (badIds_ > 0)
            lines_.push_back(fmt::format("{} ids are not text (the first: {}); they are kept as they are", badIds_, firstBad_));
    }

private:
    std::vector<std::string>& lines_;
    int badIds_ = 0;
    std::string firstBad_;
};

}  // namespace

std::vector<std::string> CheckRanges(SaveData& d) {
    std::vector<std::string> lines;
    RangeCheck check(lines);
    // A step below the range goes back to the start of the tutorial, one above it counts as
    // complete.
    check.Enum("tutorialStep", d.tutorialStep, TutorialStep::Intro, TutorialStep::Complete,
               d.tutorialStep < TutorialStep::Intro ? TutorialStep::Intro : TutorialStep::Complete);
    check.Enum("languageSetting", d.languageSetting, Language::None, Language::Spanish, Language::English);
    // The wallet's parts are read through getters, so copies are checked and the wallet is rebuilt
    // only if one of them changed.
    const Currency wallet = d.player_currency;
    int32_t green = wallet.green(), yellow = wallet.yellow(), red = wallet.red(), universal = wallet.universal();
    check.Count("player_currency.green", green);
    check.Count("player_currency.yellow", yellow);
    check.Count("player_currency.red", red);
    check.Count("player_currency.universal", universal);
    if (Currency(green, yellow, red, universal) != wallet) d.player_currency = Currency(green, yellow, red, universal);
    // bloomSetting is absent from these checks: a new game starts it at -1, which Count would
    // report and turn into 0.
    check.Count("player_highScore", d.player_highScore);
    check.Count("loginCount", d.loginCount);
    check.Count("startEasyCaseIndex", d.startEasyCaseIndex);
    check.Count("multiCaseIndex", d.multiCaseIndex);
    check.Count("friendsPassed", d.friendsPassed);
    check.Count("currentExp", d.currentExp);
    check.Volume("sfxSetting", d.sfxSetting);
    check.Volume("bgmSetting", d.bgmSetting);
    check.Id("player_highscore_character", d.player_highscore_character);
    check.Id("player_characterSelected", d.player_characterSelected);
    check.Id("currentBundleID", d.currentBundleID);
    // A list shared by two members is walked once for each, so its bad ids count twice.
    check.List("player_newItems", d.player_newItems);
    check.Keys("player_unlocks", d.player_unlocks);
    check.Keys("player_bundles", d.player_bundles);
    check.Keys("player_characters", d.player_characters);
    if (d.player_characters) {
        for (const auto& [key, character] : *d.player_characters) {
            // An entry may hold a null character, which the reader accepts.
            if (!character) continue;
            check.Id("character_track", character->character_track);
            check.Id("character_skin", character->character_skin);
            check.Id("character_accessory", character->character_accessory);
        }
    }
    check.List("greenCaseRewards", d.greenCaseRewards);
    check.List("yellowCaseRewards", d.yellowCaseRewards);
    check.List("redCaseRewards", d.redCaseRewards);
    check.List("multiCaseRewards", d.multiCaseRewards);
    check.Finish();
    return lines;
}

std::unique_ptr<SaveData> ReadSaveData(std::string_view bytes, std::string& error, std::vector<std::string>* notes) {
    // Kept between loads for its storage; it views `bytes` only until this returns.
    thread_local Graph graph;
    if (!nrbf::ReadGraph(bytes, graph, error)) return nullptr;
    try {
        auto data = SaveReader(graph).Read();
        // Added only after a successful read: 1000 bytes with a stream of 980 give a note about
        // 20.
        if (notes && graph.streamBytes() < bytes.size())
            notes->push_back(
                fmt::format("{} bytes follow the end of the save's stream; they are ignored", bytes.size() - graph.streamBytes()));
        graph.Reset();
        return data;
    } catch (const FormatError& e) {
        error = e.what();
    } catch (const std::bad_alloc&) {
        // A stream that asks for more memory than there is makes the load fail, not the game.
        error = "out of memory while reading";
    }
    // Reached from either catch, so a failed read too leaves no views of `bytes` in the thread's
    // graph.
    graph.Reset();
    return nullptr;
}

}  // namespace zk
