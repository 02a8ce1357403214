/*
 * Serialises a SaveData into the .NET binary-formatter stream form through nrbf::GraphWriter.
 * LayoutsFor supplies the class descriptions for a library name, and WriteStream starts at
 * WriteSave, which writes the root and passes each nested object to Reference with a callback that
 * writes its body. Objects are identified by address and kind, so a collection held by two members
 * is one object in the stream. A layout lists the members and the callback writes bare values, so
 * each callback must follow the member order of its layout exactly. The Layouts object travels
 * through the callbacks as an untyped context pointer.
 */
#include "economy/SaveFile.h"

#include "platform/serialization/NrbfGraph.h"
#include "platform/serialization/NrbfWriter.h"

#include <fmt/format.h>

#include <array>
#include <mutex>
#include <vector>

namespace zk {

namespace {

using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::MemberLayout;
using nrbf::PrimitiveType;

constexpr std::string_view CORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Identities of the objects a save holds besides its own members; a list and its item array share
// an address, so the kind tells them apart.
enum Kind : uint8_t { KIND_CURRENCY = 1, KIND_LIST, KIND_LIST_ITEMS, KIND_DICTIONARY, KIND_PAIRS, KIND_CHARACTER, KIND_COMPARER };

// Every empty list of the base library shares one empty item array, and every dictionary of strings
// the one default comparer, so each is written once per stream.
constexpr char EMPTY_ITEMS = 0;
// Only the addresses of these two constants matter: they serve as identities for Reference, and
// their values are not read.
constexpr char STRING_COMPARER = 0;

MemberLayout Int32Member(std::string_view name) { return {name, BinaryType::Primitive, PrimitiveType::Int32}; }
MemberLayout Primitive(std::string_view name, PrimitiveType type) { return {name, BinaryType::Primitive, type}; }
MemberLayout StringMember(std::string_view name) { return {name, BinaryType::String}; }
MemberLayout SystemMember(std::string_view name, std::string_view type) {
    return {name, BinaryType::SystemClass, PrimitiveType::None, type};
}
MemberLayout ClassMember(std::string_view name, std::string_view type) { return {name, BinaryType::Class, PrimitiveType::None, type}; }

/// The class layouts of one library name, built once and kept: the writer refers to them by address.
struct Layouts {
    // The name strings are built first, because the member lists take them as type names and the
    // class layouts are then made from both.
    explicit Layouts(std::string_view library) : libraryName(library) {
        const std::string string = fmt::format("[System.String, {}]", CORLIB);
        const std::string boolean = fmt::format("[System.Boolean, {}]", CORLIB);
        // The game's library name ends up inside the generic type names, which is why each library
        // needs its own set of layouts.
        const std::string characterType = fmt::format("[CharacterSaveData, {}]", libraryName);
        listName = fmt::format("System.Collections.Generic.List`1[{}]", string);
        dictBoolName = fmt::format("System.Collections.Generic.Dictionary`2[{},{}]", string, boolean);
        dictCharName = fmt::format("System.Collections.Generic.Dictionary`2[{},{}]", string, characterType);
        comparerName = fmt::format("System.Collections.Generic.GenericEqualityComparer`1[{}]", string);
        pairBoolName = fmt::format("System.Collections.Generic.KeyValuePair`2[{},{}]", string, boolean);
        pairCharName = fmt::format("System.Collections.Generic.KeyValuePair`2[{},{}]", string, characterType);
        pairBoolArray = pairBoolName + "[]";
        pairCharArray = pairCharName + "[]";

        // Member order is the order of the values in WriteSave; a member added, removed or moved
        // here needs the same change there.
        saveMembers = {
            ClassMember("tutorialStep", "TutorialStep"),
            ClassMember("player_currency", "Currency"),
            Int32Member("player_highScore"),
            StringMember("player_highscore_character"),
            StringMember("player_characterSelected"),
            SystemMember("player_newItems", listName),
            SystemMember("player_unlocks", dictBoolName),
            SystemMember("player_characters", dictCharName),
            Primitive("player_consent", PrimitiveType::Boolean),
            Int32Member("loginCount"),
            Primitive("moreGamesPressed", PrimitiveType::Boolean),
            SystemMember("player_bundles", dictBoolName),
            Primitive("player_first_open", PrimitiveType::DateTime),
            Primitive("sfxSetting", PrimitiveType::Single),
            Primitive("bgmSetting", PrimitiveType::Single),
            Int32Member("bloomSetting"),
            Primitive("facebookAutoLogin", PrimitiveType::Boolean),
            ClassMember("languageSetting", "Language"),
            Primitive("lastCaseGeneration", PrimitiveType::DateTime),
            Int32Member("startEasyCaseIndex"),
            Int32Member("multiCaseIndex"),
            SystemMember("greenCaseRewards", listName),
            SystemMember("yellowCaseRewards", listName),
            SystemMember("redCaseRewards", listName),
            SystemMember("multiCaseRewards", listName),
            Int32Member("friendsPassed"),
            Int32Member("currentExp"),
            StringMember("currentBundleID"),
            Primitive("lastBundlePicked", PrimitiveType::DateTime),
        };
        // Both enumerations share this layout: .NET keeps an enumeration's number in a field
        // called value__.
        enumMembers = {Int32Member("value__")};
        currencyMembers = {Int32Member("green"), Int32Member("yellow"), Int32Member("red"), Int32Member("universal")};
        characterMembers = {StringMember("character_track"), StringMember("character_skin"), StringMember("character_accessory")};
        // `_items` is as long as the list's capacity, and `_size` says how many of its slots are
        // in use.
        listMembers = {MemberLayout{"_items", BinaryType::StringArray}, Int32Member("_size"), Int32Member("_version")};
        // KeyValuePairs has to stay last, since the layout of a dictionary without pairs is made
        // by taking the first three members.
        dictBoolMembers = {Int32Member("Version"), SystemMember("Comparer", comparerName), Int32Member("HashSize"),
                           SystemMember("KeyValuePairs", pairBoolArray)};
        dictCharMembers = {Int32Member("Version"), SystemMember("Comparer", comparerName), Int32Member("HashSize"),
                           SystemMember("KeyValuePairs", pairCharArray)};
        pairBoolMembers = {StringMember("key"), Primitive("value", PrimitiveType::Boolean)};
        pairCharMembers = {StringMember("key"), ClassMember("value", "CharacterSaveData")};

        // The last field is true for base-library classes and false for the game's own, which are
        // written under `libraryName`.
        saveData = {"SaveData", saveMembers, false};
        tutorialStep = {"TutorialStep", enumMembers, false};
        language = {"Language", enumMembers, false};
        currency = {"Currency", currencyMembers, false};
        character = {"CharacterSaveData", characterMembers, false};
        list = {listName, listMembers, true};
        dictBool = {dictBoolName, dictBoolMembers, true};
        // Three of the four members: the stream then declares no KeyValuePairs at all, rather than
        // a null one.
        dictBoolEmpty = {dictBoolName, std::span(dictBoolMembers).first(3), true};
        dictChar = {dictCharName, dictCharMembers, true};
        dictCharEmpty = {dictCharName, std::span(dictCharMembers).first(3), true};
        comparer = {comparerName, std::span<const MemberLayout>(), true};
        pairBool = {pairBoolName, pairBoolMembers, true};
        pairChar = {pairCharName, pairCharMembers, true};
    }
    // The class layouts refer to this object's own strings and arrays, so a copy would still point
    // into the original.
    Layouts(const Layouts&) = delete;
    Layouts& operator=(const Layouts&) = delete;

