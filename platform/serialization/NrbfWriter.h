#pragma once
#include "platform/serialization/NrbfFormat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk::nrbf {

struct MemberLayout {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray members
    std::string_view typeName = {};                 // SystemClass and Class members
};

/// The name and members of a class as its full record states them. Classes that are not system
/// classes belong to the stream's one library (the game's code).
struct ClassLayout {
    std::string_view name;
    std::span<const MemberLayout> members;
    bool system = true;
};

/// Writes an object graph the way the .NET binary formatter does, so that the same graph gives the
/// same bytes: objects are numbered as that writer numbers them, reference objects are queued and
/// written after the object that first names them, strings are written where they first occur and
/// referred to afterwards (equal strings count as one object), and a class gets its full record on
/// first use and a class-with-id record while its layout stays the same.
class GraphWriter {
public:
    /// Writes the object `id`, `object` being what was passed to Reference or WriteStream.
    using WriteFn = void (*)(GraphWriter& writer, int32_t id, const void* object, const void* context);

    GraphWriter(std::string& out, std::string_view libraryName);
    ~GraphWriter();
    GraphWriter(const GraphWriter&) = delete;
    GraphWriter& operator=(const GraphWriter&) = delete;

    /// The whole stream: header, the root and everything it reaches, message end.
    void WriteStream(const void* root, WriteFn write, const void* context = nullptr);

    std::string_view libraryName() const { return libraryName_; }

    // What a WriteFn uses: a record, then its members in the order of its layout.
    void ClassRecord(int32_t id, const ClassLayout& layout);
    /// A struct (an enumeration value, a key-value pair) written inside its owner; returns its id.
    int32_t ValueTypeRecord(const ClassLayout& layout);
    void Int32(int32_t value);
    void Boolean(bool value);
    void Single(float value);
    void DateTime(uint64_t raw);
    void String(std::string_view text);
    void String(const std::optional<std::string>& text);
    void Null();
    /// `count` null array slots in a row, in the shortest form.
    void Nulls(int32_t count);
    /// A member that holds a reference object: null when `identity` is null, otherwise a reference to
    /// it, queueing `write` the first time this identity is seen. `kind` tells apart objects that
    /// share an address (a list and its item array).
    void Reference(const void* identity, uint8_t kind, WriteFn write, const void* context = nullptr);
    void ArraySingleString(int32_t id, int32_t length);
    /// A one-dimensional array of objects of any kind; each slot is then a value record (or a null run).
    void ArraySingleObject(int32_t id, int32_t length);
    /// A one-dimensional array of class or struct elements.
    void BinaryArray(int32_t id, int32_t length, BinaryType elementType, std::string_view elementTypeName);

private:
    struct Pending {
        int32_t id;
        const void* object;
        WriteFn write;
        const void* context;
    };
    struct Layout {
        const ClassLayout* layout;
        int32_t id;
    };
    struct Slot {
        uint64_t hash = 0;
        const void* pointer = nullptr;
        std::string_view text;
        int32_t id = 0;
        uint8_t kind = 0;
    };

    // Ids as the .NET writer hands them out: one counter for objects and libraries, a seen object
    // still advancing it unless it is the very object seen last.
    int32_t NewId();
    int32_t SeenAgain(int32_t id);

    struct Storage {
        std::vector<Pending> queue;
        std::vector<Layout> layouts;
        std::vector<Slot> table;
    };
    static Storage& Spare();

    Slot& FindObject(const void* pointer, uint8_t kind);
    Slot& FindString(std::string_view text, uint64_t hash);
    void GrowTable();

    void EnsureLibrary();
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void Raw32(uint32_t v);
    void Raw64(uint64_t v);
    void Text(std::string_view text);

    std::string& out_;
    std::string_view libraryName_;
    int32_t libraryId_ = 0;
    int32_t nextId_ = 1;
    int32_t previousId_ = 0;
    std::vector<Pending> queue_;
    std::vector<Layout> layouts_;
    std::vector<Slot> table_;  // open addressing over objects and strings
    size_t tableUsed_ = 0;
};

}  // namespace zk::nrbf