    std::string libraryName;
    std::string listName, dictBoolName, dictCharName, comparerName, pairBoolName, pairCharName, pairBoolArray, pairCharArray;
    std::vector<MemberLayout> saveMembers;
    std::array<MemberLayout, 1> enumMembers;
    std::array<MemberLayout, 4> currencyMembers;
    std::array<MemberLayout, 3> characterMembers;
    std::array<MemberLayout, 3> listMembers;
    std::array<MemberLayout, 4> dictBoolMembers, dictCharMembers;
    std::array<MemberLayout, 2> pairBoolMembers, pairCharMembers;
    ClassLayout saveData, tutorialStep, language, currency, character, list, dictBool, dictBoolEmpty, dictChar, dictCharEmpty,
        comparer, pairBool, pairChar;
};

const Layouts& LayoutsFor(std::string_view library) {
    // A handful of library names at most (the game's, and the test program's); never freed.
    static std::mutex mutex;
    // Held by pointer so that growth of the vector leaves earlier Layouts in place; references
    // handed out before stay valid.
    static std::vector<std::unique_ptr<Layouts>> cache;
    // Covers the search and the insertion together, so two threads cannot both add the same name.
    std::lock_guard lock(mutex);
    for (const auto& layouts : cache)
        if (layouts->libraryName == library) return *layouts;
    cache.push_back(std::make_unique<Layouts>(library));
    return *cache.back();
}

// The callbacks get their context from WriteSaveData by way of WriteSave, and it is a Layouts
// there; any other pointer would make the cast undefined.
const Layouts& L(const void* context) { return *static_cast<const Layouts*>(context); }

// An enumeration is a value type, so it is written in place with no identity of its own, unlike
// the objects passed to Reference.
void WriteEnum(nrbf::GraphWriter& w, const ClassLayout& layout, int32_t value) {
    w.ValueTypeRecord(layout);
    w.Int32(value);
}

void WriteCurrency(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    const auto& c = *static_cast<const Currency*>(object);
    w.ClassRecord(id, L(context).currency);
    w.Int32(c.green());
    w.Int32(c.yellow());
    w.Int32(c.red());
    w.Int32(c.universal());
}

void WriteCharacter(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    const auto& c = *static_cast<const CharacterSaveData*>(object);
    w.ClassRecord(id, L(context).character);
    w.String(c.character_track);
    w.String(c.character_skin);
    w.String(c.character_accessory);
}

// `object` is either the shared empty array's marker or the StringList itself, so the marker must
// be ruled out before the cast.
void WriteListItems(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    if (object == &EMPTY_ITEMS) {
        w.ArraySingleString(id, 0);
        return;
    }
    const auto& list = *static_cast<const StringList*>(object);
    // The array gets the capacity as its length, unused slots included, so that the reader can
    // restore the same capacity from it.
    w.ArraySingleString(id, list.Capacity());
    // Neighbouring nulls are gathered and written as one run. A list of capacity 4 holding a,
    // null, b gives: a, a run of 1, b, then a final run of 0 + 4 - 3 = 1 for the unused slot.
    int32_t nulls = 0;
    for (const StringList::Item& item : list) {
        if (!item) {
            ++nulls;
            continue;
        }
        w.Nulls(nulls);
        nulls = 0;
        w.String(std::string_view(*item));
    }
    // Nulls at the end of the items and the unused slots form one run; without it the array would
    // hold fewer entries than its declared length.
    w.Nulls(nulls + list.Capacity() - list.Count());
}

void WriteList(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    const auto& list = *static_cast<const StringList*>(object);
    w.ClassRecord(id, L(context).list);
    // The test is on capacity, not count: an emptied list that still has slots writes its own
    // array of nulls.
    if (list.Capacity() == 0)
        w.Reference(&EMPTY_ITEMS, KIND_LIST_ITEMS, WriteListItems, context);
    else
        w.Reference(&list, KIND_LIST_ITEMS, WriteListItems, context);
    w.Int32(list.Count());
    w.Int32(list.version());
}

void WriteComparer(nrbf::GraphWriter& w, int32_t id, const void*, const void* context) { w.ClassRecord(id, L(context).comparer); }

template <typename V>
void WritePairs(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    const auto& dictionary = *static_cast<const StringDictionary<V>*>(object);
    const Layouts& layouts = L(context);
    constexpr bool characters = !std::is_same_v<V, bool>;
    // The declared length must equal the number of pairs the loop writes. Pairs are value types,
    // so each stands inside the array instead of being referred to.
    w.BinaryArray(id, dictionary.Count(), BinaryType::SystemClass, characters ? layouts.pairCharName : layouts.pairBoolName);
    for (const auto& [key, value] : dictionary) {
        w.ValueTypeRecord(characters ? layouts.pairChar : layouts.pairBool);
        w.String(std::string_view(key));
        // Characters go by reference, so two keys that hold the same CharacterSaveData still share
        // it after loading.
        if constexpr (characters)
            w.Reference(value.get(), KIND_CHARACTER, WriteCharacter, context);
        else
            w.Boolean(value);
    }
}

template <typename V>
void WriteDictionary(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    const auto& dictionary = *static_cast<const StringDictionary<V>*>(object);
    const Layouts& layouts = L(context);
    constexpr bool characters = !std::is_same_v<V, bool>;
    // A dictionary that never held an entry has no buckets and so no pairs member.
    const bool hasPairs = dictionary.hashSize() != 0;
    const ClassLayout& layout = characters ? (hasPairs ? layouts.dictChar : layouts.dictCharEmpty)
                                           : (hasPairs ? layouts.dictBool : layouts.dictBoolEmpty);
    // The class record announces three or four members, so this choice and the test before the
    // pairs must use the same `hasPairs`. An emptied dictionary that kept its buckets writes four,
    // with a pair array of length 0.
    w.ClassRecord(id, layout);
    w.Int32(dictionary.version());
    w.Reference(&STRING_COMPARER, KIND_COMPARER, WriteComparer, context);
    w.Int32(dictionary.hashSize());
    if (hasPairs) w.Reference(&dictionary, KIND_PAIRS, WritePairs<V>, context);
}

void ListMember(nrbf::GraphWriter& w, const std::shared_ptr<StringList>& list, const void* context) {
    w.Reference(list.get(), KIND_LIST, WriteList, context);
}

template <typename V>
void DictionaryMember(nrbf::GraphWriter& w, const std::shared_ptr<StringDictionary<V>>& dictionary, const void* context) {
    w.Reference(dictionary.get(), KIND_DICTIONARY, WriteDictionary<V>, context);
}

void WriteSave(nrbf::GraphWriter& w, int32_t id, const void* object, const void* context) {
    const auto& d = *static_cast<const SaveData*>(object);
    const Layouts& layouts = L(context);
    w.ClassRecord(id, layouts.saveData);
    WriteEnum(w, layouts.tutorialStep, static_cast<int32_t>(d.tutorialStep));
    w.Reference(&d.player_currency, KIND_CURRENCY, WriteCurrency, context);
    w.Int32(d.player_highScore);
    w.String(d.player_highscore_character);
    w.String(d.player_characterSelected);
    ListMember(w, d.player_newItems, context);
    DictionaryMember(w, d.player_unlocks, context);
    DictionaryMember(w, d.player_characters, context);
    w.Boolean(d.player_consent);
    w.Int32(d.loginCount);
    w.Boolean(d.moreGamesPressed);
    DictionaryMember(w, d.player_bundles, context);
    // Dates go out in the ToBinary form, which the reader passes to DateTime::FromBinary.
    w.DateTime(d.player_first_open.ToBinary());
    w.Single(d.sfxSetting);
    w.Single(d.bgmSetting);
    w.Int32(d.bloomSetting);
    w.Boolean(d.facebookAutoLogin);
    WriteEnum(w, layouts.language, static_cast<int32_t>(d.languageSetting));
    w.DateTime(d.lastCaseGeneration.ToBinary());
    w.Int32(d.startEasyCaseIndex);
    w.Int32(d.multiCaseIndex);
    ListMember(w, d.greenCaseRewards, context);
    ListMember(w, d.yellowCaseRewards, context);
    ListMember(w, d.redCaseRewards, context);
    ListMember(w, d.multiCaseRewards, context);
    w.Int32(d.friendsPassed);
    w.Int32(d.currentExp);
    w.String(d.currentBundleID);
    w.DateTime(d.lastBundlePicked.ToBinary());
}

}  // namespace

void WriteSaveData(const SaveData& data, std::string& out, std::string_view libraryName) {
    const Layouts& layouts = LayoutsFor(libraryName);
    nrbf::GraphWriter writer(out, layouts.libraryName);
    writer.WriteStream(&data, WriteSave, &layouts);
}

std::string WriteSaveData(const SaveData& data, std::string_view libraryName) {
    std::string out;
    // A starting size to save regrowth, not a limit.
    out.reserve(4096);
    WriteSaveData(data, out, libraryName);
    return out;
}

}  // namespace zk
